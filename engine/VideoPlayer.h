// Video playback: a file FFmpeg reads (MP4 with H.264 or MPEG-4 video and AAC sound, and
// most others), its pictures shown through the Image on the player's own object and one of
// its audio tracks heard through the sound device.
//
// Preparing runs on a thread of its own: probing the streams and decoding the first
// picture of a full-screen video takes tens of milliseconds, too long for a frame. Playing
// runs on the main thread, a little per frame: it decodes the pictures that are due (with
// FFmpeg's own decoder threads) and keeps the sound half a second ahead. What that costs: a
// machine too slow for the video skips pictures rather than buffering ahead. What it buys:
// nothing of ours runs beside the scene while it plays, and playback follows the scene's
// clock exactly, so on the virtual clock (headless runs, tests) every picture of a short
// clip is seen, in order. There, preparing also takes exactly one frame: the frame waits
// for the thread, which costs no virtual time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Picture.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {

class AudioSource;
class VideoDecoder;

class VideoPlayer : public Component {
public:
    using EventHandler = std::function<void(VideoPlayer*)>;

    VideoPlayer();
    ~VideoPlayer() override;

    // Fired once when playback passes the end of the video (picture and sound), after the
    // player has stopped: the handler may destroy the player's object.
    EventHandler loopPointReached;
    // The audio track heard with the picture (its index among the file's audio streams; -1
    // for none) and the source it plays through: the sound follows the source's volume. With
    // no source the track is not even decoded. Both are read when preparing starts.
    int audioTrack = 0;
    Ref<AudioSource> targetAudioSource;

    const std::string& Source() const { return _source; }
    // A new source stops the player and forgets what was prepared.
    void SetSource(std::string path);

    // Opens the source and decodes its first picture, off the main thread; a frame or more
    // later IsPrepared turns true. A file that cannot be opened, or holds no picture, never
    // becomes prepared and leaves a warning in the log. Preparing again does nothing.
    // Stopping while preparing waits for the thread to give up (at most one decode step).
    void Prepare();
    // True from then on while playing, until Stop or the end.
    bool IsPrepared() const { return state_ == State::Prepared || state_ == State::Playing; }
    // Plays from time 0: at once when prepared, or as soon as preparing is done (which
    // starts if need be). Nothing happens while already playing.
    void Play();
    bool IsPlaying() const { return state_ == State::Playing; }
    // Stops, takes the picture away, silences the sound and lets the file go; a later Play
    // prepares it again. loopPointReached does not fire.
    void Stop();

    // Seconds since Play (0 when not playing).
    double Time() const;
    // The length the file declares, in seconds (0 until prepared, or when it declares none).
    double Length() const;
    // The picture's size in pixels (0 until prepared).
    int Width() const;
    int Height() const;
    // Pictures put on the Image since Play; late ones that were skipped do not count.
    std::uint64_t FramesShown() const { return framesShown_; }
    // Seconds of sound given out since Play: to the device, or without one (headless) let
    // go at the pace of the clock.
    double AudioTime() const;

    void OnDestroy() override { Stop(); }

private:
    enum class State { Idle, Preparing, Prepared, Playing };
    struct Preparation;

    Routine Preparing();
    Routine Playing();
    void StartPlaying();
    void Show(PicturePtr picture);
    void Release();
    void LogWarnings(VideoDecoder& decoder);

    std::string _source;
    State state_ = State::Idle;
    bool playWhenPrepared_ = false;
    std::unique_ptr<Preparation> preparation_;
    std::unique_ptr<VideoDecoder> decoder_;
    double playStart_ = 0;
    std::uint64_t framesShown_ = 0;
    double soundOut_ = 0;   // AudioTime, kept when the decoder goes
    bool showing_ = false;  // the Image carries one of our pictures
    bool warnedNoImage_ = false;
};

}  // namespace engine
