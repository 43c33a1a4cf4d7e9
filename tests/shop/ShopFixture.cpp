/*
 * Writes a small store of one-colour pictures and price lists, starts the game against the cloud
 * that serves it, and reads the outcome from the captured log and the data folders. SetUp has to
 * come first: the log capture it starts feeds the download counts, and the store is filled before
 * the cloud is built on it. A GameRun owns an application and the driver built on it, and scripts
 * reach the game through that driver. The log and the player's identity belong to the process, not
 * to a run, so SetUp clears the one and the run's destructor the other.
 */
#include "shop/ShopFixture.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Picture.h"
#include "online/PlayerCredential.h"
#include "scene/GameScene.h"
#include "storage/Files.h"
#include "storage/GameData.h"
#include "support/TestFolder.h"

namespace shoptest {

// Indexed by item id from 0, while the file names count from 1: id 3 costs 400 and its picture is
// Background_4.png. MakeStore draws a full picture and a preview for each entry.
const std::vector<int> BACKGROUND_PRICES = {0, 100, 250, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200};
const std::vector<int> BACK_PRICES = {0, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550};

std::string SolidPng(int w, int h, std::uint32_t rgba) {
    engine::Picture picture(w, h);
    for (std::uint32_t& pixel : picture.pixels) pixel = rgba;
    // The process id keeps test processes that run side by side off each other's file. Calls
    // within one process share the name, so they must not overlap.
    auto temp =
        std::filesystem::temp_directory_path() / ("quenlow-shop-png-" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(engine::SavePng(picture, temp.string()));
    std::string bytes = ReadBytes(temp);
    std::filesystem::remove(temp);
    return bytes;
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

void MakeStore(const std::filesystem::path& root) {
    auto prices = [](const std::vector<int>& list) {
        std::string text;
        for (int price : list) text += std::to_string(price) + "\n";
        return text;
    };
    for (std::size_t i = 0; i < BACKGROUND_PRICES.size(); ++i) {
        const std::string name = "Background_" + std::to_string(i + 1) + ".png";
        const std::uint32_t colour =
            engine::Picture::Pack(std::uint8_t(20 * i), 90, std::uint8_t(200 - 10 * i), 255);
        WriteBytes(root / "Backgrounds" / name, SolidPng(36, 64, colour));
        WriteBytes(root / "Backgrounds" / "Miniatures" / name, SolidPng(18, 32, colour));
    }
    for (std::size_t i = 0; i < BACK_PRICES.size(); ++i)
        WriteBytes(root / "Backs" / ("Back_" + std::to_string(i + 1) + ".png"),
                   SolidPng(28, 40, engine::Picture::Pack(200, std::uint8_t(15 * i), 60, 255)));
    WriteBytes(root / "Data" / "Backgrounds", prices(BACKGROUND_PRICES));
    WriteBytes(root / "Data" / "Backs", prices(BACK_PRICES));
}

GameRun::GameRun(const std::filesystem::path& dataDir, const OnlineSettings& online) {
    engine::AppOptions options;
    options.headless = true;
    options.dataDir = dataDir.string();
    app = std::make_unique<engine::Application>(options);
    EXPECT_TRUE(app->Init());
    BuildGameScene(*app, online);
    driver = std::make_unique<Driver>(*app);
    RegisterBasicCommands(*driver);
    RegisterTableCommands(*driver);
    RegisterInputCommands(*driver);
    RegisterFlowCommands(*driver);
    RegisterUiCommands(*driver);
    RegisterOnlineCommands(*driver);
    RegisterDailyCommands(*driver, {});
    driver->Frames(1);
}

GameRun::~GameRun() {
    // Reset here because members left to themselves would go only after this body, when the
    // statics below had already been cleared; the driver goes first, as it is built on the
    // application.
    driver.reset();
    app.reset();
    // What one run knew of its player must not leak into the next one.
    GameData::playerId.reset();
    PlayerCredential::Reset();
}

void GameRun::Script(const std::string& lines) {
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
        std::string error = TryLine(line);
        if (!error.empty()) ADD_FAILURE() << line << ": " << error;
    }
}

// The condition is tested before the clock, so one that already holds costs no frame, and one met
// by the last frame still counts after the deadline.
bool GameRun::FramesUntil(const std::function<bool()>& done, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        driver->Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::string GameRun::TryLine(const std::string& line) {
    try {
        driver->Execute(line);
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

void ShopFixture::SetUp() {
    folder = FreshTestFolder("quenlow-shop");
    engine::Log::SetStderr(false);
    engine::Log::StartCapture();
    engine::Log::ClearCaptured();
    store = folder / "store";
    MakeStore(store);
    cloud = std::make_unique<onlinetest::LocalCloud>(store);
}

void ShopFixture::TearDown() {
    cloud.reset();
    // This and the data folder are process-wide settings, and a test that went offline would
    // otherwise leave the next one without a connection.
    engine::Http::SetConnectionCut(false);
    Files::SetDataFolder({});
    engine::Log::StopCapture();
    engine::Log::SetStderr(true);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::unique_ptr<GameRun> ShopFixture::Start(const std::string& name) {
    // An existing folder is kept as it is, so a second Start with the same name is a restart on
    // the files of the first.
    std::filesystem::create_directories(Data(name));
    return std::make_unique<GameRun>(Data(name), cloud->Settings());
}

void ShopFixture::SetParamLine(const std::string& name, int line, const std::string& value) {
    std::vector<std::string> lines;
    {
        std::ifstream in(Data(name) / "vardune.txt");
        for (std::string l; std::getline(in, l);) lines.push_back(l);
    }
    if (lines.size() <= std::size_t(line)) lines.resize(std::size_t(line) + 1);
    lines[std::size_t(line)] = value;
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    WriteBytes(Data(name) / "vardune.txt", text);
}

int ShopFixture::DownloadsOf(const std::string& relative) {
    int count = 0;
    // The path is matched whole, from /store/ up to the word "to", so Data/Back would not count a
    // download of Data/Backs.
    for (const engine::LogLine& line : engine::Log::Captured())
        if (line.text.rfind("DownloadFile from  ", 0) == 0 &&
            line.text.find("/store/" + relative + "  to  ") != std::string::npos)
            ++count;
    return count;
}

int ShopFixture::Downloads() {
    int count = 0;
    for (const engine::LogLine& line : engine::Log::Captured())
        if (line.text.rfind("DownloadFile from  ", 0) == 0) ++count;
    return count;
}

bool ShopFixture::LogMentions(const std::string& text) {
    for (const engine::LogLine& line : engine::Log::Captured())
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

std::vector<std::string> ShopFixture::Leftovers(const std::filesystem::path& folder) {
    std::vector<std::string> found;
    std::error_code error;
    // With the error_code forms a missing folder gives an empty list, and an error on the way ends
    // the walk with what was found so far.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.find(".part") != std::string::npos || name.find(".download") != std::string::npos)
            found.push_back(it->path().string());
    }
    return found;
}

}  // namespace shoptest
