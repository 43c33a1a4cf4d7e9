// The driver's camera: films the frames a script steps, drawn offscreen, into an MP4 file.
// How the tutorial film is made: a scripted game played through the driver.
//
//   record FILE FPS [WxH]  start filming (FPS divides into the driver's 60 frames a
//                       second), at the screen's size or at WxH
//   record pause        leave out what follows (a stretch of play the film skips)
//   record resume
//   record stop         finish the file; a film never stopped is thrown away
//   record caption SECONDS TEXT...   a line of text over the lower table for a while
//
// A finger is drawn where the pointer presses, so that a viewer sees each tap and drag.
// Overlays go on the film only, never on the game's own frames.
#include <algorithm>
#include <cmath>
#include <memory>

#include "app/Driver.h"
#include "engine/Font.h"
#include "engine/Log.h"
#include "engine/Raster.h"
#include "engine/Scene.h"
#include "engine/VideoEncoder.h"

namespace {

// How long the ring of a released press stays, growing and fading, in seconds.
constexpr float RELEASE_FADE = 0.35f;
// Captions fade in and out over this long, in seconds.
constexpr float CAPTION_FADE = 0.25f;

class Recording {
public:
    void Start(Driver& d, const std::string& path, int fps, int width, int height) {
        if (encoder_.IsOpen()) throw DriverError("already recording (record stop first)");
        engine::PicturePtr first = d.App().CaptureFrame();
        if (!first) throw DriverError("cannot draw the frame offscreen");
        engine::VideoEncoder::Settings settings;
        settings.width = (width > 0 ? width : first->width) & ~1;
        settings.height = (height > 0 ? height : first->height) & ~1;
        settings.fps = fps;
        std::string error;
        if (!encoder_.Open(path, settings, error))
            throw DriverError("cannot record \"" + path + "\": " + error);
        step_ = 1.0 / fps;
        clock_ = 0;
        nextShot_ = 0;
        paused_ = false;
        sinceRelease_ = RELEASE_FADE;
        engine::Log::Info("record: " + path + " with " + encoder_.CodecName());
        Film(*first);
        nextShot_ = step_;
    }

    // After every stepped frame: the driver's clock moves on by one frame.
    void AfterFrame(Driver& d) {
        if (!encoder_.IsOpen()) return;
        clock_ += Driver::FRAME_TIME;
        captionLeft_ -= Driver::FRAME_TIME;
        Track(d);
        if (paused_) return;
        // A small tolerance: 60 frames of 1/60 s add up to a hair under a second.
        if (clock_ + 1e-6 < nextShot_) return;
        nextShot_ += step_;
        if (engine::PicturePtr frame = d.App().CaptureFrame()) Film(*frame);
    }

    // The film goes on from where it paused, one picture's time after the resume: the
    // stretch in between is cut out, not held.
    void Pause(bool paused) {
        if (!encoder_.IsOpen()) throw DriverError("not recording");
        paused_ = paused;
        nextShot_ = clock_ + step_;
    }

    void Caption(const std::string& text, float seconds) {
        if (!encoder_.IsOpen()) throw DriverError("not recording");
        captionText_ = text;
        captionPicture_.reset();
        captionLeft_ = seconds;
        captionLength_ = seconds;
    }

    void Stop() {
        if (!encoder_.IsOpen()) throw DriverError("not recording");
        const auto frames = encoder_.FramesWritten();
        std::string error;
        if (!encoder_.Finish(error)) throw DriverError("cannot finish the film: " + error);
        engine::Log::Info("record: " + std::to_string(frames) + " frames");
    }

private:
    // Where the pointer is and since when it was let go, frame by frame, filmed or not.
    void Track(Driver& d) {
        const engine::Input& input = d.GetScene().GetInput();
        if (input.PointerDown()) {
            sinceRelease_ = 0;
            down_ = true;
            at_ = input.PointerPosition();
        } else {
            if (down_) sinceRelease_ = 0;
            down_ = false;
            sinceRelease_ += Driver::FRAME_TIME;
        }
    }

    // A fingertip: a shaded disc with a white ring edged in black, which shows on the
    // white cards as on the felt; on release the ring grows and fades.
    void DrawFinger(engine::Picture& frame) const {
        const float unit = float(frame.width) / 540.f;
        float radius = 28 * unit, fade = 1;
        if (!down_) {
            if (sinceRelease_ >= RELEASE_FADE) return;
            const float t = sinceRelease_ / RELEASE_FADE;
            radius += 16 * unit * t;
            fade = 1 - t;
        }
        engine::Raster r(frame);
        if (down_) r.FillCircle(at_, radius, engine::Paint::Solid({0.1f, 0.1f, 0.1f, 0.22f}));
        engine::Path ring;
        ring.AddCircle(at_, radius);
        r.Stroke(ring, 7 * unit, engine::Paint::Solid({0, 0, 0, 0.45f * fade}));
        r.Stroke(ring, 3.5f * unit, engine::Paint::Solid({1, 1, 1, 0.95f * fade}));
    }

    // The caption: white text on a dark rounded band across the lower table.
    void DrawCaption(engine::Picture& frame) {
        if (captionLeft_ <= 0 || captionText_.empty()) return;
        const float unit = float(frame.width) / 540.f;
        if (!captionPicture_)
            captionPicture_ = engine::RenderTextPicture(captionText_, int(std::lround(26 * unit)), true);
        const float in = std::min(captionLength_ - captionLeft_, captionLeft_);
        const float alpha = std::clamp(in / CAPTION_FADE, 0.f, 1.f);
        const engine::Picture& text = *captionPicture_;
        const float w = std::min(float(frame.width) - 24 * unit, float(text.width) + 48 * unit);
        const float h = float(text.height) + 24 * unit;
        const float x = (float(frame.width) - w) / 2, y = float(frame.height) * 0.8f - h / 2;
        engine::Raster r(frame);
        r.FillRoundRect(x, y, w, h, h / 2, engine::Paint::Solid({0.04f, 0.06f, 0.08f, 0.72f * alpha}));
        const float tw = std::min(float(text.width), w - 24 * unit);
        r.Blit(text, std::round((float(frame.width) - tw) / 2), std::round(y + (h - float(text.height)) / 2),
               tw, float(text.height), {1, 1, 1, alpha});
    }

    void Film(const engine::Picture& shot) {
        engine::Picture frame = shot;
        DrawCaption(frame);
        DrawFinger(frame);
        std::string error;
        if (!encoder_.AddFrame(frame, error)) throw DriverError("cannot film: " + error);
    }

    engine::VideoEncoder encoder_;
    double step_ = 1.0 / 30, clock_ = 0, nextShot_ = 0;
    bool paused_ = false;
    bool down_ = false;
    engine::Vec2 at_;
    float sinceRelease_ = RELEASE_FADE;
    std::string captionText_;
    engine::PicturePtr captionPicture_;
    float captionLeft_ = 0, captionLength_ = 0;
};

}  // namespace

void RegisterRecordCommands(Driver& driver) {
    auto recording = std::make_shared<Recording>();
    driver.SetAfterFrame([recording, &driver] { recording->AfterFrame(driver); });
    const char* usage = "record FILE FPS [WxH] | record pause|resume|stop | record caption SECONDS TEXT";
    driver.Register("record", usage, [recording, usage](Driver& d, const Driver::Args& a) {
        const std::string what = a.empty() ? "" : a[0];
        if (what == "caption" && a.size() >= 3) {
            const float seconds = ParseFloat(a[1], "SECONDS", 0, 3600);
            if (seconds <= 0) throw DriverError("SECONDS must be positive");
            std::string text;
            for (std::size_t i = 2; i < a.size(); ++i) text += (i > 2 ? " " : "") + a[i];
            return recording->Caption(text, seconds);
        }
        if (a.size() == 1 && what == "pause") return recording->Pause(true);
        if (a.size() == 1 && what == "resume") return recording->Pause(false);
        if (a.size() == 1 && what == "stop") return recording->Stop();
        if (what == "caption" || (a.size() != 2 && a.size() != 3))
            throw DriverError(std::string("usage: ") + usage);
        const int fps = ParseInt(a[1], "FPS");
        if (fps <= 0 || fps > 60 || 60 % fps != 0)
            throw DriverError("FPS must divide 60 (60, 30, 20, 15, ...)");
        int width = 0, height = 0;
        if (a.size() == 3) {
            const std::size_t x = a[2].find('x');
            if (x == std::string::npos) throw DriverError("a film's size is written like 540x960");
            width = ParseInt(a[2].substr(0, x), "width");
            height = ParseInt(a[2].substr(x + 1), "height");
            if (width < 16 || height < 16 || width > 4096 || height > 4096)
                throw DriverError("a film is 16 to 4096 pixels on a side");
        }
        recording->Start(d, a[0], fps, width, height);
    });
}
