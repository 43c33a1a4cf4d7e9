// The parameter file: every reader of it (the keys, the options and bests a resume
// restores, the coins, the statistics and top-ten records) takes any file without ending
// the game, and a rewrite of one key changes that key's line and no other.
#include <array>
#include <cstdint>
#include <exception>
#include <string>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "flow/Game.h"
#include "storage/Files.h"
#include "storage/GameData.h"
#include "storage/StatisticSave.h"
#include "storage/TrophySave.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

// The parameter file, the game controller and the player data, nothing else.
struct Records {
    engine::Scene scene;
    GameData* data = nullptr;
    Records() {
        Files::SetDataFolder(fuzz::ScratchFolder("params").string());
        scene.CreateObject("Files")->AddComponent<Files>();
        scene.CreateObject("Table")->AddComponent<Game>();
        data = scene.CreateObject("GameData")->AddComponent<GameData>();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetStderr(false);
    static Records* records = new Records;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    engine::WriteFileAtomic(Files::savePath, bytes);

    try {
        records->data->Start();  // the coins, read and written back
        GameData::LoadGameData();
    } catch (const std::exception& e) {
        fuzz::Broken(e.what());
    }
    for (auto read : {+[] { StatisticSave::Read(); }, +[] { TrophySave::Read(); }}) {
        try {
            read();
        } catch (const std::runtime_error&) {
            // A line that is no record is an error line and nothing else.
        }
    }

    std::array<std::string, Files::PARAM_COUNT> before;
    for (int k = 0; k < Files::PARAM_COUNT; ++k) before[std::size_t(k)] = Files::ReadParam(Files::Param(k));
    const auto key = Files::Param(size % Files::PARAM_COUNT);
    try {
        Files::SaveParam(key, std::string("rewritten"));
    } catch (const std::exception& e) {
        fuzz::Broken(e.what());
    }
    for (int k = 0; k < Files::PARAM_COUNT; ++k) {
        const std::string now = Files::ReadParam(Files::Param(k));
        if (k == key ? now != "rewritten" : now != before[std::size_t(k)])
            fuzz::Broken("a rewrite changed another key");
    }
    return 0;
}
