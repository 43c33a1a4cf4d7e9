// The whole resume on the game's scene: any folder (the saved game's files, a committed
// set of a stopped save, the parameter file) either resumes a whole table that saves again,
// or leaves the table empty; nothing in it ends the game.
//
// Names of files outside the data folder, or deeper than one folder, are skipped.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "flow/Game.h"
#include "flow/GameLogic.h"
#include "flow/GameResume.h"
#include "fx/CoroutinesManager.h"
#include "scene/GameScene.h"
#include "storage/Files.h"
#include "storage/Saving.h"
#include "table/Step.h"
#include "tests/fuzz/FuzzInput.h"

namespace fs = std::filesystem;

namespace {

struct World {
    engine::Scene scene;
    World() {
        BuildGameScene(scene, {fuzz::ScratchFolder("resume").string(), 1080, 1920});
        scene.Step(1.f / 60);
    }
};

bool Acceptable(const std::string& name) {
    if (name.size() < 2 || name.size() > 64 || name[0] != '/' || name.find("..") != std::string::npos)
        return false;
    if (name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-/") !=
        std::string::npos)
        return false;
    return std::count(name.begin(), name.end(), '/') <= 2 && name.back() != '/';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetStderr(false);
    static World* world = new World;
    const fs::path folder = fuzz::ScratchFolder("resume");
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    for (const auto& [name, bytes] : fuzz::SplitFiles(data, size)) {
        if (!Acceptable(name)) continue;
        std::error_code ec;
        fs::create_directories((folder.string() + name.substr(0, name.rfind('/'))), ec);
        try {
            engine::WriteFileAtomic(folder.string() + name, bytes);
        } catch (const std::exception&) {
            // A name that is a folder already: the input's own doing.
        }
    }

    // A fresh start's values.
    Game::state = Game::State::Empty;
    Game::isTimeAttack = false;
    Game::isUndo = false;
    Game::SetSteps(0);
    Step::Steps.clear();
    const bool resumed = GameResume::ResumeAtStartUp();
    for (int frame = 0; frame < 20; ++frame) world->scene.Step(1.f / 60);
    if (resumed) {
        if (Saving::LiveCardCount() != 52) fuzz::Broken("a resumed table without its 52 cards");
        try {
            GameResume::SaveGame();
            Saving::ReadNewest(folder.string());
        } catch (const std::exception& e) {
            // A folder the input put in a file's place may stop the write; the table itself
            // must always be one that saves.
            if (std::string(e.what()).starts_with("The table cannot be saved")) fuzz::Broken(e.what());
        }
    } else if (Saving::LiveCardCount() != 0 || Game::state != Game::State::Empty) {
        fuzz::Broken("a failed resume left cards on the table");
    }
    if (CoroutinesManager* holder = CoroutinesManager::Instance()) holder->StopEverything();
    GameLogic::ClearGame();
    Game::state = Game::State::Empty;
    return 0;
}
