#include "engine/movie/MovieEncoder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/movie/FfmpegSupport.h"

namespace engine {
namespace {

using namespace movie;

bool Fail(std::string_view what) {
  Log::Error(Format("Movie encoder: {0}", what));
  return false;
}

bool IsEvenIn(int v, int lo, int hi) { return v >= lo && v <= hi && v % 2 == 0; }

template <typename T>
bool ListHas(const T* list, T value, T end) {
  if (!list) return true;  // the codec takes any
  for (; *list != end; ++list)
    if (*list == value) return true;
  return false;
}

}  // namespace

struct MovieEncoder::State {
  FfmpegUse use;  // first: everything below is freed while FFmpeg is still open
  MovieEncoderSettings settings;
  movie::MemoryWriter writer;
  IoPtr io;
  FormatOutputPtr output;
  CodecPtr video;
  CodecPtr audio;
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  ScalerPtr scaler;
  FramePtr picture;
  FramePtr sound;
  PacketPtr packet;
  std::vector<float> pendingAudio;  // interleaved samples short of one codec frame
  std::int64_t framesWritten = 0;
  std::int64_t audioFramesWritten = 0;  // sample frames handed to the codec

  // Hands `frame` (null: flush) to `codec` and writes every packet it gives.
  bool Encode(AVCodecContext* codec, AVStream* stream, const AVFrame* frame, std::int64_t defaultDuration) {
    int r = Ff().avcodec_send_frame(codec, frame);
    if (r < 0) return Fail(WithErrorText("encoding failed", r));
    for (;;) {
      r = Ff().avcodec_receive_packet(codec, packet.get());
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return Fail(WithErrorText("encoding failed", r));
      // Durations let the player tell where each stream ends.
      if (packet->duration <= 0) packet->duration = defaultDuration;
      Ff().av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      r = Ff().av_interleaved_write_frame(output.get(), packet.get());
      if (r < 0) return Fail(WithErrorText("writing the movie failed", r));
    }
  }

  bool EncodeAudioFrame(const float* samples, int count) {
    const int channels = settings.audioChannels;
    int r = Ff().av_frame_make_writable(sound.get());
    if (r < 0) return Fail(WithErrorText("no audio buffer", r));
    auto* dst = reinterpret_cast<std::int16_t*>(sound->data[0]);
    const int total = audio->frame_size * channels;
    for (int i = 0; i < total; ++i) {
      const float s = i < count * channels ? samples[i] : 0.0f;
      const float clamped = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
      dst[i] = static_cast<std::int16_t>(std::lrint(clamped * 32767.0f));
    }
    sound->nb_samples = audio->frame_size;
    sound->pts = audioFramesWritten;
    audioFramesWritten += audio->frame_size;
    return Encode(audio.get(), audioStream, sound.get(), audio->frame_size);
  }

  bool OpenVideo() {
    const AVCodec* codec = Ff().avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!codec) return Fail("this FFmpeg build has no MPEG-4 video encoder");
    video.reset(Ff().avcodec_alloc_context3(codec));
    if (!video) return Fail("out of memory");
    video->width = settings.width;
    video->height = settings.height;
    video->time_base = AVRational{1, settings.framesPerSecond};
    video->framerate = AVRational{settings.framesPerSecond, 1};
    video->pix_fmt = AV_PIX_FMT_YUV420P;
    video->gop_size = settings.framesPerSecond;  // a key frame every second
    video->max_b_frames = 0;                     // decode order is display order
    video->thread_count = 1;
    video->flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_BITEXACT;
    video->global_quality = FF_QP2LAMBDA * settings.videoQuality;
    if (output->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int r = Ff().avcodec_open2(video.get(), codec, nullptr);
    if (r < 0) return Fail(WithErrorText("cannot open the video encoder", r));
    videoStream = Ff().avformat_new_stream(output.get(), nullptr);
    if (!videoStream) return Fail("out of memory");
    videoStream->time_base = video->time_base;
    videoStream->avg_frame_rate = video->framerate;
    r = Ff().avcodec_parameters_from_context(videoStream->codecpar, video.get());
    if (r < 0) return Fail(WithErrorText("video parameters", r));

    picture.reset(Ff().av_frame_alloc());
    if (!picture) return Fail("out of memory");
    picture->format = video->pix_fmt;
    picture->width = video->width;
    picture->height = video->height;
    r = Ff().av_frame_get_buffer(picture.get(), 0);
    if (r < 0) return Fail(WithErrorText("no picture buffer", r));
    scaler.reset(Ff().sws_getContext(settings.width, settings.height, AV_PIX_FMT_RGBA, settings.width, settings.height,
                                AV_PIX_FMT_YUV420P, SWS_BILINEAR | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr, nullptr,
                                nullptr));
    if (!scaler) return Fail("no colour converter for RGBA to YUV 4:2:0");
    return true;
  }

  bool OpenAudio() {
    const AVCodec* codec = Ff().avcodec_find_encoder(AV_CODEC_ID_MP2);
    if (!codec) return Fail("this FFmpeg build has no MPEG audio layer II encoder");
    if (!ListHas(codec->sample_fmts, AV_SAMPLE_FMT_S16, AV_SAMPLE_FMT_NONE))
      return Fail("the audio encoder does not take 16-bit samples");
    if (!ListHas(codec->supported_samplerates, settings.audioRate, 0))
      return Fail(Format("the audio encoder does not take {0} Hz", settings.audioRate));
    audio.reset(Ff().avcodec_alloc_context3(codec));
    if (!audio) return Fail("out of memory");
    audio->sample_fmt = AV_SAMPLE_FMT_S16;
    audio->sample_rate = settings.audioRate;
    Ff().av_channel_layout_default(&audio->ch_layout, settings.audioChannels);
    audio->bit_rate = settings.audioBitRate;
    audio->time_base = AVRational{1, settings.audioRate};
    audio->flags |= AV_CODEC_FLAG_BITEXACT;
    if (output->oformat->flags & AVFMT_GLOBALHEADER) audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int r = Ff().avcodec_open2(audio.get(), codec, nullptr);
    if (r < 0) return Fail(WithErrorText("cannot open the audio encoder", r));
    if (audio->frame_size <= 0) return Fail("the audio encoder has no fixed frame size");
    audioStream = Ff().avformat_new_stream(output.get(), nullptr);
    if (!audioStream) return Fail("out of memory");
    audioStream->time_base = audio->time_base;
    r = Ff().avcodec_parameters_from_context(audioStream->codecpar, audio.get());
    if (r < 0) return Fail(WithErrorText("audio parameters", r));

    sound.reset(Ff().av_frame_alloc());
    if (!sound) return Fail("out of memory");
    sound->format = audio->sample_fmt;
    sound->sample_rate = audio->sample_rate;
    sound->nb_samples = audio->frame_size;
    r = Ff().av_channel_layout_copy(&sound->ch_layout, &audio->ch_layout);
    if (r < 0) return Fail("out of memory");
    r = Ff().av_frame_get_buffer(sound.get(), 0);
    if (r < 0) return Fail(WithErrorText("no audio buffer", r));
    pendingAudio.reserve(static_cast<std::size_t>(audio->frame_size * settings.audioChannels));
    return true;
  }
};

MovieEncoder::MovieEncoder() = default;
MovieEncoder::~MovieEncoder() = default;

bool MovieEncoder::IsOpen() const { return state_ != nullptr; }
int MovieEncoder::FrameCount() const { return state_ ? static_cast<int>(state_->framesWritten) : 0; }

bool MovieEncoder::Open(const MovieEncoderSettings& settings) {
  state_.reset();
  auto s = std::make_unique<State>();
  if (!s->use.Ok()) return Fail(s->use.Error());
  if (!IsEvenIn(settings.width, 16, 4096) || !IsEvenIn(settings.height, 16, 4096))
    return Fail(Format("picture size {0}x{1} must be even and within 16..4096", settings.width, settings.height));
  if (settings.framesPerSecond < 1 || settings.framesPerSecond > 120)
    return Fail(Format("{0} frames a second is outside 1..120", settings.framesPerSecond));
  if (settings.videoQuality < 1 || settings.videoQuality > 31)
    return Fail(Format("video quality {0} is outside 1..31", settings.videoQuality));
  if (settings.audioRate != 0) {
    if (settings.audioRate != 32000 && settings.audioRate != 44100 && settings.audioRate != 48000)
      return Fail(Format("audio rate {0} is not 32000, 44100 or 48000", settings.audioRate));
    if (settings.audioChannels < 1 || settings.audioChannels > 2)
      return Fail(Format("{0} audio channels (1 or 2 expected)", settings.audioChannels));
    if (settings.audioBitRate < 32000 || settings.audioBitRate > 384000)
      return Fail(Format("audio bit rate {0} is outside 32000..384000", settings.audioBitRate));
  }

  s->settings = settings;
  AVFormatContext* oc = nullptr;
  int r = Ff().avformat_alloc_output_context2(&oc, nullptr, "matroska", nullptr);
  if (r < 0 || !oc) return Fail(WithErrorText("this FFmpeg build has no Matroska writer", r));
  s->output.reset(oc);
  oc->flags |= AVFMT_FLAG_BITEXACT;
  s->packet.reset(Ff().av_packet_alloc());
  if (!s->packet) return Fail("out of memory");
  if (!s->OpenVideo()) return false;
  if (settings.audioRate != 0 && !s->OpenAudio()) return false;
  s->io = s->writer.MakeContext();
  if (!s->io) return Fail("out of memory");
  oc->pb = s->io.get();
  r = Ff().avformat_write_header(oc, nullptr);
  if (r < 0) return Fail(WithErrorText("cannot start the Matroska file", r));
  state_ = std::move(s);
  return true;
}

bool MovieEncoder::AddFrame(std::span<const std::uint8_t> rgba) {
  if (!state_) return Fail("AddFrame without Open");
  State& s = *state_;
  const std::size_t expected = static_cast<std::size_t>(s.settings.width) * s.settings.height * 4;
  if (rgba.size() != expected)
    return Fail(Format("a frame of {0} bytes where {1}x{2} RGBA takes {3}", rgba.size(), s.settings.width,
                       s.settings.height, expected));
  int r = Ff().av_frame_make_writable(s.picture.get());
  if (r < 0) return Fail(WithErrorText("no picture buffer", r));
  const std::uint8_t* src[4] = {rgba.data(), nullptr, nullptr, nullptr};
  const int srcStride[4] = {s.settings.width * 4, 0, 0, 0};
  Ff().sws_scale(s.scaler.get(), src, srcStride, 0, s.settings.height, s.picture->data, s.picture->linesize);
  s.picture->pts = s.framesWritten;
  if (!s.Encode(s.video.get(), s.videoStream, s.picture.get(), 1)) {
    state_.reset();
    return false;
  }
  ++s.framesWritten;
  return true;
}

bool MovieEncoder::AddAudio(std::span<const float> samples) {
  if (!state_) return Fail("AddAudio without Open");
  State& s = *state_;
  if (!s.audio) return Fail("AddAudio on a movie without an audio track");
  const auto channels = static_cast<std::size_t>(s.settings.audioChannels);
  if (samples.size() % channels != 0)
    return Fail(Format("{0} samples do not make whole frames of {1} channels", samples.size(), channels));
  const std::size_t frameSamples = static_cast<std::size_t>(s.audio->frame_size) * channels;
  while (!samples.empty()) {
    if (s.pendingAudio.empty() && samples.size() >= frameSamples) {
      if (!s.EncodeAudioFrame(samples.data(), s.audio->frame_size)) {
        state_.reset();
        return false;
      }
      samples = samples.subspan(frameSamples);
      continue;
    }
    const std::size_t take = std::min(frameSamples - s.pendingAudio.size(), samples.size());
    s.pendingAudio.insert(s.pendingAudio.end(), samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(take));
    samples = samples.subspan(take);
    if (s.pendingAudio.size() == frameSamples) {
      if (!s.EncodeAudioFrame(s.pendingAudio.data(), s.audio->frame_size)) {
        state_.reset();
        return false;
      }
      s.pendingAudio.clear();
    }
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> MovieEncoder::Finish() {
  if (!state_) {
    Fail("Finish without Open");
    return std::nullopt;
  }
  std::unique_ptr<State> s = std::move(state_);
  if (s->framesWritten == 0) {
    Fail("a movie needs at least one frame");
    return std::nullopt;
  }
  if (s->audio) {
    // The codec takes whole frames only: the last one is padded with silence.
    if (!s->pendingAudio.empty()) {
      const int count = static_cast<int>(s->pendingAudio.size() / static_cast<std::size_t>(s->settings.audioChannels));
      if (!s->EncodeAudioFrame(s->pendingAudio.data(), count)) return std::nullopt;
    }
    if (!s->Encode(s->audio.get(), s->audioStream, nullptr, s->audio->frame_size)) return std::nullopt;
  }
  if (!s->Encode(s->video.get(), s->videoStream, nullptr, 1)) return std::nullopt;
  int r = Ff().av_write_trailer(s->output.get());
  if (r < 0) {
    Fail(WithErrorText("cannot finish the Matroska file", r));
    return std::nullopt;
  }
  Ff().avio_flush(s->io.get());
  return s->writer.Take();
}

}  // namespace engine
