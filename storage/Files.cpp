#include "storage/Files.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, Files::PARAM_COUNT> PARAM_NAMES = {
    "Coins",        "IsLeftHandMode", "IsDrawThree", "PlayerId",  "BackId",
    "WinningDeal",  "GameSeed",       "ScoreBest",   "StepsBest", "TimeBest",
    "BackgroundId", "IsVegasMode",    "Complexity",  "Trophy",    "Statistic",
};

constexpr std::string_view FILE_NAME = "/vardune.txt";
constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

bool IsKey(Files::Param param) { return param >= 0 && param < Files::PARAM_COUNT; }

enum class ReadResult { Ok, Missing, Failed, TooLarge };

// The file holds fifteen short lines, the longest the statistics and the top-ten tables of
// a few hundred bytes each: a file this large is not the game's, and reading it whole (one
// of twenty million blank lines was seen) would cost a gigabyte and seconds at every start.
constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;

using engine::SplitLines;

ReadResult ReadLines(const std::string& path, std::vector<std::string>& lines) {
    lines.clear();
    if (path.empty()) return ReadResult::Failed;
    engine::BoundedRead read = engine::ReadFileAtMost(path, MAX_FILE_BYTES);
    switch (read.status) {
        case engine::ReadStatus::Missing:
            return ReadResult::Missing;
        case engine::ReadStatus::TooLarge:
            return ReadResult::TooLarge;
        case engine::ReadStatus::Unreadable:
            return ReadResult::Failed;
        case engine::ReadStatus::Ok:
            break;
    }
    std::string& text = read.bytes;
    // We never write a byte-order mark, but an editor may have; it is not part of the coins.
    if (text.starts_with(UTF8_BOM)) text.erase(0, UTF8_BOM.size());
    lines = SplitLines(text);
    return ReadResult::Ok;
}

std::string Damaged(const std::string& path) {
    return "The parameter file " + path + " is larger than the game ever writes (more than " +
           std::to_string(MAX_FILE_BYTES) + " bytes): it is damaged";
}

std::string DataFolder(const std::string& overrideFolder) {
    if (!overrideFolder.empty()) return overrideFolder;
    if (engine::Application* app = engine::Application::Instance()) return app->DataDir();
    return {};
}

}  // namespace

void Files::SetDataFolder(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    dataFolder_ = std::move(folder);
}

std::string Files::ParamName(Param param) {
    return IsKey(param) ? std::string(PARAM_NAMES[param]) : std::to_string(int(param));
}

void Files::Awake() {
    // A second copy reports itself and goes, but still sets the path. The path is one static
    // for the whole game, so the last Files to wake decides it; within one installation
    // every copy computes the same path, so the first copy's file stays the one in use.
    RegisterSingleton();

    const std::string folder = DataFolder(dataFolder_);
    if (folder.empty()) {
        // Without a folder the path would be "/vardune.txt" at the file system's root.
        savePath.clear();
        engine::Log::Error("No application data folder: the parameter file is not available");
        return;
    }
    savePath = folder + std::string(FILE_NAME);

    std::error_code ec;
    if (fs::exists(savePath, ec)) return;
    // Append mode: should the file appear between the check and the open, it is not emptied.
    std::ofstream created(savePath, std::ios::binary | std::ios::app);
    if (!created) engine::Log::Error("Cannot create the parameter file " + savePath);
}

void Files::SaveParam(Param param, const std::string& value) {
    if (!IsKey(param)) throw std::runtime_error("No parameter file key " + ParamName(param));
    if (value.find_first_of("\r\n") != std::string::npos)
        throw std::runtime_error("A value of " + ParamName(param) + " holds a line break");
    if (savePath.empty()) throw std::runtime_error("The parameter file has no path");

    std::vector<std::string> lines;
    // A missing file (deleted behind our back) is simply made again; an unreadable one must
    // not be rewritten from nothing, which would wipe every other key. A damaged one has
    // been read as empty already: it is set aside (replacing any set aside before, so that
    // they never pile up) and the game's values start a new file.
    const ReadResult read = ReadLines(savePath, lines);
    if (read == ReadResult::Failed) throw std::runtime_error("Cannot read the parameter file " + savePath);
    if (read == ReadResult::TooLarge) {
        const std::string aside = savePath + DAMAGED_SUFFIX;
        if (::rename(savePath.c_str(), aside.c_str()) != 0)
            throw std::runtime_error(Damaged(savePath) + ", and it cannot be set aside");
        engine::Log::Warning(Damaged(savePath) + "; it is kept as " + aside + " and a new one is started");
    }
    if (lines.size() < std::size_t(param) + 1) lines.resize(std::size_t(param) + 1);
    lines[param] = value;

    std::string content;
    for (const std::string& line : lines) {
        content += line;
        content += '\n';
    }
    // The engine's one atomic writer: beside the file, flushed, renamed over it, so a crash
    // mid-write leaves the old file, never half a new one.
    try {
        engine::WriteFileAtomic(savePath, content);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("Cannot write the parameter file: ") + e.what());
    }
}

void Files::SaveParam(Param param, bool value) {
    engine::Log::Info("Saving param   " + ParamName(param));
    SaveParam(param, std::string(value ? "1" : "0"));
}

void Files::SaveParam(Param param, int value) { SaveParam(param, std::to_string(value)); }

namespace {

template <class Value>
bool Stored(Files::Param param, const Value& value) {
    try {
        Files::SaveParam(param, value);
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(Files::ParamName(param) + " is not stored: " + e.what());
        return false;
    }
}

}  // namespace

bool Files::StoreParam(Param param, const std::string& value) { return Stored(param, value); }

bool Files::StoreParam(Param param, bool value) { return Stored(param, value); }

std::string Files::ReadParam(Param param) {
    std::vector<std::string> lines;
    const ReadResult read = IsKey(param) ? ReadLines(savePath, lines) : ReadResult::Failed;
    if (read == ReadResult::TooLarge) engine::Log::Warning(Damaged(savePath) + "; its values are not used");
    if (read == ReadResult::Ok && std::size_t(param) < lines.size()) {
        engine::Log::Info(ParamName(param) + "  =  " + lines[param]);
        return lines[param];
    }
    engine::Log::Warning(ParamName(param) + "   is not exist in the file!");
    return {};
}
