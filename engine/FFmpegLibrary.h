// FFmpeg, opened when a video first plays rather than linked to the game. Its five
// libraries pull in about a hundred more (every codec's own library, TLS, Unicode tables):
// linked, they cost each start about 25 ms before the window shows and 20 MiB of memory,
// for a tutorial most players watch once or never. Engine-internal: VideoDecoder and
// VideoPlayer call FFmpeg through the pointers of the one loaded instance.
#pragma once

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace engine {

// The functions the game calls, by the library that exports them.
// clang-format off
#define QUENLOW_AVUTIL_FUNCTIONS(X) \
    X(av_dict_free) \
    X(av_dict_set) \
    X(av_frame_get_buffer) \
    X(av_frame_make_writable) \
    X(av_opt_set) \
    X(av_strerror) \
    X(av_frame_alloc) \
    X(av_frame_free) \
    X(av_log_set_level) \
    X(av_channel_layout_default) \
    X(av_channel_layout_copy) \
    X(av_channel_layout_uninit) \
    X(av_get_bytes_per_sample)
#define QUENLOW_AVCODEC_FUNCTIONS(X) \
    X(av_packet_rescale_ts) \
    X(avcodec_find_encoder) \
    X(avcodec_find_encoder_by_name) \
    X(avcodec_parameters_from_context) \
    X(avcodec_receive_packet) \
    X(avcodec_send_frame) \
    X(av_packet_alloc) \
    X(av_packet_free) \
    X(av_packet_move_ref) \
    X(av_packet_unref) \
    X(avcodec_find_decoder) \
    X(avcodec_get_name) \
    X(avcodec_alloc_context3) \
    X(avcodec_free_context) \
    X(avcodec_parameters_to_context) \
    X(avcodec_open2) \
    X(avcodec_send_packet) \
    X(avcodec_receive_frame)
#define QUENLOW_AVFORMAT_FUNCTIONS(X) \
    X(av_interleaved_write_frame) \
    X(av_write_trailer) \
    X(avformat_alloc_output_context2) \
    X(avformat_free_context) \
    X(avformat_new_stream) \
    X(avformat_write_header) \
    X(avio_closep) \
    X(avio_open) \
    X(avformat_alloc_context) \
    X(avformat_open_input) \
    X(avformat_find_stream_info) \
    X(av_find_best_stream) \
    X(av_read_frame) \
    X(avformat_close_input)
#define QUENLOW_SWSCALE_FUNCTIONS(X) \
    X(sws_getContext) \
    X(sws_getCachedContext) \
    X(sws_scale) \
    X(sws_freeContext)
#define QUENLOW_SWRESAMPLE_FUNCTIONS(X) \
    X(swr_alloc_set_opts2) \
    X(swr_init) \
    X(swr_free) \
    X(swr_get_out_samples) \
    X(swr_convert)
// clang-format on

class FFmpegLibrary {
public:
#define QUENLOW_FFMPEG_POINTER(name) decltype(&::name) name = nullptr;
    QUENLOW_AVUTIL_FUNCTIONS(QUENLOW_FFMPEG_POINTER)
    QUENLOW_AVCODEC_FUNCTIONS(QUENLOW_FFMPEG_POINTER)
    QUENLOW_AVFORMAT_FUNCTIONS(QUENLOW_FFMPEG_POINTER)
    QUENLOW_SWSCALE_FUNCTIONS(QUENLOW_FFMPEG_POINTER)
    QUENLOW_SWRESAMPLE_FUNCTIONS(QUENLOW_FFMPEG_POINTER)
#undef QUENLOW_FFMPEG_POINTER

    // Opens the libraries of the version the game was built with, on the first call from
    // any thread (later calls wait for it and share the result). Null when they cannot be
    // opened, or lack a function; the reason is in `error`.
    static const FFmpegLibrary* Load(std::string* error = nullptr);
    // Whether anything has opened them in this run (a start-up that stays light says no).
    static bool Loaded();
};

}  // namespace engine
