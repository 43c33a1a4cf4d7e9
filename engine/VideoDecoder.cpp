#include "engine/VideoDecoder.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/Audio.h"
#include "engine/FFmpegLibrary.h"

namespace engine {
namespace {

// Pixels of room after a converted picture (see CurrentPicture).
constexpr std::size_t CONVERT_SLACK = 64;

std::string AvError(const FFmpegLibrary* av, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av->av_strerror(code, text, sizeof text);
    return text;
}

AVSampleFormat SampleFormatOf(std::uint16_t format) {
    switch (format) {
        case AUDIO_S16SYS:
            return AV_SAMPLE_FMT_S16;
        case AUDIO_S32SYS:
            return AV_SAMPLE_FMT_S32;
        case AUDIO_F32SYS:
            return AV_SAMPLE_FMT_FLT;
        default:
            return AV_SAMPLE_FMT_NONE;
    }
}

}  // namespace

// The sound between the decoder (main thread) and the mixer's thread: bytes in the
// device's format, how many frames went out, and the volume.
struct VideoDecoder::SoundFeed {
    mutable std::mutex mutex;
    std::vector<std::uint8_t> bytes;  // unread from readPos on
    std::size_t readPos = 0;
    std::uint16_t format = AUDIO_S16SYS;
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
    std::size_t Buffered() const {
        std::lock_guard<std::mutex> lock(mutex);
        return bytes.size() - readPos;
    }
    // Takes up to maxBytes (whole frames); mixes them into out when given.
    void Take(std::uint8_t* out, std::size_t maxBytes) {
        std::lock_guard<std::mutex> lock(mutex);
        std::size_t n = std::min(maxBytes, bytes.size() - readPos);
        n -= n % std::size_t(frameBytes);
        if (out && n > 0) SDL_MixAudioFormat(out, bytes.data() + readPos, format, Uint32(n), volume.load());
        readPos += n;
        framesOut += std::int64_t(n) / frameBytes;
    }
};

namespace {

// The feed the mixer calls now (main thread only). The mixer has one hook: the last video
// to start is the one heard.
const void* g_hooked = nullptr;

}  // namespace

void VideoDecoder::MixSound(void* feed, std::uint8_t* stream, int len) {
    static_cast<SoundFeed*>(feed)->Take(stream, std::size_t(std::max(len, 0)));
}

VideoDecoder::SoundTarget VideoDecoder::SoundTargetNow(int track, bool wanted) {
    SoundTarget target;
    target.wanted = wanted && track >= 0;
    target.track = track;
    target.format = AUDIO_S16SYS;
    target.rate = AudioClip::SAMPLE_RATE;
    // The track is to be heard soon: a device closed for the silence opens again.
    if (target.wanted) Audio::Wake();
    if (target.wanted && Audio::HasDevice()) {
        int rate = 0, channels = 0;
        Uint16 format = 0;
        if (Mix_QuerySpec(&rate, &format, &channels) != 0) {
            target.device = true;
            target.rate = rate, target.channels = channels, target.format = format;
        }
    }
    return target;
}

VideoDecoder::VideoDecoder() = default;

VideoDecoder::~VideoDecoder() {
    StopSound();
    if (!av_) return;  // never opened: FFmpeg allocated nothing
    for (Stream* s : {&video_, &audio_}) {
        for (AVPacket* p : s->packets) av_->av_packet_free(&p);
        av_->avcodec_free_context(&s->codec);
    }
    av_->av_packet_free(&packet_);
    av_->av_frame_free(&current_);
    av_->av_frame_free(&next_);
    av_->av_frame_free(&sound_);
    av_->sws_freeContext(scaler_);
    av_->swr_free(&resampler_);
    av_->avformat_close_input(&format_);
}

int VideoDecoder::Interrupted(void* self) {
    return static_cast<VideoDecoder*>(self)->cancelled_.load() ? 1 : 0;
}

bool VideoDecoder::Open(const std::string& path, const SoundTarget& sound, std::string& error) {
    if (path.empty()) {
        error = "no source";
        return false;
    }
    // The libraries open here, on the preparing thread, the first time a video plays.
    std::string why;
    av_ = FFmpegLibrary::Load(&why);
    if (!av_) {
        error = "FFmpeg cannot be opened (" + why + ")";
        return false;
    }
    packet_ = av_->av_packet_alloc();
    current_ = av_->av_frame_alloc();
    next_ = av_->av_frame_alloc();
    sound_ = av_->av_frame_alloc();
    format_ = av_->avformat_alloc_context();
    if (!packet_ || !current_ || !next_ || !sound_ || !format_) {
        error = AvError(av_, AVERROR(ENOMEM));
        return false;
    }
    format_->interrupt_callback = {&VideoDecoder::Interrupted, this};
    int r = av_->avformat_open_input(&format_, path.c_str(), nullptr, nullptr);  // frees format_ on failure
    if (r >= 0) r = av_->avformat_find_stream_info(format_, nullptr);
    if (r < 0) {
        error = AvError(av_, r);
        return false;
    }
    int videoIndex = av_->av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (videoIndex < 0) {
        error = "no picture in the file";
        return false;
    }
    if (!OpenCodec(video_, videoIndex, error)) return false;
    AVRational fps = format_->streams[videoIndex]->avg_frame_rate;
    if (fps.num <= 0 || fps.den <= 0) fps = format_->streams[videoIndex]->r_frame_rate;
    if (fps.num > 0 && fps.den > 0) frameDuration_ = 1.0 / av_q2d(fps);
    if (sound.wanted) OpenSound(sound);
    if (!DecodeNextPicture()) {
        error = cancelled_ ? "cancelled" : "no picture could be decoded";
        return false;
    }
    return true;
}

bool VideoDecoder::OpenCodec(Stream& s, int index, std::string& error) {
    const AVStream* stream = format_->streams[index];
    const AVCodec* codec = av_->avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) {
        error = std::string("no decoder for ") + av_->avcodec_get_name(stream->codecpar->codec_id);
        return false;
    }
    s.codec = av_->avcodec_alloc_context3(codec);
    int r = s.codec ? av_->avcodec_parameters_to_context(s.codec, stream->codecpar) : AVERROR(ENOMEM);
    if (r >= 0) {
        s.codec->pkt_timebase = stream->time_base;
        s.codec->thread_count = 0;  // as many decoder threads as the machine has cores
        r = av_->avcodec_open2(s.codec, codec, nullptr);
    }
    if (r < 0) {
        error = AvError(av_, r);
        av_->avcodec_free_context(&s.codec);
        return false;
    }
    s.index = index;
    s.timeBase = av_q2d(stream->time_base);
    return true;
}

// The sound is optional: a track that is missing plays silently, one that cannot be
// decoded or converted leaves a warning as well.
void VideoDecoder::OpenSound(const SoundTarget& target) {
    int index = -1;
    for (unsigned i = 0, seen = 0; i < format_->nb_streams && index < 0; ++i)
        if (format_->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && int(seen++) == target.track)
            index = int(i);
    if (index < 0) return;
    std::string error;
    if (!OpenCodec(audio_, index, error)) {
        warnings_.push_back("The video's sound cannot be decoded: " + error);
        return;
    }
    const AVSampleFormat sampleFormat = SampleFormatOf(target.format);
    int r = AVERROR(EINVAL);
    if (target.rate > 0 && target.channels > 0 && sampleFormat != AV_SAMPLE_FMT_NONE) {
        AVChannelLayout out{}, in{};  // copying into a layout frees what it held first
        av_->av_channel_layout_default(&out, target.channels);
        if (av_->av_channel_layout_copy(&in, &audio_.codec->ch_layout) < 0 ||
            in.order == AV_CHANNEL_ORDER_UNSPEC) {
            const int count = std::max(audio_.codec->ch_layout.nb_channels, 1);
            av_->av_channel_layout_uninit(&in);
            av_->av_channel_layout_default(&in, count);
        }
        r = av_->swr_alloc_set_opts2(&resampler_, &out, sampleFormat, target.rate, &in, audio_.codec->sample_fmt,
                                audio_.codec->sample_rate, 0, nullptr);
        if (r >= 0) r = av_->swr_init(resampler_);
        av_->av_channel_layout_uninit(&out);
        av_->av_channel_layout_uninit(&in);
    }
    if (r < 0) {
        warnings_.push_back("The video's sound cannot be converted for the device: " + AvError(av_, r));
        av_->swr_free(&resampler_);
        av_->avcodec_free_context(&audio_.codec);
        return;
    }
    feed_ = std::make_unique<SoundFeed>();
    feed_->format = target.format;
    feed_->frameBytes = target.channels * av_->av_get_bytes_per_sample(sampleFormat);
    rate_ = target.rate;
    soundEnded_ = false;
}

// One packet from the file into the queue of its stream; false at the end of the file.
bool VideoDecoder::ReadPacket() {
    if (fileEnded_) return false;
    int r = av_->av_read_frame(format_, packet_);
    if (r < 0) {
        // A damaged file ends where it can no longer be read.
        if (r != AVERROR_EOF && !cancelled_)
            warnings_.push_back("The video cannot be read further: " + AvError(av_, r));
        fileEnded_ = true;
        return false;
    }
    Stream* s = packet_->stream_index == video_.index                     ? &video_
                : (audio_.codec && packet_->stream_index == audio_.index) ? &audio_
                                                                          : nullptr;
    if (s) {
        AVPacket* queued = av_->av_packet_alloc();
        av_->av_packet_move_ref(queued, packet_);
        s->packets.push_back(queued);
    } else {
        av_->av_packet_unref(packet_);
    }
    return true;
}

// The stream's next decoded frame, feeding its codec packets as it asks for them; false
// once the codec has given out everything. Packets of the other stream read on the way
// wait in its queue (a file that is not interleaved costs memory, not correctness).
bool VideoDecoder::Receive(Stream& s, AVFrame* out) {
    while (!s.ended) {
        int r = av_->avcodec_receive_frame(s.codec, out);
        if (r == 0) return true;
        if (r != AVERROR(EAGAIN) || s.flushed) {
            s.ended = true;
            break;
        }
        while (s.packets.empty() && ReadPacket()) {
        }
        if (s.packets.empty()) {
            av_->avcodec_send_packet(s.codec, nullptr);
            s.flushed = true;
            continue;
        }
        AVPacket* p = s.packets.front();
        s.packets.pop_front();
        av_->avcodec_send_packet(s.codec, p);  // a damaged packet is refused, and skipped
        av_->av_packet_free(&p);
    }
    return false;
}

bool VideoDecoder::DecodeNextPicture() {
    const double previous = hasNext_ ? nextTime_ : -frameDuration_;
    hasNext_ = Receive(video_, next_);
    if (!hasNext_) return false;
    double t = next_->best_effort_timestamp == AV_NOPTS_VALUE
                   ? origin_ + previous + frameDuration_
                   : double(next_->best_effort_timestamp) * video_.timeBase;
    if (!haveOrigin_) origin_ = t, haveOrigin_ = true;
    nextTime_ = t - origin_;
    picturesEnd_ = std::max(picturesEnd_, nextTime_ + frameDuration_);
    return true;
}

void VideoDecoder::Advance() {
    if (!hasNext_) return;
    std::swap(current_, next_);
    DecodeNextPicture();
}

PicturePtr VideoDecoder::CurrentPicture() {
    if (!current_) return nullptr;
    const int w = current_->width, h = current_->height;
    if (w <= 0 || h <= 0) return nullptr;
    scaler_ = av_->sws_getCachedContext(scaler_, w, h, AVPixelFormat(current_->format), w, h, AV_PIX_FMT_RGBA,
                                   SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler_) return nullptr;
    auto picture = std::make_shared<Picture>();
    picture->width = w;
    picture->height = h;
    // swscale writes whole blocks of pixels and, at some widths, runs up to 14 pixels past
    // the end of the last row (1080 wide: 8). The buffer has room for that beyond the
    // picture's own pixels.
    picture->pixels.reserve(std::size_t(w) * std::size_t(h) + CONVERT_SLACK);
    picture->pixels.resize(std::size_t(w) * std::size_t(h));
    std::uint8_t* planes[4] = {reinterpret_cast<std::uint8_t*>(picture->pixels.data()), nullptr, nullptr,
                               nullptr};
    const int strides[4] = {w * 4, 0, 0, 0};
    av_->sws_scale(scaler_, current_->data, current_->linesize, 0, h, planes, strides);
    return picture;
}

void VideoDecoder::PushSound(const std::uint8_t* data, int frames) {
    const std::int64_t dropped = std::min<std::int64_t>(framesToDrop_, frames);
    framesToDrop_ -= dropped;
    if (frames - dropped <= 0) return;
    feed_->Push(data + dropped * feed_->frameBytes,
                std::size_t(frames - dropped) * std::size_t(feed_->frameBytes));
    framesIn_ += frames - dropped;
}

// Converts one decoded frame of sound (or, with none, what the resampler still holds).
void VideoDecoder::ConvertSound(const AVFrame* frame) {
    const int inFrames = frame ? frame->nb_samples : 0;
    const int capacity = av_->swr_get_out_samples(resampler_, inFrames);
    if (capacity <= 0) return;
    converted_.resize(std::size_t(capacity) * std::size_t(feed_->frameBytes));
    std::uint8_t* out = converted_.data();
    const auto** in = frame ? const_cast<const std::uint8_t**>(frame->extended_data) : nullptr;
    int got = av_->swr_convert(resampler_, &out, capacity, in, inFrames);
    if (got > 0) PushSound(converted_.data(), got);
}

void VideoDecoder::PumpSound(double until) {
    while (feed_ && !soundEnded_ && double(framesIn_) / rate_ < until) {
        if (!Receive(audio_, sound_)) {
            ConvertSound(nullptr);
            soundEnded_ = true;
            break;
        }
        if (!soundStarted_) {
            // The sound starts with the first picture: silence before a track that starts
            // late, and a track that starts early loses its head.
            soundStarted_ = true;
            const double start = sound_->best_effort_timestamp == AV_NOPTS_VALUE
                                     ? origin_
                                     : double(sound_->best_effort_timestamp) * audio_.timeBase;
            const double lead = start - origin_;
            const auto leadFrames = std::int64_t(std::llround(std::abs(lead) * rate_));
            if (lead > 0) {
                std::vector<std::uint8_t> silence(std::size_t(leadFrames) * std::size_t(feed_->frameBytes),
                                                  0);
                PushSound(silence.data(), int(leadFrames));
            } else {
                framesToDrop_ = leadFrames;
            }
        }
        ConvertSound(sound_);
    }
}

void VideoDecoder::LetSoundGo(double clock) {
    if (!feed_ || hooked_) return;
    const auto due = std::int64_t(clock * rate_) - feed_->framesOut.load();
    if (due > 0) feed_->Take(nullptr, std::size_t(due) * std::size_t(feed_->frameBytes));
}

void VideoDecoder::SetVolume(float volume) {
    if (feed_) feed_->volume = int(std::lround(std::clamp(volume, 0.f, 1.f) * SDL_MIX_MAXVOLUME));
}

void VideoDecoder::StartSound() {
    if (!feed_ || hooked_ || !Audio::HasDevice()) return;
    Mix_HookMusic(&VideoDecoder::MixSound, feed_.get());
    g_hooked = feed_.get();
    hooked_ = true;
    // The device sleeps while nothing plays; the sound track holds it awake.
    Audio::keepAwake = true;
    Audio::Wake();
}

void VideoDecoder::StopSound() {
    if (!hooked_) return;
    hooked_ = false;
    if (g_hooked != feed_.get()) return;  // another video took the mixer over meanwhile
    // Unhooked under the mixer's lock: once this returns the feed is never read again.
    Mix_HookMusic(nullptr, nullptr);
    g_hooked = nullptr;
    Audio::keepAwake = false;
    Audio::SleepIfSilent();
}

double VideoDecoder::SoundEnd() const { return feed_ ? double(framesIn_) / rate_ : 0; }

double VideoDecoder::SoundOut() const { return feed_ ? double(feed_->framesOut.load()) / rate_ : 0; }

std::size_t VideoDecoder::SoundBuffered() const { return feed_ ? feed_->Buffered() : 0; }

int VideoDecoder::Width() const { return video_.codec ? video_.codec->width : 0; }

int VideoDecoder::Height() const { return video_.codec ? video_.codec->height : 0; }

double VideoDecoder::Length() const {
    if (!format_ || format_->duration == AV_NOPTS_VALUE) return 0;
    return double(format_->duration) / AV_TIME_BASE;
}

std::vector<std::string> VideoDecoder::TakeWarnings() { return std::exchange(warnings_, {}); }

}  // namespace engine
