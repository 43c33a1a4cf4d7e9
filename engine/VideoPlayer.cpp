#include "engine/VideoPlayer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/VideoDecoder.h"

namespace engine {
namespace {

// Sound decoded ahead of the clock. The mixer asks for about 23 ms at a time; half a
// second rides out a slow frame or two without a gap, for about 170 KiB of buffer.
constexpr double SOUND_AHEAD = 0.5;
// The longest the player sleeps while sound plays, so the buffer is topped up well before
// it runs dry.
constexpr double SOUND_PUMP = 0.1;
// Picture and sound further apart than this and the picture jumps to the sound: after a
// stall longer than the frame-time cap (a dragged window) the scene clock has fallen behind
// what was heard. Below it the smooth scene clock leads; the device's count moves in steps
// of a whole mixer buffer.
constexpr double RESYNC = 0.2;
// Once everything is decoded the device gets this long to play what it still holds; a
// device that stopped pulling must not hold the end back for ever.
constexpr double DRAIN_GRACE = 0.5;
// How often the main thread looks whether the preparing thread is done.
constexpr float PREPARE_POLL = 0.02f;
// A picture is due when the clock is this close to its time: scene time is a sum of float
// frame steps and must not miss a picture by a rounding error.
constexpr double DUE_EPSILON = 1e-6;

// Headless runs and tests step a virtual clock, where waiting for the preparing thread
// costs no time and makes every run the same.
bool OnVirtualClock() {
    Application* app = Application::Instance();
    return !app || app->Headless();
}

}  // namespace

// The thread that opens the file. It owns the decoder until it is done; the main thread
// only reads `done` until then.
struct VideoPlayer::Preparation {
    std::unique_ptr<VideoDecoder> decoder = std::make_unique<VideoDecoder>();
    std::thread worker;
    std::atomic<bool> done{false};
    bool ok = false;
    std::string error;

    void Start(std::string path, VideoDecoder::SoundTarget sound) {
        auto run = [this, path = std::move(path), sound] {
            ok = decoder->Open(path, sound, error);
            done = true;
        };
        try {
            worker = std::thread(run);
        } catch (const std::system_error&) {
            run();  // no thread to be had: the frame pays for it instead
        }
    }
    void Finish() {
        if (worker.joinable()) worker.join();
    }
    ~Preparation() {
        if (decoder) decoder->Cancel();  // handed over once done
        Finish();
    }
};

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::SetSource(std::string path) {
    if (path == _source) return;
    Stop();
    _source = std::move(path);
}

void VideoPlayer::Prepare() {
    if (state_ != State::Idle || !Object()) return;
    state_ = State::Preparing;
    preparation_ = std::make_unique<Preparation>();
    preparation_->Start(_source, VideoDecoder::SoundTargetNow(audioTrack, bool(targetAudioSource)));
    StartRoutine(Preparing());
}

void VideoPlayer::Play() {
    if (state_ == State::Playing) return;
    if (state_ == State::Prepared) {
        StartPlaying();
        return;
    }
    playWhenPrepared_ = true;
    Prepare();
}

void VideoPlayer::Stop() { Release(); }

void VideoPlayer::Release() {
    if (Object() && GetScene()) StopAllRoutines();
    preparation_.reset();
    if (decoder_) soundOut_ = decoder_->SoundOut();
    decoder_.reset();
    state_ = State::Idle;
    playWhenPrepared_ = false;
    if (showing_) {
        showing_ = false;
        if (Image* image = Object() ? Object()->GetComponent<Image>() : nullptr) {
            image->SetSprite(nullptr);
            image->SetEnabled(false);
        }
    }
}

double VideoPlayer::Time() const {
    return state_ == State::Playing && GetScene() ? GetScene()->Now() - playStart_ : 0;
}

double VideoPlayer::Length() const { return decoder_ ? decoder_->Length() : 0; }

int VideoPlayer::Width() const { return decoder_ ? decoder_->Width() : 0; }

int VideoPlayer::Height() const { return decoder_ ? decoder_->Height() : 0; }

double VideoPlayer::AudioTime() const {
    return decoder_ && state_ == State::Playing ? decoder_->SoundOut() : soundOut_;
}

void VideoPlayer::LogWarnings(VideoDecoder& decoder) {
    for (const std::string& line : decoder.TakeWarnings()) Log::Warning(line);
}

Routine VideoPlayer::Preparing() {
    co_await NextFrame{};  // never prepared within the call, on either clock
    while (!preparation_->done) {
        if (OnVirtualClock()) break;
        // A timed wait, unlike a frame wait, wakes an idle main loop when it is due.
        co_await WaitSeconds{PREPARE_POLL};
    }
    std::unique_ptr<Preparation> finished = std::move(preparation_);
    finished->Finish();
    LogWarnings(*finished->decoder);
    if (!finished->ok) {
        Log::Warning("Cannot play the video " + _source + ": " + finished->error);
        state_ = State::Idle;
        playWhenPrepared_ = false;
        co_return;
    }
    decoder_ = std::move(finished->decoder);
    state_ = State::Prepared;
    if (playWhenPrepared_) StartPlaying();
}

void VideoPlayer::StartPlaying() {
    playWhenPrepared_ = false;
    state_ = State::Playing;
    playStart_ = GetScene()->Now();
    framesShown_ = 0;
    soundOut_ = 0;
    StartRoutine(Playing());
}

void VideoPlayer::Show(PicturePtr picture) {
    Image* image = Object()->GetComponent<Image>();
    if (!image) {
        if (!warnedNoImage_)
            Log::Warning("The video player " + Object()->Name() + " has no Image to show on");
        warnedNoImage_ = true;
        return;
    }
    if (!picture) return;
    image->SetSprite(MakeSprite(std::move(picture)));
    image->SetEnabled(true);
    showing_ = true;
    ++framesShown_;
}

Routine VideoPlayer::Playing() {
    VideoDecoder& d = *decoder_;
    d.StartSound();
    while (true) {
        double t = Time();
        if (d.SoundHooked() && d.SoundBuffered() > 0) {
            const double heard = d.SoundOut();
            if (heard > 0 && std::abs(heard - t) > RESYNC) {
                playStart_ = GetScene()->Now() - heard;
                t = heard;
            }
        }
        // Of the pictures that are due only the last is converted and shown.
        bool due = false;
        while (d.HasNext() && d.NextTime() <= t + DUE_EPSILON) {
            d.Advance();
            due = true;
        }
        if (due) Show(d.CurrentPicture());

        if (d.HasSound()) {
            AudioSource* output = targetAudioSource.Get();
            d.SetVolume(output ? output->Volume() : 0.f);
            d.PumpSound(t + SOUND_AHEAD);
            d.LetSoundGo(t);
        }
        LogWarnings(d);

        const double end = std::max(d.PicturesEnd(), d.SoundEnd());
        const bool decoded = !d.HasNext() && d.SoundEnded();
        const bool drained = !d.SoundHooked() || d.SoundBuffered() == 0 || t >= end + DRAIN_GRACE;
        if (decoded && t + DUE_EPSILON >= end && drained) {
            EventHandler handler = loopPointReached;
            Release();  // this routine is stopped, and ends right here
            if (handler) handler(this);
            co_return;
        }

        double wait = d.HasSound() && !d.SoundEnded() ? SOUND_PUMP : end - t;
        if (d.HasNext()) wait = std::min(wait, d.NextTime() - t);
        if (decoded && d.SoundHooked()) wait = std::min(wait, SOUND_PUMP);
        co_await WaitSeconds{float(std::max(wait, 0.0))};
    }
}

}  // namespace engine
