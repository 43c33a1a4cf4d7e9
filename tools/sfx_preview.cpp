// Writes the game's synthesised sound effects as WAV files, for listening and for
// inspection with sox ("sox CardMove.wav -n stat"):
//   sfx_preview [FOLDER]        (default: the current folder)
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "scene/SoundBank.h"

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : ".";
    auto begin = std::chrono::steady_clock::now();
    std::vector<engine::AudioClipPtr> clips = MakeSfxClips();
    auto end = std::chrono::steady_clock::now();
    double ms = std::chrono::duration<double, std::milli>(end - begin).count();
    // Once more, warm: the first run is what start-up pays, the second what the code costs.
    begin = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < MusicManager::SFX_COUNT; ++i) MakeSfxClip(MusicManager::Sfx(i));
    end = std::chrono::steady_clock::now();
    double warmMs = std::chrono::duration<double, std::milli>(end - begin).count();
    for (const engine::AudioClipPtr& clip : clips) {
        std::string path = folder + "/" + clip->Name() + ".wav";
        std::vector<std::uint8_t> wav = clip->ToWav();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%-20s %6.3f s  %s\n", clip->Name().c_str(), clip->Length(), path.c_str());
    }
    std::printf("synthesised %zu clips in %.2f ms (%.2f ms warm)\n", clips.size(), ms, warmMs);
    return 0;
}
