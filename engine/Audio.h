// Sound: clips of 16-bit PCM made by our own code, sources that play them through
// SDL_mixer, and the device itself. Every source plays on a channel of its own, so
// sounds overlap freely. Without a device (headless, or none could be opened) nothing is
// heard, but every play is still recorded, so tests can tell what would have sounded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {

class AudioClip {
public:
    static constexpr int SAMPLE_RATE = 44100;
    using Make = std::function<std::vector<std::int16_t>()>;

    // samples: 16-bit PCM at SAMPLE_RATE, interleaved when stereo. Throws
    // std::invalid_argument for other than one or two channels, or a sample count that
    // does not split into whole frames.
    AudioClip(std::string name, int channels, std::vector<std::int16_t> samples);
    // A clip whose samples are made the first time they are needed (played, measured or
    // read): a bank of sounds most of which a game never plays costs only what it plays.
    // The sample count is checked then. Main thread only, like every use of a clip.
    AudioClip(std::string name, int channels, Make make);

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    const std::vector<std::int16_t>& Samples() const {
        Ready();
        return samples_;
    }
    std::size_t Frames() const { return Samples().size() / std::size_t(channels_); }
    // Whether the samples exist yet.
    bool Made() const { return !make_; }
    // Seconds.
    float Length() const { return float(Frames()) / float(SAMPLE_RATE); }
    // Identifies the clip in the device's cache of converted sounds.
    std::uint64_t Id() const { return id_; }

    // The clip as a complete RIFF/WAVE file (what the mixer loads, and what the preview
    // tool writes out).
    std::vector<std::uint8_t> ToWav() const;

private:
    void Ready() const;
    void Check() const;

    std::string name_;
    int channels_;
    mutable std::vector<std::int16_t> samples_;
    mutable Make make_;
    std::uint64_t id_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Plays one clip at a time on its own mixer channel; destroying the source stops it.
class AudioSource : public Component {
public:
    AudioClipPtr clip;

    float Volume() const { return _volume; }
    // Clamped to 0..1; a sound that is playing follows at once.
    void SetVolume(float volume);

    // Starts the clip from its beginning (a source that was playing starts over). Without
    // a clip nothing happens and nothing is recorded.
    void Play();
    void Stop();
    // With a device: the mixer still plays this source's sound. Without one: the clip's
    // length in scene time has not yet passed since Play.
    bool IsPlaying() const;

    void OnDestroy() override { Stop(); }

private:
    float _volume = 1;
    int channel_ = -1;
    std::uint64_t token_ = 0;  // which play of the channel is ours
    double silentEnd_ = -1;    // scene time a silent play ends
};

// One record per Play: which clip, at which volume.
struct PlayedSound {
    std::string clip;
    float volume = 0;
};

class Audio {
public:
    // The device is paused while nothing plays (an idle game mixes no silence), closed
    // after a few silent seconds (a paused device still wakes its thread for every buffer),
    // and woken, or opened again, by every sound. A video's sound track keeps it awake
    // with keepAwake.
    static void Wake();
    static void SleepIfSilent();
    static inline bool keepAwake = false;
    // Once a frame, with the real clock's seconds (by default, now): closes the device after
    // a silence.
    static void Tick(double now);
    static void Tick();
    // The device is closed for the silence (it still counts as there).
    static bool Asleep();
    // Opens the sound device, unless headless. Returns whether a device is open. A device
    // that cannot be opened is a warning in the log; the game then goes on silently.
    static bool Init(bool headless);
    // Stops every sound and closes the device (no-op without one).
    static void Shutdown();
    static bool HasDevice();
    // Mixer channels allocated now (0 without a device); they grow when all are busy.
    static int ChannelCount();

    // The record of plays, oldest first. It keeps the last MAX_PLAYED plays, so a game
    // left running for days does not grow it without end.
    static constexpr std::size_t MAX_PLAYED = 4096;
    static const std::vector<PlayedSound>& Played();
    static void ClearPlayed();
};

}  // namespace engine
