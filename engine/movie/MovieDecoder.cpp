#include "engine/movie/MovieDecoder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/movie/FfmpegSupport.h"

namespace engine {
namespace {

using namespace movie;

// Timestamps are compared with at least this much slack, so a picture due at
// 0.1 s is shown at a clock that summed three float steps of 1/30 s.
constexpr double kTimeSlack = 1e-6;
// Decoding and colour conversion run on up to this many threads, fewer for
// large pictures: each decoding thread holds a picture of its own in flight,
// and together they hold at most about kThreadPixels pixels.
constexpr int kMaxThreads = 8;
constexpr long kThreadPixels = 8L * 1920 * 1080;
// Pictures up to this size decode and convert on one thread: it is done
// before work could be handed out, and a playback starts no threads for them
// (each would hold a stack, a heap arena and pictures of its own).
constexpr long kThreadedPixels = 320L * 180;
// How far the streams may fall short of the length the file states (the
// file keeps its length in whole milliseconds).
constexpr double kLengthSlack = 0.002;

// One read of the file: a demuxer over its own reader.
struct Input {
  movie::MemoryReader reader;
  IoPtr io;
  FormatInputPtr format;

  explicit Input(const std::vector<std::uint8_t>& data) : reader(data.data(), data.size()) {}

  bool Open(std::string& error) {
    const AVInputFormat* matroska = Ff().av_find_input_format("matroska");
    if (!matroska) {
      error = "this FFmpeg build has no Matroska reader";
      return false;
    }
    io = reader.MakeContext();
    AVFormatContext* fc = Ff().avformat_alloc_context();
    if (!io || !fc) {
      Ff().avformat_free_context(fc);
      error = "out of memory";
      return false;
    }
    fc->pb = io.get();
    fc->flags |= AVFMT_FLAG_CUSTOM_IO;
    // Only our own container is read; other formats are not probed at all.
    int r = Ff().avformat_open_input(&fc, nullptr, matroska, nullptr);
    if (r < 0) {  // fc is freed by the failed open
      error = WithErrorText("not a movie file", r);
      return false;
    }
    format.reset(fc);
    return true;
  }
};

double Seconds(std::int64_t ts, AVRational tb) { return static_cast<double>(ts) * av_q2d(tb); }

int WorkerThreads(int width, int height) {
  const long pixels = static_cast<long>(width) * height;
  if (pixels <= kThreadedPixels) return 1;
  const long byMemory = kThreadPixels / pixels;
  return static_cast<int>(std::clamp<long>(std::min<long>(Ff().av_cpu_count(), byMemory), 1, kMaxThreads));
}

// The texture's own pixels as an FFmpeg buffer that frees nothing, so the
// converter writes straight into them (its frame API takes counted buffers).
void NoFree(void* /*opaque*/, std::uint8_t* /*data*/) {}

}  // namespace

// The converter to the size a picture is drawn at, shared by the decoder
// and the fill its target keeps: it holds FFmpeg open while either lives
// (its converter is freed first, then the hold).
struct SharedScaler {
  FfmpegUse use;
  ScalerPtr scaler;
};

struct MovieDecoder::State {
  FfmpegUse use;  // first: everything below is freed while FFmpeg is still open
  std::shared_ptr<const std::vector<std::uint8_t>> data;
  std::unique_ptr<Input> input;  // the playback read
  CodecPtr video;
  int videoIndex = -1;
  AVRational videoBase{1, 1};
  double origin = 0;     // time of the first picture, in stream seconds
  double length = 0;     // first picture to the end of the last
  double frameStep = 0;  // for pictures without a timestamp
  // How much earlier than the clock a picture's stored time may be and still
  // count as due: the file keeps times rounded to its time base (Matroska:
  // whole milliseconds), so a picture due exactly at a frame may be stored
  // up to half a unit after it.
  double timeSlack = kTimeSlack;
  int threads = 1;
  int width = 0, height = 0;
  PacketPtr packet;
  FramePtr shown;
  FramePtr next;
  bool nextReady = false;
  double nextTime = 0;
  double shownTime = -1;
  bool shownAny = false;  // a picture has reached the target
  bool flushed = false;
  bool ended = false;
  ScalerPtr scaler;
  int scalerWidth = 0, scalerHeight = 0, scalerFormat = -1;  // what `scaler` converts from
  FramePtr canvas;  // the target's pixels as a frame, during one conversion
  std::shared_ptr<SharedScaler> scaledScaler;  // to the size the picture is drawn at
  std::shared_ptr<Texture> scaled;   // the picture at that size
  std::shared_ptr<PcmBuffer> audio;

  // ---------------------------------------------------------------- the whole-file check

  struct Scan {
    CodecPtr audio;
    int audioIndex = -1;
    ResamplerPtr resampler;
    FramePtr frame;
    AVChannelLayout inLayout{};
    int inRate = 0;
    int inFormat = -1;
    std::vector<float> samples;
    std::size_t written = 0;  // sample frames in `samples`
    bool haveStart = false;
    double audioStart = 0;  // stream seconds of the first decoded audio
    bool capped = false;

    ~Scan() { Ff().av_channel_layout_uninit(&inLayout); }
  };

  bool OpenAudioDecoder(AVFormatContext* fc, Scan& scan, std::string& error) {
    const AVStream* st = fc->streams[scan.audioIndex];
    const AVCodec* codec = Ff().avcodec_find_decoder(st->codecpar->codec_id);
    if (!codec) {
      Log::Warning(Format("Movie: no decoder for the audio codec {0}; playing without sound",
                          Ff().avcodec_get_name(st->codecpar->codec_id)));
      scan.audioIndex = -1;
      return true;
    }
    scan.audio.reset(Ff().avcodec_alloc_context3(codec));
    scan.frame.reset(Ff().av_frame_alloc());
    if (!scan.audio || !scan.frame) {
      error = "out of memory";
      return false;
    }
    int r = Ff().avcodec_parameters_to_context(scan.audio.get(), st->codecpar);
    if (r >= 0) {
      scan.audio->pkt_timebase = st->time_base;
      scan.audio->err_recognition |= AV_EF_EXPLODE;
      scan.audio->thread_count = 1;
      r = Ff().avcodec_open2(scan.audio.get(), codec, nullptr);
    }
    if (r < 0) {
      error = WithErrorText("cannot open the audio decoder", r);
      return false;
    }
    return true;
  }

  // Converts one decoded audio frame (null: the resampler's tail) onto the end of the buffer.
  bool AppendAudio(Scan& scan, const AVFrame* frame, AVRational tb, std::string& error) {
    if (scan.capped) return true;
    if (frame) {
      if (!scan.resampler) {
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        SwrContext* swr = nullptr;
        int r = Ff().swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_FLT, kAudioSampleRate,
                                    const_cast<AVChannelLayout*>(&frame->ch_layout),
                                    static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
        if (r >= 0) r = Ff().swr_init(swr);
        scan.resampler.reset(swr);
        if (r < 0) {
          error = WithErrorText("cannot convert the movie's audio", r);
          return false;
        }
        if (Ff().av_channel_layout_copy(&scan.inLayout, &frame->ch_layout) < 0) {
          error = "out of memory";
          return false;
        }
        scan.inRate = frame->sample_rate;
        scan.inFormat = frame->format;
        if (frame->best_effort_timestamp != AV_NOPTS_VALUE) {
          scan.haveStart = true;
          scan.audioStart = Seconds(frame->best_effort_timestamp, tb);
        }
      } else if (frame->sample_rate != scan.inRate || frame->format != scan.inFormat ||
                 Ff().av_channel_layout_compare(&frame->ch_layout, &scan.inLayout) != 0) {
        error = "the movie's audio changes its format midway";
        return false;
      }
    } else if (!scan.resampler) {
      return true;
    }
    const int room = Ff().swr_get_out_samples(scan.resampler.get(), frame ? frame->nb_samples : 0);
    if (room < 0) {
      error = WithErrorText("cannot convert the movie's audio", room);
      return false;
    }
    if (room == 0) return true;
    const std::size_t need = (scan.written + static_cast<std::size_t>(room)) * kAudioChannels;
    if (need > scan.samples.size()) scan.samples.resize(std::max(need, scan.samples.size() * 3 / 2));
    auto* out = reinterpret_cast<std::uint8_t*>(scan.samples.data() + scan.written * kAudioChannels);
    const int got = Ff().swr_convert(scan.resampler.get(), &out, room,
                                frame ? const_cast<const std::uint8_t**>(frame->extended_data) : nullptr,
                                frame ? frame->nb_samples : 0);
    if (got < 0) {
      error = WithErrorText("cannot convert the movie's audio", got);
      return false;
    }
    scan.written += static_cast<std::size_t>(got);
    const auto cap = static_cast<std::size_t>(kMaxAudioSeconds * kAudioSampleRate);
    if (scan.written > cap) {
      scan.written = cap;
      scan.capped = true;
      Log::Warning(Format("Movie: audio longer than {0} s is cut there", kMaxAudioSeconds));
    }
    return true;
  }

  // Sends one audio packet (null: end of stream) and converts what comes out.
  bool DecodeAudio(AVFormatContext* fc, Scan& scan, const AVPacket* pkt, std::string& error) {
    int r = Ff().avcodec_send_packet(scan.audio.get(), pkt);
    if (r < 0 && r != AVERROR_EOF) {
      error = WithErrorText("the audio does not decode", r);
      return false;
    }
    const AVRational tb = fc->streams[scan.audioIndex]->time_base;
    for (;;) {
      r = Ff().avcodec_receive_frame(scan.audio.get(), scan.frame.get());
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) break;
      if (r < 0) {
        error = WithErrorText("the audio does not decode", r);
        return false;
      }
      const bool ok = AppendAudio(scan, scan.frame.get(), tb, error);
      Ff().av_frame_unref(scan.frame.get());
      if (!ok) return false;
    }
    return true;
  }

  // Reads every packet once: the file must be whole, and the audio is decoded
  // here so playback only has pictures left to do.
  bool CheckWhole(bool decodeAudio, std::string& error) {
    Input scanInput(*data);
    if (!scanInput.Open(error)) return false;
    AVFormatContext* fc = scanInput.format.get();
    int r = Ff().avformat_find_stream_info(fc, nullptr);
    if (r < 0) {
      error = WithErrorText("the movie's tracks cannot be read", r);
      return false;
    }
    videoIndex = Ff().av_find_best_stream(fc, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (videoIndex < 0) {
      error = "the file has no video track";
      return false;
    }
    const AVStream* vs = fc->streams[videoIndex];
    width = vs->codecpar->width;
    height = vs->codecpar->height;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
      error = Format("picture size {0}x{1} is outside 1..{2}", width, height, kMaxSide);
      return false;
    }
    videoBase = vs->time_base;
    AVRational rate = vs->avg_frame_rate.num > 0 ? vs->avg_frame_rate : vs->r_frame_rate;
    frameStep = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 0;
    // Half the time base's unit, but never so much that a picture would show
    // visibly early when the time base is as coarse as the pictures.
    double rounding = videoBase.num > 0 && videoBase.den > 0 ? av_q2d(videoBase) / 2 : 0;
    if (frameStep > 0) rounding = std::min(rounding, frameStep / 4);
    timeSlack = std::max(kTimeSlack, rounding + kTimeSlack);
    threads = WorkerThreads(width, height);

    Scan scan;
    if (decodeAudio) {
      scan.audioIndex = Ff().av_find_best_stream(fc, AVMEDIA_TYPE_AUDIO, -1, videoIndex, nullptr, 0);
      // No room is set aside from the length the header states: a damaged
      // header must not make us allocate; the buffer grows with what decodes.
      if (scan.audioIndex >= 0 && !OpenAudioDecoder(fc, scan, error)) return false;
    }

    PacketPtr pkt(Ff().av_packet_alloc());
    if (!pkt) {
      error = "out of memory";
      return false;
    }
    double firstAny = std::numeric_limits<double>::infinity();
    double lastAny = -std::numeric_limits<double>::infinity();
    double firstVideo = std::numeric_limits<double>::infinity();
    double lastVideo = -std::numeric_limits<double>::infinity();
    std::int64_t pictures = 0;
    for (;;) {
      r = Ff().av_read_frame(fc, pkt.get());
      if (r == AVERROR_EOF) break;
      if (r < 0) {
        error = WithErrorText("the movie data is damaged", r);
        return false;
      }
      if (pkt->flags & AV_PKT_FLAG_CORRUPT) {
        Ff().av_packet_unref(pkt.get());
        error = "the movie data is damaged (a cut packet)";
        return false;
      }
      const AVStream* st = fc->streams[pkt->stream_index];
      const std::int64_t ts = pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts;
      if (ts != AV_NOPTS_VALUE) {
        const double start = Seconds(ts, st->time_base);
        double end = start + Seconds(std::max<std::int64_t>(pkt->duration, 0), st->time_base);
        if (pkt->stream_index == videoIndex) {
          if (pkt->duration <= 0) end = start + frameStep;
          firstVideo = std::min(firstVideo, start);
          lastVideo = std::max(lastVideo, end);
        }
        firstAny = std::min(firstAny, start);
        lastAny = std::max(lastAny, end);
      }
      if (pkt->stream_index == videoIndex) ++pictures;
      bool ok = true;
      if (pkt->stream_index == scan.audioIndex && scan.audio) ok = DecodeAudio(fc, scan, pkt.get(), error);
      Ff().av_packet_unref(pkt.get());
      if (!ok) return false;
    }
    if (pictures == 0 || !std::isfinite(firstVideo)) {
      error = "the video track has no pictures";
      return false;
    }
    // A cut file still parses up to where it ends: its streams fall short of
    // the length its header states.
    if (fc->duration > 0 && fc->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE) {
      const double stated = static_cast<double>(fc->duration) / AV_TIME_BASE;
      const double seen = lastAny - firstAny;
      if (seen + kLengthSlack < stated) {
        error = Format("the movie data ends early ({0:F3} s of {1:F3} s)", seen, stated);
        return false;
      }
    }
    origin = firstVideo;
    length = lastVideo - firstVideo;
    if (!(length > 0)) {
      error = "the video track has no length";
      return false;
    }

    if (scan.audio) {
      if (!DecodeAudio(fc, scan, nullptr, error)) return false;
      if (!AppendAudio(scan, nullptr, AVRational{1, 1}, error)) return false;
      FinishAudio(scan);
    }
    return true;
  }

  // Lines the audio up with the first picture: encoder padding before it is
  // dropped, a late start is filled with silence.
  void FinishAudio(Scan& scan) {
    if (scan.written == 0) return;
    auto pcm = std::make_shared<PcmBuffer>();
    pcm->samples = std::move(scan.samples);
    pcm->samples.resize(scan.written * kAudioChannels);
    const double offset = scan.haveStart ? scan.audioStart - origin : 0;
    // The silence before a late start is bounded like the sound itself: a
    // damaged start time must not ask for terabytes of it. Sound that would
    // start only after the last picture is never heard, so there is none.
    const double most = std::min(length, kMaxAudioSeconds);
    if (!(std::fabs(offset) < 1e9)) return;
    if (offset >= most) {
      Log::Warning(Format("Movie: the sound starts {0:F3} s after the first picture, past the movie's end; the movie "
                          "plays without it",
                          offset));
      return;
    }
    const auto shift = static_cast<std::ptrdiff_t>(std::llround(std::fabs(offset) * kAudioSampleRate));
    if (offset < 0) {
      const std::ptrdiff_t drop = std::min<std::ptrdiff_t>(shift, static_cast<std::ptrdiff_t>(scan.written));
      pcm->samples.erase(pcm->samples.begin(), pcm->samples.begin() + drop * kAudioChannels);
    } else if (shift > 0) {
      // Silence and sound together stay within the longest track kept.
      const auto cap = static_cast<std::size_t>(kMaxAudioSeconds * kAudioSampleRate);
      const std::size_t keep = std::min(scan.written, cap - std::min(cap, static_cast<std::size_t>(shift)));
      pcm->samples.resize(keep * kAudioChannels);
      pcm->samples.insert(pcm->samples.begin(), static_cast<std::size_t>(shift) * kAudioChannels, 0.0f);
    }
    pcm->samples.shrink_to_fit();  // the buffer grew in steps; it lives as long as the playback
    pcm->frames = pcm->samples.size() / kAudioChannels;
    if (pcm->frames > 0) audio = std::move(pcm);
  }

  // ---------------------------------------------------------------- playback

  bool OpenPlayback(std::string& error) {
    input = std::make_unique<Input>(*data);
    if (!input->Open(error)) return false;
    AVFormatContext* fc = input->format.get();
    if (videoIndex >= static_cast<int>(fc->nb_streams)) {
      error = "the movie's tracks changed between reads";
      return false;
    }
    for (unsigned i = 0; i < fc->nb_streams; ++i)
      if (static_cast<int>(i) != videoIndex) fc->streams[i]->discard = AVDISCARD_ALL;
    const AVStream* st = fc->streams[videoIndex];
    const AVCodec* codec = Ff().avcodec_find_decoder(st->codecpar->codec_id);
    if (!codec) {
      error = Format("no decoder for the video codec {0}", Ff().avcodec_get_name(st->codecpar->codec_id));
      return false;
    }
    video.reset(Ff().avcodec_alloc_context3(codec));
    packet.reset(Ff().av_packet_alloc());
    shown.reset(Ff().av_frame_alloc());
    next.reset(Ff().av_frame_alloc());
    canvas.reset(Ff().av_frame_alloc());
    if (!video || !packet || !shown || !next || !canvas) {
      error = "out of memory";
      return false;
    }
    int r = Ff().avcodec_parameters_to_context(video.get(), st->codecpar);
    if (r >= 0) {
      video->pkt_timebase = st->time_base;
      // Frame threading (or slices, where the codec has only those) gives
      // the same pictures in the same order as one thread: which picture is
      // shown at a frame depends on the timestamps alone.
      video->thread_count = threads;
      video->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
      // A damaged picture is an error, not something to paper over: the
      // decoder marks every picture it had to conceal, and DecodeNext fails
      // on those. (Not AV_EF_EXPLODE: with frame threads this FFmpeg aborts
      // the process on a picture that fails after being handed out.)
      r = Ff().avcodec_open2(video.get(), codec, nullptr);
    }
    if (r < 0) {
      error = WithErrorText("cannot open the video decoder", r);
      return false;
    }
    return true;
  }

  enum class Next { Picture, End, Fault };

  Next DecodeNext(AVFrame* frame, std::string& error) {
    for (;;) {
      int r = Ff().avcodec_receive_frame(video.get(), frame);
      if (r == 0) {
        if ((frame->flags & AV_FRAME_FLAG_CORRUPT) || frame->decode_error_flags) {
          error = "a picture is damaged";
          return Next::Fault;
        }
        return Next::Picture;
      }
      if (r == AVERROR_EOF) return Next::End;
      if (r != AVERROR(EAGAIN)) {
        error = WithErrorText("the video does not decode", r);
        return Next::Fault;
      }
      if (flushed) return Next::End;  // nothing more will come
      r = Ff().av_read_frame(input->format.get(), packet.get());
      if (r == AVERROR_EOF) {
        Ff().avcodec_send_packet(video.get(), nullptr);
        flushed = true;
        continue;
      }
      if (r < 0) {
        error = WithErrorText("the movie data is damaged", r);
        return Next::Fault;
      }
      if (packet->stream_index != videoIndex) {
        Ff().av_packet_unref(packet.get());
        continue;
      }
      const bool cut = (packet->flags & AV_PKT_FLAG_CORRUPT) != 0;
      r = cut ? 0 : Ff().avcodec_send_packet(video.get(), packet.get());
      Ff().av_packet_unref(packet.get());
      if (cut) {
        error = "the movie data is damaged (a cut packet)";
        return Next::Fault;
      }
      if (r < 0) {
        error = WithErrorText("the video does not decode", r);
        return Next::Fault;
      }
    }
  }

  double PictureTime(const AVFrame* frame) const {
    if (frame->best_effort_timestamp == AV_NOPTS_VALUE) return shownTime < 0 ? 0 : shownTime + frameStep;
    return Seconds(frame->best_effort_timestamp, videoBase) - origin;
  }

  // A converter from the decoded pictures' format and size to RGBA at the
  // movie's size, in slices on several threads for large pictures.
  bool MakeScaler(const AVFrame* frame) {
    if (scaler && scalerWidth == frame->width && scalerHeight == frame->height && scalerFormat == frame->format)
      return true;
    scaler.reset(Ff().sws_alloc_context());
    if (!scaler) return false;
    SwsContext* c = scaler.get();
    const bool set = Ff().av_opt_set_int(c, "srcw", frame->width, 0) >= 0 &&
                     Ff().av_opt_set_int(c, "srch", frame->height, 0) >= 0 &&
                     Ff().av_opt_set_int(c, "src_format", frame->format, 0) >= 0 &&
                     Ff().av_opt_set_int(c, "dstw", width, 0) >= 0 && Ff().av_opt_set_int(c, "dsth", height, 0) >= 0 &&
                     Ff().av_opt_set_int(c, "dst_format", AV_PIX_FMT_RGBA, 0) >= 0 &&
                     Ff().av_opt_set_int(c, "sws_flags", SWS_BILINEAR, 0) >= 0 &&
                     Ff().av_opt_set_int(c, "threads", threads, 0) >= 0;
    if (!set || Ff().sws_init_context(c, nullptr, nullptr) < 0) {
      scaler.reset();
      return false;
    }
    scalerWidth = frame->width;
    scalerHeight = frame->height;
    scalerFormat = frame->format;
    return true;
  }

  // Converts the picture's colours straight into the target's pixels.
  bool Convert(const AVFrame* frame, Texture& target, std::string& error) {
    if (target.Width() != width || target.Height() != height) target.Resize(width, height);
    const auto fault = [&](std::string_view what) {
      error = Format("{0} from {1} at {2}x{3}", what, Ff().av_get_pix_fmt_name(static_cast<AVPixelFormat>(frame->format)),
                     frame->width, frame->height);
      return false;
    };
    if (!MakeScaler(frame)) return fault("no colour converter");
    auto& px = target.MutablePixels();
    if (px.size() < static_cast<std::size_t>(width) * height * 4) return fault("no room for the picture");
    AVFrame* dst = canvas.get();
    dst->buf[0] = Ff().av_buffer_create(px.data(), px.size(), &NoFree, nullptr, 0);
    if (!dst->buf[0]) {
      error = "out of memory";
      return false;
    }
    dst->data[0] = px.data();
    dst->linesize[0] = width * 4;
    dst->width = width;
    dst->height = height;
    dst->format = AV_PIX_FMT_RGBA;
    const int r = Ff().sws_scale_frame(scaler.get(), dst, frame);
    Ff().av_frame_unref(dst);  // drops the wrapper only: the pixels stay the texture's
    if (r < 0) {
      error = WithErrorText("the picture's colours do not convert", r);
      return false;
    }
    target.MarkOpaque();  // YUV has no alpha: swscale writes 255
    return ScaleToShownSize(target, error);
  }

  // The picture again at the size it is drawn at (the screen, for a full-
  // screen movie), so drawing it is a plain copy instead of a bilinear scale.
  // The copy is made from the converted picture (its own colours, only the
  // scaling is new), with swscale, once per decoded picture, and only when
  // the painter composes a frame that shows it: a frame nobody reads scales
  // nothing.
  bool ScaleToShownSize(Texture& target, std::string& /*error*/) {
    const int sw = target.ShownWidth(), sh = target.ShownHeight();
    if (sw <= 0 || sh <= 0 || sw > kMaxSide || sh > kMaxSide || (sw == width && sh == height)) {
      target.SetScaledCopy(nullptr);
      return true;
    }
    if (!scaled) scaled = std::make_shared<Texture>();
    if (scaled->Width() != sw || scaled->Height() != sh) scaled->Resize(sw, sh);
    scaled->SetName(target.Name());
    if (!scaledScaler) scaledScaler = std::make_shared<SharedScaler>();
    target.SetScaledCopy(scaled, [shared = scaledScaler](const Texture& from, Texture& copy) {
      const int w = from.Width(), h = from.Height(), cw = copy.Width(), ch = copy.Height();
      ScalerPtr* scaler = &shared->scaler;
      scaler->reset(Ff().sws_getCachedContext(scaler->release(), w, h, AV_PIX_FMT_RGBA, cw, ch, AV_PIX_FMT_RGBA, SWS_BILINEAR,
                                         nullptr, nullptr, nullptr));
      if (!*scaler || from.Pixels().size() < static_cast<std::size_t>(w) * h * 4) {
        Log::Warning(Format("Movie: no scaler from {0}x{1} to {2}x{3}", w, h, cw, ch));
        return;
      }
      const std::uint8_t* src[4] = {from.Pixels().data(), nullptr, nullptr, nullptr};
      const int srcStride[4] = {w * 4, 0, 0, 0};
      std::uint8_t* dst[4] = {copy.MutablePixels().data(), nullptr, nullptr, nullptr};
      const int dstStride[4] = {cw * 4, 0, 0, 0};
      Ff().sws_scale(scaler->get(), src, srcStride, 0, h, dst, dstStride);
      copy.MarkOpaque();
    });
    return true;
  }
};

MovieDecoder::MovieDecoder() = default;
MovieDecoder::~MovieDecoder() = default;

bool MovieDecoder::Open(std::shared_ptr<const std::vector<std::uint8_t>> data, bool decodeAudio,
                        std::string& error) {
  state_.reset();
  if (!data || data->empty()) {
    error = "no movie data";
    return false;
  }
  auto s = std::make_unique<State>();
  if (!s->use.Ok()) {
    error = s->use.Error();
    return false;
  }
  s->data = std::move(data);
  if (!s->CheckWhole(decodeAudio, error) || !s->OpenPlayback(error)) return false;
  state_ = std::move(s);
  return true;
}

void MovieDecoder::Close() { state_.reset(); }
bool MovieDecoder::IsOpen() const { return state_ != nullptr; }
int MovieDecoder::Width() const { return state_ ? state_->width : 0; }
int MovieDecoder::Height() const { return state_ ? state_->height : 0; }
double MovieDecoder::Length() const { return state_ ? state_->length : 0; }
std::shared_ptr<const PcmBuffer> MovieDecoder::Audio() const { return state_ ? state_->audio : nullptr; }

bool MovieDecoder::ShowAt(double seconds, Texture& target, std::string& error) {
  if (!state_) {
    error = "no movie is open";
    return false;
  }
  State& s = *state_;
  bool changed = false;
  while (!s.ended) {
    if (!s.nextReady) {
      const State::Next got = s.DecodeNext(s.next.get(), error);
      if (got == State::Next::Fault) return false;
      if (got == State::Next::End) {
        s.ended = true;
        break;
      }
      s.nextReady = true;
      s.nextTime = s.PictureTime(s.next.get());
    }
    if (s.nextTime > seconds + s.timeSlack) break;
    std::swap(s.shown, s.next);
    Ff().av_frame_unref(s.next.get());
    s.shownTime = s.nextTime;
    s.nextReady = false;
    s.shownAny = true;
    changed = true;
  }
  // Pictures the decoder drops without a word (no reference to decode them
  // from) would leave the movie playing blank to its end.
  if (s.ended && !s.shownAny) {
    error = "no picture of the video decodes";
    return false;
  }
  return !changed || s.Convert(s.shown.get(), target, error);
}

}  // namespace engine
