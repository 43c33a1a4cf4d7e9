/*
 * Writes a small MP4 file with FFmpeg: flat pictures whose colour follows from their index, and on
 * request a stereo tone. Write sets up the muxer, the encoders, the output file and the header in
 * that order, then alternates pictures and sound, drains the encoders and writes the trailer. All
 * of this shares one Writer, whose frame and packet are reused for both streams. The first failure
 * stops the chain, leaves its text in the Writer and is handed to the caller.
 */
#include "tests/engine/TestVideo.h"

#include <cmath>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswscale/swscale.h>
}

namespace testvideo {
namespace {

constexpr int SAMPLE_RATE = 44100;

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Everything one file needs, freed together whatever step failed.
struct Writer {
    // The null values let the destructor run after a failure at any step, since FFmpeg's free
    // functions accept null.
    AVFormatContext* out = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    SwsContext* toYuv = nullptr;
    std::string error;

    ~Writer() {
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        av_frame_free(&frame);
        av_packet_free(&packet);
        sws_freeContext(toYuv);
        if (out) {
            // The file handle hangs on the format context, so it is closed before the context is
            // freed.
            if (out->pb) avio_closep(&out->pb);
            avformat_free_context(out);
        }
    }

    // FFmpeg reports failure as a negative number. The first message is kept, as later ones would
    // only be consequences.
    bool Check(int r, const char* what) {
        if (r >= 0) return true;
        if (error.empty()) error = std::string(what) + ": " + AvError(r);
        return false;
    }

    // Needs out, whose format decides the flags. The caller stores the returned context in video
    // or audio, which the destructor frees; the stream belongs to out. The encoder is not opened
    // yet, so that the caller can still set its parameters.
    AVCodecContext* AddStream(AVCodecID id, AVStream*& stream) {
        const AVCodec* codec = avcodec_find_encoder(id);
        if (!codec) {
            error = std::string("no encoder for ") + avcodec_get_name(id);
            return nullptr;
        }
        stream = avformat_new_stream(out, nullptr);
        AVCodecContext* c = avcodec_alloc_context3(codec);
        // MP4 keeps the codec's setup data in the file header, not in the packets. The encoder has
        // to know this before it is opened.
        if (out->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        return c;
    }

    // Sends one frame (or the end, with null) and writes every packet that comes out.
    bool Encode(AVCodecContext* c, AVStream* stream, const AVFrame* f) {
        if (!Check(avcodec_send_frame(c, f), "encode")) return false;
        while (true) {
            int r = avcodec_receive_packet(c, packet);
            // EAGAIN means that the encoder wants more input, and EOF that it is drained after the
            // null frame. Neither is a failure.
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (!Check(r, "encode")) return false;
            // The encoder counts in its own time base, and writing the header may have given the
            // stream another one.
            av_packet_rescale_ts(packet, c->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // Takes over the packet's data and leaves the packet blank, ready for the next
            // receive.
            if (!Check(av_interleaved_write_frame(out, packet), "write")) return false;
        }
    }

    bool OpenVideo(const Spec& spec) {
        video = AddStream(AV_CODEC_ID_MPEG4, videoStream);
        if (!video) return false;
        video->width = spec.width;
        video->height = spec.height;
        video->pix_fmt = AV_PIX_FMT_YUV420P;
        // One tick per picture, so a picture's index serves as its timestamp.
        video->time_base = {1, spec.fps};
        video->framerate = {spec.fps, 1};
        video->gop_size = 4;
        // A fixed fine quantiser: flat colours come back within a few levels.
        video->flags |= AV_CODEC_FLAG_QSCALE;
        // With the flag above, the quality is given in lambda units, hence the factor; this asks
        // for quantiser 2.
        video->global_quality = FF_QP2LAMBDA * 2;
        if (!Check(avcodec_open2(video, video->codec, nullptr), "open the picture encoder")) return false;
        videoStream->time_base = video->time_base;
        videoStream->avg_frame_rate = video->framerate;
        // The size stays the same: only the pixel format changes, from packed RGB to planar YUV.
        toYuv = sws_getContext(spec.width, spec.height, AV_PIX_FMT_RGB24, spec.width, spec.height,
                               AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr, nullptr);
        // Copied after opening, because the encoder makes its setup data when it opens.
        return Check(avcodec_parameters_from_context(videoStream->codecpar, video), "picture parameters");
    }

    bool OpenAudio() {
        audio = AddStream(AV_CODEC_ID_AAC, audioStream);
        if (!audio) return false;
        audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
        audio->sample_rate = SAMPLE_RATE;
        audio->bit_rate = 64000;
        // One tick per sample, so a sound frame's timestamp is the number of its first sample.
        audio->time_base = {1, SAMPLE_RATE};
        av_channel_layout_default(&audio->ch_layout, 2);
        if (!Check(avcodec_open2(audio, audio->codec, nullptr), "open the sound encoder")) return false;
        audioStream->time_base = audio->time_base;
        return Check(avcodec_parameters_from_context(audioStream->codecpar, audio), "sound parameters");
    }

    bool Picture(const Spec& spec, int i) {
        // Unref also resets the fields, so format and size are set anew each time. The fresh
        // buffer matters because the encoder may still hold the previous one.
        av_frame_unref(frame);
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = spec.width;
        frame->height = spec.height;
        if (!Check(av_frame_get_buffer(frame, 0), "picture buffer")) return false;
        const Rgb c = FrameColor(i);
        std::vector<std::uint8_t> rgb(std::size_t(spec.width) * spec.height * 3);
        for (std::size_t p = 0; p < rgb.size(); p += 3)
            rgb[p] = std::uint8_t(c.r), rgb[p + 1] = std::uint8_t(c.g), rgb[p + 2] = std::uint8_t(c.b);
        const std::uint8_t* src[1] = {rgb.data()};
        const int stride[1] = {spec.width * 3};
        sws_scale(toYuv, src, stride, 0, spec.height, frame->data, frame->linesize);
        frame->pts = i;
        return Encode(video, videoStream, frame);
    }

    // A quiet 440 Hz tone from sample `first` on, one encoder frame long (or to `total`).
    bool Sound(std::int64_t first, std::int64_t total) {
        // AAC takes 1024 samples a frame, and only the last may be shorter: of 44100 samples, 43
        // full frames take 44032 and the last gets 68.
        const int length = int(std::min<std::int64_t>(audio->frame_size, total - first));
        av_frame_unref(frame);
        frame->format = audio->sample_fmt;
        frame->sample_rate = SAMPLE_RATE;
        frame->nb_samples = length;
        if (!Check(av_channel_layout_copy(&frame->ch_layout, &audio->ch_layout), "sound layout"))
            return false;
        if (!Check(av_frame_get_buffer(frame, 0), "sound buffer")) return false;
        // The format is planar, with one buffer per channel; both get the same tone. Counting from
        // first keeps the phase continuous across frames.
        for (int ch = 0; ch < 2; ++ch) {
            auto* samples = reinterpret_cast<float*>(frame->data[ch]);
            for (int s = 0; s < length; ++s)
                samples[s] = 0.2f * float(std::sin(2 * M_PI * 440.0 * double(first + s) / SAMPLE_RATE));
        }
        frame->pts = first;
        return Encode(audio, audioStream, frame);
    }
};

}  // namespace

// Picture 3 is (48, 207, 128). The colours repeat after 16 pictures, so an index is told apart
// only within such a run.
Rgb FrameColor(int i) { return {(16 * i) % 256, 255 - (16 * i) % 256, 128}; }

bool Write(const std::string& path, const Spec& spec, std::string* error) {
    av_log_set_level(AV_LOG_ERROR);  // the encoders' statistics are no test output
    Writer w;
    // The order matters: the streams need the muxer, and the header needs the open file and both
    // streams' parameters. The && stops at the first failure, so no later step meets a null
    // context.
    bool ok = w.Check(avformat_alloc_output_context2(&w.out, nullptr, "mp4", path.c_str()), "mp4 muxer") &&
              w.OpenVideo(spec) && (!spec.sound || w.OpenAudio()) &&
              w.Check(avio_open(&w.out->pb, path.c_str(), AVIO_FLAG_WRITE), "open the file") &&
              w.Check(avformat_write_header(w.out, nullptr), "header");
    // The sound lasts as long as the pictures: 10 frames at 25 fps give 17640 samples. The 64-bit
    // product avoids overflow, and fps must not be zero.
    const std::int64_t totalSamples = std::int64_t(spec.frames) * SAMPLE_RATE / spec.fps;
    std::int64_t samples = 0;
    for (int i = 0; ok && i < spec.frames; ++i) {
        ok = w.Picture(spec, i);
        // The sound follows the pictures, so that the muxer interleaves them as a camera would.
        const std::int64_t until = std::int64_t(i + 1) * SAMPLE_RATE / spec.fps;
        // At 25 fps the first picture reaches to sample 1764, so two sound frames of 1024 follow
        // it. The excess counts towards the next picture.
        while (ok && spec.sound && samples < std::min(until, totalSamples)) {
            ok = w.Sound(samples, totalSamples);
            // Advances by a full frame even after a short last one, which takes samples past the
            // total and ends the loop.
            samples += w.audio->frame_size;
        }
    }
    // A null frame drains the packets that an encoder still holds back. This must come before the
    // trailer, which completes the file's index.
    ok = ok && w.Encode(w.video, w.videoStream, nullptr) &&
         (!spec.sound || w.Encode(w.audio, w.audioStream, nullptr));
    ok = ok && w.Check(av_write_trailer(w.out), "trailer");
    if (!ok && error) *error = w.error.empty() ? "unknown failure" : w.error;
    return ok;
}

}  // namespace testvideo
