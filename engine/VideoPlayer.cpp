#include "engine/VideoPlayer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/Audio.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace engine {
namespace {

// Sound decoded ahead of the clock. The mixer asks for about 23 ms at a time; half a
// second rides out a slow frame or two (a texture upload, a garbage-heavy menu) without a
// gap, for about 170 KiB of buffer.
constexpr double SOUND_AHEAD = 0.5;
// The longest the player sleeps while sound plays, so that the buffer is topped up well
// before it runs dry.
constexpr double SOUND_PUMP = 0.1;
// Picture and sound further apart than this and the picture jumps to the sound: after a
// stall longer than the frame-time cap (a dragged window) the scene clock has fallen
// behind what was heard. Below it the smooth scene clock leads; the device's count moves
// in steps of a whole mixer buffer.
constexpr double RESYNC = 0.2;
// After the last sample was decoded, the device gets this long to play what it still
// holds before the end fires anyway (a device that stopped pulling must not hang it).
constexpr double DRAIN_GRACE = 0.5;
// A picture is due when the clock is this close to its time: frame times are sums of
// float frame steps and must not miss a picture by a rounding error.
constexpr double DUE_EPSILON = 1e-6;

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// FFmpeg talks on stderr at the information level by default (stream layouts, encoder
// settings); only its errors are worth a line there.
void QuietFfmpeg() {
    static const bool once = [] {
        av_log_set_level(AV_LOG_ERROR);
        return true;
    }();
    (void)once;
}

// The sound between the decoder (main thread) and the mixer's thread: bytes in the
// device's format, how many frames went out, and the volume.
struct SoundFeed {
    std::mutex mutex;
    std::vector<std::uint8_t> bytes;  // unread from readPos on
    std::size_t readPos = 0;
    SDL_AudioFormat format = AUDIO_S16SYS;
    int frameBytes = 4;
    std::atomic<int> volume{SDL_MIX_MAXVOLUME};
    std::atomic<std::int64_t> framesOut{0};

    void Push(const std::uint8_t* data, std::size_t count) {
        std::lock_guard<std::mutex> lock(mutex);
        // Read bytes are dropped once they are the larger part: a copy per half buffer.
        if (readPos > 0 && readPos >= bytes.size() / 2) {
            bytes.erase(bytes.begin(), bytes.begin() + std::ptrdiff_t(readPos));
            readPos = 0;
        }
        bytes.insert(bytes.end(), data, data + count);
    }
    std::size_t Buffered() {
        std::lock_guard<std::mutex> lock(mutex);
        return bytes.size() - readPos;
    }
    // Takes up to maxBytes (whole frames); mixes them into out when given.
    std::size_t Take(std::uint8_t* out, std::size_t maxBytes) {
        std::lock_guard<std::mutex> lock(mutex);
        std::size_t n = std::min(maxBytes, bytes.size() - readPos);
        n -= n % std::size_t(frameBytes);
        if (out && n > 0) SDL_MixAudioFormat(out, bytes.data() + readPos, format, Uint32(n), volume.load());
        readPos += n;
        framesOut += std::int64_t(n) / frameBytes;
        return n;
    }
};

// Runs on the mixer's thread, first in every mix, into a buffer of silence.
void SDLCALL MixVideoSound(void* user, Uint8* stream, int len) {
    static_cast<SoundFeed*>(user)->Take(stream, std::size_t(std::max(len, 0)));
}

// The one feed the mixer calls now (main thread only): the mixer has a single hook, so the
// last player to start is heard.
SoundFeed* g_hooked = nullptr;

AVSampleFormat SampleFormatOf(SDL_AudioFormat format) {
    switch (format) {
        case AUDIO_S16SYS: return AV_SAMPLE_FMT_S16;
        case AUDIO_S32SYS: return AV_SAMPLE_FMT_S32;
        case AUDIO_F32SYS: return AV_SAMPLE_FMT_FLT;
        default: return AV_SAMPLE_FMT_NONE;
    }
}

}  // namespace

// ------------------------------------------------------------------------------- Decoder

struct VideoPlayer::Decoder {
    struct Stream {
        int index = -1;
        AVCodecContext* codec = nullptr;
        double timeBase = 0;
        std::deque<AVPacket*> packets;  // read from the file, not yet given to the codec
        bool flushed = false;           // the codec was told the file has ended
        bool ended = false;             // and has given out everything
    };

    AVFormatContext* format = nullptr;
    AVPacket* packet = av_packet_alloc();
    bool fileEnded = false;
    Stream video, audio;

    // Pictures: the one on show, and the next one with the time it is due (seconds from
    // the first picture, which is time 0 of playback).
    AVFrame* current = av_frame_alloc();
    AVFrame* next = av_frame_alloc();
    bool hasNext = false;
    double nextTime = 0;
    bool haveOrigin = false;
    double origin = 0;
    double frameDuration = 1.0 / 25;
    double picturesEnd = 0;
    SwsContext* scaler = nullptr;

    // Sound, when a track is heard.
    std::unique_ptr<SoundFeed> feed;
    SwrContext* resampler = nullptr;
    AVFrame* sound = av_frame_alloc();
    std::vector<std::uint8_t> converted;
    int rate = AudioClip::SAMPLE_RATE;
    std::int64_t framesIn = 0;    // frames put in the feed, leading silence included
    std::int64_t framesToDrop = 0;
    bool soundStarted = false;
    bool soundEnded = true;
    bool hooked = false;

    ~Decoder() {
        StopSound();
        for (Stream* s : {&video, &audio}) {
            for (AVPacket* p : s->packets) av_packet_free(&p);
            avcodec_free_context(&s->codec);
        }
        av_packet_free(&packet);
        av_frame_free(&current);
        av_frame_free(&next);
        av_frame_free(&sound);
        sws_freeContext(scaler);
        swr_free(&resampler);
        avformat_close_input(&format);
    }

    bool Open(const std::string& path, std::string& error) {
        if (path.empty()) {
            error = "no source";
            return false;
        }
        int r = avformat_open_input(&format, path.c_str(), nullptr, nullptr);
        if (r < 0) error = AvError(r);
        return r >= 0;
    }

    bool OpenCodec(Stream& s, int index, std::string& error) {
        const AVStream* stream = format->streams[index];
        const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
        if (!codec) {
            error = std::string("no decoder for ") + avcodec_get_name(stream->codecpar->codec_id);
            return false;
        }
        s.codec = avcodec_alloc_context3(codec);
        int r = s.codec ? avcodec_parameters_to_context(s.codec, stream->codecpar) : AVERROR(ENOMEM);
        if (r >= 0) {
            s.codec->pkt_timebase = stream->time_base;
            s.codec->thread_count = 0;  // as many decoder threads as the machine has cores
            r = avcodec_open2(s.codec, codec, nullptr);
        }
        if (r < 0) {
            error = AvError(r);
            avcodec_free_context(&s.codec);
            return false;
        }
        s.index = index;
        s.timeBase = av_q2d(stream->time_base);
        return true;
    }

    bool OpenStreams(int audioTrack, bool audible, std::string& error) {
        int r = avformat_find_stream_info(format, nullptr);
        if (r < 0) {
            error = AvError(r);
            return false;
        }
        int videoIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (videoIndex < 0) {
            error = "no picture in the file";
            return false;
        }
        if (!OpenCodec(video, videoIndex, error)) return false;
        AVRational fps = format->streams[videoIndex]->avg_frame_rate;
        if (fps.num <= 0 || fps.den <= 0) fps = format->streams[videoIndex]->r_frame_rate;
        if (fps.num > 0 && fps.den > 0) frameDuration = 1.0 / av_q2d(fps);
        if (audible && audioTrack >= 0) OpenSound(audioTrack);
        return true;
    }

    // The sound is optional: a track that is missing or cannot be decoded leaves a warning
    // and a silent video.
    void OpenSound(int audioTrack) {
        int index = -1;
        for (unsigned i = 0, seen = 0; i < format->nb_streams && index < 0; ++i)
            if (format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && int(seen++) == audioTrack)
                index = int(i);
        if (index < 0) return;  // a video without sound is simply silent
        std::string error;
        if (!OpenCodec(audio, index, error)) {
            Log::Warning("The video's sound cannot be decoded: " + error);
            return;
        }
        int channels = 2;
        SDL_AudioFormat deviceFormat = AUDIO_S16SYS;
        if (Audio::HasDevice()) {
            Uint16 queried = 0;
            if (Mix_QuerySpec(&rate, &queried, &channels) == 0) rate = 0;
            deviceFormat = queried;
        }
        const AVSampleFormat sampleFormat = SampleFormatOf(deviceFormat);
        if (rate <= 0 || channels <= 0 || sampleFormat == AV_SAMPLE_FMT_NONE) {
            Log::Warning("The video's sound does not fit the sound device");
            avcodec_free_context(&audio.codec);
            return;
        }
        AVChannelLayout out, in;
        av_channel_layout_default(&out, channels);
        if (av_channel_layout_copy(&in, &audio.codec->ch_layout) < 0 || in.order == AV_CHANNEL_ORDER_UNSPEC) {
            int count = std::max(audio.codec->ch_layout.nb_channels, 1);
            av_channel_layout_uninit(&in);
            av_channel_layout_default(&in, count);
        }
        int r = swr_alloc_set_opts2(&resampler, &out, sampleFormat, rate, &in, audio.codec->sample_fmt,
                                    audio.codec->sample_rate, 0, nullptr);
        if (r >= 0) r = swr_init(resampler);
        av_channel_layout_uninit(&out);
        av_channel_layout_uninit(&in);
        if (r < 0) {
            Log::Warning("The video's sound cannot be converted: " + AvError(r));
            swr_free(&resampler);
            avcodec_free_context(&audio.codec);
            return;
        }
        feed = std::make_unique<SoundFeed>();
        feed->format = deviceFormat;
        feed->frameBytes = channels * av_get_bytes_per_sample(sampleFormat);
        soundEnded = false;
    }

    // One packet from the file into the queue of its stream; false at the end of the file.
    bool ReadPacket() {
        if (fileEnded) return false;
        int r = av_read_frame(format, packet);
        if (r < 0) {
            // A damaged file ends where it can no longer be read.
            if (r != AVERROR_EOF) Log::Warning("The video cannot be read further: " + AvError(r));
            fileEnded = true;
            return false;
        }
        Stream* s = packet->stream_index == video.index ? &video
                    : (audio.codec && packet->stream_index == audio.index) ? &audio
                                                                            : nullptr;
        if (s) {
            AVPacket* queued = av_packet_alloc();
            av_packet_move_ref(queued, packet);
            s->packets.push_back(queued);
        } else {
            av_packet_unref(packet);
        }
        return true;
    }

    // The stream's next decoded frame, feeding its codec packets as it asks for them;
    // false once the codec has given out everything.
    bool Receive(Stream& s, AVFrame* out) {
        while (!s.ended) {
            int r = avcodec_receive_frame(s.codec, out);
            if (r == 0) return true;
            if (r != AVERROR(EAGAIN) || s.flushed) {
                s.ended = true;
                break;
            }
            while (s.packets.empty() && ReadPacket()) {
            }
            if (s.packets.empty()) {
                avcodec_send_packet(s.codec, nullptr);
                s.flushed = true;
                continue;
            }
            AVPacket* p = s.packets.front();
            s.packets.pop_front();
            avcodec_send_packet(s.codec, p);  // a damaged packet is refused, and skipped
            av_packet_free(&p);
        }
        return false;
    }

    double TimeOf(const AVFrame* frame, const Stream& s, double otherwise) const {
        return frame->best_effort_timestamp == AV_NOPTS_VALUE ? otherwise
                                                              : double(frame->best_effort_timestamp) * s.timeBase;
    }

    // Decodes the picture after the current one into next.
    bool DecodeNextPicture() {
        const double previous = hasNext ? nextTime : -frameDuration;
        hasNext = Receive(video, next);
        if (!hasNext) return false;
        double t = TimeOf(next, video, origin + previous + frameDuration);
        if (!haveOrigin) origin = t, haveOrigin = true;
        nextTime = t - origin;
        picturesEnd = std::max(picturesEnd, nextTime + frameDuration);
        return true;
    }

    // The current picture as RGBA pixels: a new picture per frame, as the renderer uploads
    // a picture once and then draws its texture from the cache.
    PicturePtr Convert(const AVFrame* frame) {
        const int w = frame->width, h = frame->height;
        if (w <= 0 || h <= 0) return nullptr;
        scaler = sws_getCachedContext(scaler, w, h, AVPixelFormat(frame->format), w, h, AV_PIX_FMT_RGBA,
                                      SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler) return nullptr;
        auto picture = std::make_shared<Picture>(w, h);
        std::uint8_t* planes[4] = {reinterpret_cast<std::uint8_t*>(picture->pixels.data()), nullptr, nullptr, nullptr};
        const int strides[4] = {w * 4, 0, 0, 0};
        sws_scale(scaler, frame->data, frame->linesize, 0, h, planes, strides);
        return picture;
    }

    void PushSound(const std::uint8_t* data, int frames) {
        const std::int64_t dropped = std::min<std::int64_t>(framesToDrop, frames);
        framesToDrop -= dropped;
        if (frames - dropped <= 0) return;
        feed->Push(data + dropped * feed->frameBytes, std::size_t(frames - dropped) * std::size_t(feed->frameBytes));
        framesIn += frames - dropped;
    }

    // Converts one decoded frame of sound (or, with none, what the resampler still holds).
    void ConvertSound(const AVFrame* frame) {
        const int inFrames = frame ? frame->nb_samples : 0;
        const int capacity = swr_get_out_samples(resampler, inFrames);
        if (capacity <= 0) return;
        converted.resize(std::size_t(capacity) * std::size_t(feed->frameBytes));
        std::uint8_t* out = converted.data();
        int got = swr_convert(resampler, &out, capacity, frame ? const_cast<const std::uint8_t**>(frame->extended_data) : nullptr,
                              inFrames);
        if (got > 0) PushSound(converted.data(), got);
    }

    // Decodes sound until the feed reaches `until` seconds of playback.
    void PumpSound(double until) {
        while (feed && !soundEnded && double(framesIn) / rate < until) {
            if (!Receive(audio, sound)) {
                ConvertSound(nullptr);
                soundEnded = true;
                break;
            }
            if (!soundStarted) {
                // The sound starts with the first picture: silence before a late track,
                // and a track that starts early loses its head.
                soundStarted = true;
                const double lead = TimeOf(sound, audio, origin) - origin;
                const auto leadFrames = std::int64_t(std::llround(std::abs(lead) * rate));
                if (lead > 0) {
                    std::vector<std::uint8_t> silence(std::size_t(leadFrames) * std::size_t(feed->frameBytes), 0);
                    PushSound(silence.data(), int(leadFrames));
                } else {
                    framesToDrop = leadFrames;
                }
            }
            ConvertSound(sound);
        }
    }

    double SoundEnd() const { return feed ? double(framesIn) / rate : 0; }
    double SoundOut() const { return feed ? double(feed->framesOut.load()) / rate : 0; }

    void StartSound() {
        if (!feed || !Audio::HasDevice()) return;
        Mix_HookMusic(MixVideoSound, feed.get());
        g_hooked = feed.get();
        hooked = true;
    }

    void StopSound() {
        // Unhooked under the mixer's lock: once this returns the feed is never read again.
        if (hooked && g_hooked == feed.get()) {
            Mix_HookMusic(nullptr, nullptr);
            g_hooked = nullptr;
        }
        hooked = false;
    }

    // Without a device the sound is let go at the pace of the clock, as a device would.
    void LetSoundGo(double clock) {
        if (!feed || hooked) return;
        const auto due = std::int64_t(clock * rate) - feed->framesOut.load();
        if (due > 0) feed->Take(nullptr, std::size_t(due) * std::size_t(feed->frameBytes));
    }
};

// --------------------------------------------------------------------------- VideoPlayer

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::SetSource(std::string path) {
    if (path == _source) return;
    Stop();
    _source = std::move(path);
}

void VideoPlayer::Prepare() {
    if (state_ != State::Idle || !Object()) return;
    QuietFfmpeg();
    state_ = State::Preparing;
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

double VideoPlayer::Length() const {
    if (!decoder_ || !decoder_->format || decoder_->format->duration == AV_NOPTS_VALUE) return 0;
    return double(decoder_->format->duration) / AV_TIME_BASE;
}

int VideoPlayer::Width() const { return decoder_ && decoder_->video.codec ? decoder_->video.codec->width : 0; }

int VideoPlayer::Height() const { return decoder_ && decoder_->video.codec ? decoder_->video.codec->height : 0; }

double VideoPlayer::AudioTime() const { return decoder_ && state_ == State::Playing ? decoder_->SoundOut() : soundOut_; }

Routine VideoPlayer::Preparing() {
    std::string error;
    decoder_ = std::make_unique<Decoder>();
    const bool audible = audioTrack >= 0 && targetAudioSource;
    if (decoder_->Open(_source, error)) {
        // Opening reads the file's header; finding the streams may read and decode a few
        // packets; each gets a frame of its own.
        co_await NextFrame{};
        if (decoder_->OpenStreams(audioTrack, audible, error)) {
            co_await NextFrame{};
            if (decoder_->DecodeNextPicture()) {
                state_ = State::Prepared;
                if (playWhenPrepared_) StartPlaying();
                co_return;
            }
            error = "no picture could be decoded";
        }
    }
    Log::Warning("Cannot play the video " + _source + ": " + error);
    decoder_.reset();
    state_ = State::Idle;
    playWhenPrepared_ = false;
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
        if (!warnedNoImage_) Log::Warning("The video player " + Object()->Name() + " has no Image to show on");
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
    Decoder& d = *decoder_;
    d.StartSound();
    while (true) {
        double t = Time();
        if (d.hooked && d.feed->Buffered() > 0) {
            const double heard = d.SoundOut();
            if (heard > 0 && std::abs(heard - t) > RESYNC) {
                playStart_ = GetScene()->Now() - heard;
                t = heard;
            }
        }
        // Of the pictures that are due only the last is converted and shown.
        bool due = false;
        while (d.hasNext && d.nextTime <= t + DUE_EPSILON) {
            std::swap(d.current, d.next);
            due = true;
            d.DecodeNextPicture();
        }
        if (due) Show(d.Convert(d.current));

        if (d.feed) {
            AudioSource* output = targetAudioSource.Get();
            d.feed->volume = output ? int(std::lround(output->Volume() * SDL_MIX_MAXVOLUME)) : 0;
            d.PumpSound(t + SOUND_AHEAD);
            d.LetSoundGo(t);
        }

        const double end = std::max(d.picturesEnd, d.SoundEnd());
        const bool decoded = !d.hasNext && d.soundEnded;
        const bool drained = !d.hooked || d.feed->Buffered() == 0 || t >= end + DRAIN_GRACE;
        if (decoded && t + DUE_EPSILON >= end && drained) {
            EventHandler handler = loopPointReached;
            Release();  // stops this routine once it suspends, which it does not do again
            if (handler) handler(this);
            co_return;
        }

        double wait = d.feed && !d.soundEnded ? SOUND_PUMP : end - t;
        if (d.hasNext) wait = std::min(wait, d.nextTime - t);
        if (decoded && d.hooked) wait = std::min(wait, SOUND_PUMP);
        co_await WaitSeconds{float(std::max(wait, 0.0))};
    }
}

}  // namespace engine
