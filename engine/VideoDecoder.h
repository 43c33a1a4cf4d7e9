// What VideoPlayer decodes with: one video file through FFmpeg, its pictures converted to
// RGBA on demand and one audio track resampled into the sound device's format and fed to
// the mixer. Engine-internal: the game reaches video through VideoPlayer only.
//
// Open may run on a worker thread (it opens FFmpeg's libraries the first time, reads the
// header, probes the streams and decodes the first picture, the slow part); everything
// after it belongs to the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/Picture.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;
struct SwsContext;

namespace engine {

class FFmpegLibrary;

class VideoDecoder {
public:
    // Where the sound goes, worked out on the main thread before Open.
    struct SoundTarget {
        bool wanted = false;  // a track is to be heard
        int track = 0;        // among the file's audio streams
        bool device = false;  // fed to the mixer (else let go at the clock's pace)
        int rate = 44100;
        int channels = 2;
        std::uint16_t format = 0;  // SDL audio format; 0: signed 16-bit native
    };
    static SoundTarget SoundTargetNow(int track, bool wanted);

    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Opens the file and decodes its first picture (the next one, due at time 0). False
    // with the reason when the file cannot be read or holds no picture.
    bool Open(const std::string& path, const SoundTarget& sound, std::string& error);
    // From any thread: blocking reads give up, so that Open returns soon.
    void Cancel() { cancelled_ = true; }

    // Pictures: the next one, decoded ahead, is due at NextTime (seconds from the first).
    bool HasNext() const { return hasNext_; }
    double NextTime() const { return nextTime_; }
    // The next picture becomes the current one; the one after it is decoded.
    void Advance();
    // The current picture as RGBA, a new picture each call (the renderer keeps a texture
    // per picture, so a changed picture must be a new one).
    PicturePtr CurrentPicture();
    // Where the last picture decoded so far ends.
    double PicturesEnd() const { return picturesEnd_; }

    // Sound.
    bool HasSound() const { return feed_ != nullptr; }
    // Decodes until `until` seconds of playback are buffered.
    void PumpSound(double until);
    // Without the device: the sound up to `clock` counts as heard.
    void LetSoundGo(double clock);
    void SetVolume(float volume);
    void StartSound();  // hooks the feed into the mixer (with a device)
    void StopSound();
    bool SoundHooked() const { return hooked_; }
    bool SoundEnded() const { return soundEnded_; }
    double SoundEnd() const;  // seconds decoded so far
    double SoundOut() const;  // seconds given out
    std::size_t SoundBuffered() const;

    int Width() const;
    int Height() const;
    double Length() const;
    // Problems met on the way, for the main thread to log (the log is not thread-safe).
    std::vector<std::string> TakeWarnings();

private:
    struct Stream {
        int index = -1;
        AVCodecContext* codec = nullptr;
        double timeBase = 0;
        std::deque<AVPacket*> packets;  // read from the file, not yet given to the codec
        bool flushed = false;           // the codec was told the file has ended
        bool ended = false;             // and has given out everything
    };
    struct SoundFeed;

    static int Interrupted(void* self);
    // The mixer's hook, on its thread: the feed into the mix, which holds silence on entry.
    static void MixSound(void* feed, std::uint8_t* stream, int len);
    bool OpenCodec(Stream& s, int index, std::string& error);
    void OpenSound(const SoundTarget& target);
    bool ReadPacket();
    bool Receive(Stream& s, AVFrame* out);
    bool DecodeNextPicture();
    void PushSound(const std::uint8_t* data, int frames);
    void ConvertSound(const AVFrame* frame);

    std::atomic<bool> cancelled_{false};
    const FFmpegLibrary* av_ = nullptr;  // set by Open
    AVFormatContext* format_ = nullptr;
    AVPacket* packet_ = nullptr;
    bool fileEnded_ = false;
    Stream video_, audio_;
    std::vector<std::string> warnings_;

    AVFrame* current_ = nullptr;
    AVFrame* next_ = nullptr;
    bool hasNext_ = false;
    double nextTime_ = 0;
    bool haveOrigin_ = false;
    double origin_ = 0;  // the first picture's time in the file: time 0 of playback
    double frameDuration_ = 1.0 / 25;
    double picturesEnd_ = 0;
    SwsContext* scaler_ = nullptr;

    std::unique_ptr<SoundFeed> feed_;
    SwrContext* resampler_ = nullptr;
    AVFrame* sound_ = nullptr;
    std::vector<std::uint8_t> converted_;
    int rate_ = 44100;
    std::int64_t framesIn_ = 0;  // frames put in the feed, leading silence included
    std::int64_t framesToDrop_ = 0;
    bool soundStarted_ = false;
    bool soundEnded_ = true;
    bool hooked_ = false;
};

}  // namespace engine
