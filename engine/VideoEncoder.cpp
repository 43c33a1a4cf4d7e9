#include "engine/VideoEncoder.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "engine/FFmpegLibrary.h"
#include "engine/Files.h"

namespace engine {

namespace {

// FFmpeg is opened when a film is first made or played, not linked to the game.
const FFmpegLibrary& FF() {
    std::string why;
    const FFmpegLibrary* library = FFmpegLibrary::Load(&why);
    if (!library) throw std::runtime_error("FFmpeg cannot be opened: " + why);
    return *library;
}

}  // namespace

namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    FF().av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

// Everything one film needs, freed together whatever step failed.
struct VideoEncoder::Impl {
    AVFormatContext* out = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* toYuv = nullptr;
    int fromWidth = 0, fromHeight = 0;  // the pictures toYuv converts
    std::int64_t frames = 0;
    std::string path, temp;
    bool finished = false;

    ~Impl() {
        FF().avcodec_free_context(&codec);
        FF().av_frame_free(&frame);
        FF().av_packet_free(&packet);
        FF().sws_freeContext(toYuv);
        if (out) {
            if (out->pb) FF().avio_closep(&out->pb);
            FF().avformat_free_context(out);
        }
        if (!finished && !temp.empty()) Remove(temp);
    }

    bool Check(int result, const char* what, std::string& error) {
        if (result >= 0) return true;
        error = std::string(what) + ": " + AvError(result);
        return false;
    }

    // Sends one picture (or the end, with none) and writes every packet that comes out.
    bool Encode(const AVFrame* picture, std::string& error) {
        if (!Check(FF().avcodec_send_frame(codec, picture), "encode", error)) return false;
        while (true) {
            const int r = FF().avcodec_receive_packet(codec, packet);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (!Check(r, "encode", error)) return false;
            // Every picture lasts one frame: without a duration the container gives the last
            // one none, and players drop it.
            if (packet->duration <= 0) packet->duration = 1;
            FF().av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (!Check(FF().av_interleaved_write_frame(out, packet), "write", error)) return false;
        }
    }
};

VideoEncoder::VideoEncoder() = default;
VideoEncoder::~VideoEncoder() = default;

bool VideoEncoder::Open(const std::string& path, const Settings& settings, std::string& error) {
    impl_.reset();
    if (settings.width <= 0 || settings.height <= 0 || settings.width % 2 || settings.height % 2) {
        error = "a film needs even, positive sides, not " + std::to_string(settings.width) + "x" +
                std::to_string(settings.height);
        return false;
    }
    if (settings.fps <= 0 || settings.fps > 120) {
        error = "a film needs 1 to 120 pictures a second";
        return false;
    }
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    impl->temp = path + ".tmp.mp4";
    if (!impl->Check(FF().avformat_alloc_output_context2(&impl->out, nullptr, "mp4", impl->temp.c_str()),
                     "container", error))
        return false;
    // FFmpeg's informative lines (the encoder's settings, its statistics) stay out of the
    // log, as the player keeps them out; errors still come through.
    FF().av_log_set_level(AV_LOG_ERROR);
    const AVCodec* codec = settings.mpeg4 ? nullptr : FF().avcodec_find_encoder_by_name("libx264");
    const bool h264 = codec != nullptr;
    if (!codec) codec = FF().avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!codec) {
        error = "no H.264 or MPEG-4 encoder in this FFmpeg";
        return false;
    }
    impl->stream = FF().avformat_new_stream(impl->out, nullptr);
    impl->codec = FF().avcodec_alloc_context3(codec);
    impl->frame = FF().av_frame_alloc();
    impl->packet = FF().av_packet_alloc();
    if (!impl->stream || !impl->codec || !impl->frame || !impl->packet) {
        error = "out of memory";
        return false;
    }
    AVCodecContext* c = impl->codec;
    c->width = settings.width;
    c->height = settings.height;
    c->time_base = {1, settings.fps};
    c->framerate = {settings.fps, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->gop_size = settings.fps * std::max(1, settings.keyframeSeconds);
    // The colours as the player converts them back (the BT.601 matrix, studio range).
    c->color_range = AVCOL_RANGE_MPEG;
    c->colorspace = AVCOL_SPC_SMPTE170M;
    c->color_primaries = AVCOL_PRI_SMPTE170M;
    c->color_trc = AVCOL_TRC_SMPTE170M;
    const int quality = std::clamp(settings.quality, 0, 51);
    if (h264) {
        // A table that mostly stands still: the slow preset finds the few moving parts,
        // the animation tuning keeps flat colours and sharp card edges clean.
        FF().av_opt_set(c->priv_data, "preset", "slow", 0);
        FF().av_opt_set(c->priv_data, "tune", "animation", 0);
        FF().av_opt_set(c->priv_data, "crf", std::to_string(quality).c_str(), 0);
        // A short look ahead and a few threads: the slow preset's defaults hold a second of
        // frames per thread, over a gigabyte on a big machine, for a film no smaller.
        FF().av_opt_set(c->priv_data, "x264-params", "rc-lookahead=20", 0);
        c->thread_count = 4;
    } else {
        c->flags |= AV_CODEC_FLAG_QSCALE;
        c->global_quality = FF_QP2LAMBDA * std::clamp(quality / 5, 2, 31);
        c->max_b_frames = 2;
    }
    if (impl->out->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (!impl->Check(FF().avcodec_open2(c, codec, nullptr), "encoder", error)) return false;
    if (!impl->Check(FF().avcodec_parameters_from_context(impl->stream->codecpar, c), "stream", error))
        return false;
    impl->stream->time_base = c->time_base;
    if (!impl->Check(FF().avio_open(&impl->out->pb, impl->temp.c_str(), AVIO_FLAG_WRITE), "open", error))
        return false;
    // The index at the front: playback can start before the whole file is read.
    AVDictionary* options = nullptr;
    FF().av_dict_set(&options, "movflags", "+faststart", 0);
    const int header = FF().avformat_write_header(impl->out, &options);
    FF().av_dict_free(&options);
    if (!impl->Check(header, "header", error)) return false;
    impl->frame->format = c->pix_fmt;
    impl->frame->width = c->width;
    impl->frame->height = c->height;
    if (!impl->Check(FF().av_frame_get_buffer(impl->frame, 0), "picture", error)) return false;
    impl_ = std::move(impl);
    return true;
}

bool VideoEncoder::AddFrame(const Picture& picture, std::string& error) {
    if (!impl_ || impl_->finished) {
        error = "the film is not open";
        return false;
    }
    AVCodecContext* c = impl_->codec;
    if (picture.width <= 0 || picture.height <= 0) {
        error = "an empty picture";
        return false;
    }
    if (!impl_->toYuv || picture.width != impl_->fromWidth || picture.height != impl_->fromHeight) {
        FF().sws_freeContext(impl_->toYuv);
        // Area averaging when shrinking: a screen filmed at half its size stays sharp and
        // its fine textures do not shimmer.
        impl_->toYuv = FF().sws_getContext(picture.width, picture.height, AV_PIX_FMT_RGBA, c->width, c->height,
                                      AV_PIX_FMT_YUV420P, SWS_AREA, nullptr, nullptr, nullptr);
        impl_->fromWidth = picture.width;
        impl_->fromHeight = picture.height;
        if (!impl_->toYuv) {
            error = "no colour conversion to YUV 4:2:0";
            return false;
        }
    }
    if (!impl_->Check(FF().av_frame_make_writable(impl_->frame), "picture", error)) return false;
    const std::uint8_t* source[1] = {reinterpret_cast<const std::uint8_t*>(picture.pixels.data())};
    const int stride[1] = {picture.width * 4};
    FF().sws_scale(impl_->toYuv, source, stride, 0, picture.height, impl_->frame->data, impl_->frame->linesize);
    impl_->frame->pts = impl_->frames++;
    return impl_->Encode(impl_->frame, error);
}

bool VideoEncoder::Finish(std::string& error) {
    if (!impl_ || impl_->finished) {
        error = "the film is not open";
        return false;
    }
    if (!impl_->Encode(nullptr, error)) return false;
    if (!impl_->Check(FF().av_write_trailer(impl_->out), "trailer", error)) return false;
    if (!impl_->Check(FF().avio_closep(&impl_->out->pb), "close", error)) return false;
    if (std::rename(impl_->temp.c_str(), impl_->path.c_str()) != 0) {
        error = "cannot move the film to " + impl_->path;
        return false;
    }
    impl_->finished = true;
    impl_.reset();
    return true;
}

std::string VideoEncoder::CodecName() const { return impl_ && impl_->codec ? impl_->codec->codec->name : ""; }

std::int64_t VideoEncoder::FramesWritten() const { return impl_ ? impl_->frames : 0; }

}  // namespace engine
