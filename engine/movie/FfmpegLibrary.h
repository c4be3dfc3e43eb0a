#pragma once
// Internal to engine/movie: FFmpeg's libraries are opened the first time a
// movie is decoded or encoded, not linked at start, so a run that plays no
// movie never pays their dynamic linking (a large share of the start-up).
// Every FFmpeg function this folder calls goes through the table below.
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/version.h>
#include <libavformat/avformat.h>
#include <libavformat/avio.h>
#include <libavformat/version.h>
#include <libavutil/channel_layout.h>
#include <libavutil/cpu.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libavutil/version.h>
#include <libswresample/swresample.h>
#include <libswresample/version.h>
#include <libswscale/swscale.h>
#include <libswscale/version.h>
}

// X(library, function) for every function used, by the library that
// defines it (0 avutil, 1 swresample, 2 swscale, 3 avcodec, 4 avformat).
#define AVG_FFMPEG_FUNCTIONS(X)          \
  X(0, av_buffer_create)                 \
  X(0, av_channel_layout_compare)        \
  X(0, av_channel_layout_copy)           \
  X(0, av_channel_layout_default)        \
  X(0, av_channel_layout_uninit)         \
  X(0, av_cpu_count)                     \
  X(0, av_frame_alloc)                   \
  X(0, av_frame_free)                    \
  X(0, av_frame_get_buffer)              \
  X(0, av_frame_make_writable)           \
  X(0, av_frame_unref)                   \
  X(0, av_free)                          \
  X(0, av_freep)                         \
  X(0, av_get_pix_fmt_name)              \
  X(0, av_malloc)                        \
  X(0, av_opt_set_int)                   \
  X(0, av_strerror)                      \
  X(1, swr_alloc_set_opts2)              \
  X(1, swr_convert)                      \
  X(1, swr_free)                         \
  X(1, swr_get_out_samples)              \
  X(1, swr_init)                         \
  X(2, sws_alloc_context)                \
  X(2, sws_freeContext)                  \
  X(2, sws_getCachedContext)             \
  X(2, sws_getContext)                   \
  X(2, sws_init_context)                 \
  X(2, sws_scale)                        \
  X(2, sws_scale_frame)                  \
  X(3, av_packet_alloc)                  \
  X(3, av_packet_free)                   \
  X(3, av_packet_rescale_ts)             \
  X(3, av_packet_unref)                  \
  X(3, avcodec_alloc_context3)           \
  X(3, avcodec_find_decoder)             \
  X(3, avcodec_find_encoder)             \
  X(3, avcodec_free_context)             \
  X(3, avcodec_get_name)                 \
  X(3, avcodec_open2)                    \
  X(3, avcodec_parameters_from_context)  \
  X(3, avcodec_parameters_to_context)    \
  X(3, avcodec_receive_frame)            \
  X(3, avcodec_receive_packet)           \
  X(3, avcodec_send_frame)               \
  X(3, avcodec_send_packet)              \
  X(4, av_find_best_stream)              \
  X(4, av_find_input_format)             \
  X(4, av_interleaved_write_frame)       \
  X(4, av_read_frame)                    \
  X(4, av_write_trailer)                 \
  X(4, avformat_alloc_context)           \
  X(4, avformat_alloc_output_context2)   \
  X(4, avformat_close_input)             \
  X(4, avformat_find_stream_info)        \
  X(4, avformat_free_context)            \
  X(4, avformat_new_stream)              \
  X(4, avformat_open_input)              \
  X(4, avformat_write_header)            \
  X(4, avio_alloc_context)               \
  X(4, avio_context_free)                \
  X(4, avio_flush)

namespace engine::movie {

struct FfmpegFunctions {
#define AVG_FFMPEG_POINTER(library, name) decltype(&::name) name = nullptr;
  AVG_FFMPEG_FUNCTIONS(AVG_FFMPEG_POINTER)
#undef AVG_FFMPEG_POINTER
};

// Holds FFmpeg's libraries open for as long as it lives. The first holder
// opens them; when the last one goes they are closed again, so that their
// pages (and those of the many libraries they pull in) leave the process
// while no movie is open. A failed open is final for the process: it is
// logged once ("Movies cannot play: FFmpeg's library ... cannot be opened:
// ..."), and every later holder fails with the same reason, without trying
// again. Every FFmpeg object must be freed while a holder lives.
class FfmpegUse {
 public:
  FfmpegUse();
  ~FfmpegUse();
  FfmpegUse(const FfmpegUse&) = delete;
  FfmpegUse& operator=(const FfmpegUse&) = delete;

  // The libraries are open; false with the reason in Error() otherwise.
  bool Ok() const { return ok_; }
  const std::string& Error() const { return error_; }

 private:
  bool ok_ = false;
  std::string error_;
};

// The table; its pointers are set only while an FfmpegUse is Ok.
const FfmpegFunctions& Ff();

// Whether the libraries are open now (tests check that they close).
bool FfmpegIsOpen();

}  // namespace engine::movie
