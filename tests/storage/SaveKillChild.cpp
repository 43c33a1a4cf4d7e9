// The process of a kill trial, run with the kill shim preloaded (tests/support/kill_shim.c):
// it does one save of a game, or one start's tidying, in a data folder, and arms the shim
// just before, so that only the operations under trial are counted.
//   save_kill_child save SOURCE FOLDER   saves the game read from SOURCE into FOLDER
//   save_kill_child start FOLDER         what a start does to FOLDER before it resumes
// Prints the number of operations counted and ends with 0, unless the shim ends it first.
#include <cstdio>
#include <exception>
#include <string>

#include <dlfcn.h>

#include "engine/Log.h"
#include "storage/Files.h"
#include "storage/Saving.h"

namespace {

// The shim's functions when it is loaded; without it the child just does its work.
void Arm() {
    if (void* arm = dlsym(RTLD_DEFAULT, "quenlow_kill_shim_arm")) {
        void (*call)() = nullptr;
        *reinterpret_cast<void**>(&call) = arm;
        call();
    }
}

long Counted() {
    void* count = dlsym(RTLD_DEFAULT, "quenlow_kill_shim_count");
    if (!count) return -1;
    long (*call)() = nullptr;
    *reinterpret_cast<void**>(&call) = count;
    return call();
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStderr(false);
    const std::string mode = argc > 1 ? argv[1] : "";
    try {
        if (mode == "save" && argc == 4) {
            const Saving::SavedGame game = Saving::Read(argv[2]);
            Files::savePath = std::string(argv[3]) + "/vardune.txt";
            Arm();
            Saving::SaveGame(game);
        } else if (mode == "start" && argc == 3) {
            Arm();
            Saving::TidyAtStart(argv[2]);
        } else {
            std::fprintf(stderr, "usage: save_kill_child save SOURCE FOLDER | start FOLDER\n");
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "save_kill_child: %s\n", e.what());
        return 3;
    }
    std::printf("%ld\n", Counted());
    return 0;
}
