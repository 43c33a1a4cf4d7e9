// Draws the application's icon in the sizes the desktop's icon theme looks for and writes
// them as OUTDIR/<N>x<N>/apps/NAME.png, ready to be installed under share/icons/hicolor.
// The build runs it, so the installed icons come from the same code as the game's art.
//
//   make_icons OUTDIR NAME
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/Picture.h"
#include "scene/CardArt.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icons OUTDIR NAME\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::string name = argv[2];
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        std::string dim = std::to_string(size) + "x" + std::to_string(size);
        std::filesystem::path folder = out / dim / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            std::fprintf(stderr, "make_icons: cannot make %s: %s\n", folder.c_str(), error.message().c_str());
            return 1;
        }
        if (!engine::SavePng(*CardArt::AppIcon(size), (folder / (name + ".png")).string())) return 1;
    }
    return 0;
}
