// Writes a film: pictures in, one MP4 file out, through FFmpeg. H.264 (libx264) where the
// FFmpeg build has that encoder, else MPEG-4 part 2, which every FFmpeg has; the game's
// own player reads both. Pictures only, no sound. The file is written beside its place
// and renamed into it when finished, so a film cut short never replaces a good one.
//
// One thread. The film's size is given to Open (even sides, as 4:2:0 chroma needs);
// pictures of another size are scaled to it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Picture.h"

namespace engine {

class VideoEncoder {
public:
    struct Settings {
        int width = 0, height = 0;
        int fps = 30;
        // Constant quality: lower is better and larger (H.264's CRF scale, 0..51; mapped
        // onto MPEG-4's quantiser when that is the encoder).
        int quality = 28;
        // A keyframe at least this often, in seconds: where playback can start.
        int keyframeSeconds = 10;
        // MPEG-4 part 2 even where H.264 is there (for players without H.264).
        bool mpeg4 = false;
    };

    VideoEncoder();
    ~VideoEncoder();  // an unfinished film is thrown away
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // False with the reason when the encoder or the file cannot be set up.
    bool Open(const std::string& path, const Settings& settings, std::string& error);
    // The next picture, shown for 1 / fps seconds, scaled to the film's size if need be.
    bool AddFrame(const Picture& picture, std::string& error);
    // Ends the film and moves it into place.
    bool Finish(std::string& error);

    bool IsOpen() const { return impl_ != nullptr; }
    // The encoder in use ("libx264" or "mpeg4").
    std::string CodecName() const;
    std::int64_t FramesWritten() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
