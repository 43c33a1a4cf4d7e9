// Small MP4 files written by the tests themselves with FFmpeg's own encoders (MPEG-4 part 2
// pictures, AAC sound), so that no video needs to live in the repository.
#pragma once

#include <cstdint>
#include <string>

namespace testvideo {

struct Spec {
    int frames = 16;
    int width = 64, height = 64;
    int fps = 16;
    bool sound = true;  // an AAC tone as long as the pictures
};

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Picture i is a flat colour that tells it from its neighbours: red climbs and green falls
// by 16 per picture (blue stays at 128), so a swapped channel or a skipped picture shows.
Rgb FrameColor(int i);

// Writes the file; on failure returns false with the reason in error.
bool Write(const std::string& path, const Spec& spec, std::string* error = nullptr);

}  // namespace testvideo
