/*
 * Keeps two solver switches in memory and mirrors them to a small JSON file beside the parameter
 * file. Load starts from the defaults and overrides them with the valid flags it finds, while each
 * setter changes its switch and then writes both through Save. Load belongs before the first
 * setter, or the other switch's stored value is overwritten by its default.
 */
#include "storage/WinnableOptions.h"

#include <exception>
#include <filesystem>

#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "storage/Files.h"

namespace {

constexpr const char* LINE_KEY = "winnableLine";
constexpr const char* PROVEN_KEY = "provenDeals";

// The flag comes in holding its default, so leaving it untouched is the fallback.
void ReadFlag(const engine::Json& json, const char* key, bool& flag) {
    auto it = json.find(key);
    if (it == json.end()) return;
    if (it->is_boolean())
        flag = it->get<bool>();
    else
        engine::Log::Warning(std::string("The solver's switches: \"") + key +
                             "\" is not true or false; it stays " + (flag ? "true" : "false"));
}

}  // namespace

std::string WinnableOptions::Path() {
    if (Files::savePath.empty()) return {};
    // With a savePath of "data/params" this gives "data/winnable.json".
    return (std::filesystem::path(Files::savePath).parent_path() / FILE_NAME).string();
}

void WinnableOptions::Reset() {
    _lineOn = DEFAULT_LINE_ON;
    _provenDealsOn = DEFAULT_PROVEN_DEALS_ON;
}

void WinnableOptions::Load() {
    // Resetting first means that each early return below leaves the defaults, not values from an
    // earlier load.
    Reset();
    const std::string path = Path();
    if (path.empty()) return;
    std::optional<std::string> text = engine::ReadFile(path);
    if (!text) return;  // never switched: the defaults
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // either, so the check below covers both cases.
    engine::Json json = engine::Json::parse(*text, nullptr, false);
    if (!json.is_object()) {
        engine::Log::Warning("The solver's switches: " + path +
                             " is not a JSON object; the defaults are used");
        return;
    }
    ReadFlag(json, LINE_KEY, _lineOn);
    ReadFlag(json, PROVEN_KEY, _provenDealsOn);
}

void WinnableOptions::SetLineOn(bool on) {
    _lineOn = on;
    Save();
}

void WinnableOptions::SetProvenDealsOn(bool on) {
    _provenDealsOn = on;
    Save();
}

void WinnableOptions::Save() {
    const std::string path = Path();
    if (path.empty()) {
        engine::Log::Warning("The solver's switches cannot be stored: the data folder is not known yet");
        return;
    }
    engine::Json json = engine::Json::object();
    json[LINE_KEY] = _lineOn;
    json[PROVEN_KEY] = _provenDealsOn;
    try {
        engine::WriteFileAtomic(path, json.dump(2) + "\n");
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The solver's switches cannot be stored: ") + e.what());
    }
}
