#include "engine/movie/MovieDecoder.h"

#include <vorbis/codec.h>
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <string_view>
#include <thread>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/movie/MovieColour.h"
#include "engine/movie/MovieFile.h"

namespace engine {
namespace {

using namespace movie;

// Timestamps are compared with at least this much slack, so a picture due at
// 0.1 s is shown at a clock that summed three float steps of 1/30 s.
constexpr double kTimeSlack = 1e-6;
// Decoding and colour conversion run on up to this many threads.
constexpr int kMaxThreads = 8;
// Smaller pictures decode and convert on the calling thread: it is done
// before work could be handed out (and a playback starts no threads for
// them). Larger ones decode ahead on a thread of their own and convert in
// slices.
constexpr long kThreadedPixels = 320L * 180;

int WorkerThreads(int width, int height) {
  if (static_cast<long>(width) * height < kThreadedPixels) return 1;
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores, 1, kMaxThreads);
}

double Seconds(std::int64_t units) { return static_cast<double>(units) / kTimeUnitsPerSecond; }

std::string CodecError(vpx_codec_ctx_t& codec, std::string_view what) {
  const char* detail = vpx_codec_error_detail(&codec);
  return Format("{0} ({1}{2}{3})", what, vpx_codec_error(&codec), detail ? ": " : "", detail ? detail : "");
}

// The decoder's sound state, freed on every path.
struct Vorbis {
  vorbis_info info{};
  vorbis_comment comment{};
  vorbis_dsp_state dsp{};
  vorbis_block block{};
  bool started = false;

  Vorbis() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~Vorbis() {
    if (started) {
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
};

ogg_packet Packet(std::span<const std::uint8_t> bytes, std::int64_t number, std::int64_t granule, bool first) {
  ogg_packet p{};
  p.packet = const_cast<unsigned char*>(bytes.data());
  p.bytes = static_cast<long>(bytes.size());
  p.b_o_s = first ? 1 : 0;
  p.granulepos = granule;
  p.packetno = number;
  return p;
}

// `frames` sample frames of `channels` interleaved at `rate` to the mixer's
// stereo at its rate (linear between neighbouring samples).
std::vector<float> ToMixerFormat(const std::vector<float>& in, std::size_t frames, int channels, int rate) {
  std::vector<float> out;
  if (frames == 0) return out;
  const auto at = [&](std::size_t f, int c) { return in[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(std::min(c, channels - 1))]; };
  if (rate == kAudioSampleRate) {
    out.resize(frames * kAudioChannels);
    for (std::size_t f = 0; f < frames; ++f)
      for (int c = 0; c < kAudioChannels; ++c) out[f * kAudioChannels + static_cast<std::size_t>(c)] = at(f, c);
    return out;
  }
  const auto outFrames = static_cast<std::size_t>(
      (static_cast<unsigned long long>(frames) * kAudioSampleRate + static_cast<unsigned>(rate) - 1) / static_cast<unsigned>(rate));
  out.resize(outFrames * kAudioChannels);
  const double step = static_cast<double>(rate) / kAudioSampleRate;
  for (std::size_t o = 0; o < outFrames; ++o) {
    const double pos = static_cast<double>(o) * step;
    const auto f = std::min(static_cast<std::size_t>(pos), frames - 1);
    const std::size_t g = std::min(f + 1, frames - 1);
    const auto t = static_cast<float>(pos - static_cast<double>(f));
    for (int c = 0; c < kAudioChannels; ++c)
      out[o * kAudioChannels + static_cast<std::size_t>(c)] = at(f, c) + (at(g, c) - at(f, c)) * t;
  }
  return out;
}

}  // namespace

struct MovieDecoder::State {
  std::shared_ptr<const std::vector<std::uint8_t>> data;
  MovieFileView file;
  std::int64_t origin = 0;  // time of the first picture, in file units
  double length = 0;        // first picture to the end of the last
  // How much earlier than the clock a picture's stored time may be and still
  // count as due: the file keeps times rounded to its unit, so a picture due
  // exactly at a frame may be stored up to half a unit after it (never more
  // than a quarter picture, so none shows visibly early).
  double timeSlack = kTimeSlack;
  int threads = 1;
  int width = 0, height = 0;
  vpx_codec_ctx_t video{};
  bool videoOpen = false;
  std::unique_ptr<SliceWorkers> workers;
  int decoded = -1;  // the last picture handed to the decoder (on the calling thread)
  long asked = -1;   // the last picture ShowAt wanted shown (decoding ahead)
  bool shownAny = false;

  // Decoding ahead: one thread decodes the pictures in order, converts the
  // one ShowAt waits for and then the next one (whose time is likely the
  // next frame's) into `buffer`, and waits until that is taken. ShowAt swaps
  // the buffer with the target's pixels, so the converted picture is never
  // copied. What is shown at which call depends only on the times asked
  // for: ShowAt waits for the picture it needs, drops one converted too
  // early, and reports a damaged picture only once it is due.
  struct Ahead {
    std::thread thread;
    std::mutex mutex;
    std::condition_variable changed;  // either side moved on
    long want = -1;                   // the picture ShowAt needs now
    long handled = -1;                // every picture up to this one is decoded
    // The picture converted into `buffer`; -1: none, the thread owns the buffer.
    long ready = -1;
    // The picture that does not decode; the thread stops there.
    long failedAt = -1;
    std::string error;
    bool quit = false;
    PixelBuffer buffer;
  };
  std::unique_ptr<Ahead> ahead;
  std::shared_ptr<Texture> scaled;  // the picture at the size it is drawn at
  std::shared_ptr<PcmBuffer> audio;

  ~State() {
    if (ahead && ahead->thread.joinable()) {
      {
        std::lock_guard lock(ahead->mutex);
        ahead->quit = true;
      }
      ahead->changed.notify_all();
      ahead->thread.join();
    }
    if (videoOpen) vpx_codec_destroy(&video);
  }

  double PictureTime(std::size_t k) const { return Seconds(file.pictures[k].time - origin); }

  bool Read(bool decodeAudio, std::string& error) {
    if (!ReadMovieFile(*data, kMaxSide, file, error)) return false;
    const MovieHeader& h = file.header;
    width = h.width;
    height = h.height;
    origin = file.pictures.front().time;
    const Record& last = file.pictures.back();
    length = Seconds(last.time + last.duration - origin);
    if (!(length > 0)) {
      error = "the video track has no length";
      return false;
    }
    const double unit = 1.0 / kTimeUnitsPerSecond;
    timeSlack = std::min(unit / 2, 0.25 / h.framesPerSecond) + kTimeSlack;
    threads = WorkerThreads(width, height);
    if (decodeAudio && h.audioRate != 0 && !DecodeSound(error)) return false;
    return true;
  }

  // ---------------------------------------------------------------- sound

  bool DecodeSound(std::string& error) {
    const MovieHeader& h = file.header;
    Vorbis v;
    std::int64_t number = 0;
    for (const auto& setup : h.audioSetup) {
      ogg_packet p = Packet(setup, number, 0, number == 0);
      ++number;
      if (vorbis_synthesis_headerin(&v.info, &v.comment, &p) != 0) {
        error = "the movie's sound setup is damaged";
        return false;
      }
    }
    if (number != 3 || v.info.channels != h.audioChannels || v.info.rate != h.audioRate) {
      error = "the movie's sound setup does not match its header";
      return false;
    }
    if (vorbis_synthesis_init(&v.dsp, &v.info) != 0) {
      error = "the movie's sound setup is damaged";
      return false;
    }
    vorbis_block_init(&v.dsp, &v.block);
    v.started = true;

    const int channels = h.audioChannels;
    // No room is set aside from the length the header states: a damaged
    // header must not make us allocate; the buffer grows with what decodes.
    const auto cap = static_cast<std::size_t>(kMaxAudioSeconds * h.audioRate);
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(h.audioFrames, cap));
    std::vector<float> samples;
    std::size_t frames = 0;
    bool capped = h.audioFrames > cap;
    for (std::size_t i = 0; i < file.sounds.size() && frames < wanted; ++i) {
      const Record& r = file.sounds[i];
      if (!r.Intact()) {
        error = "the movie's sound is damaged";
        return false;
      }
      ogg_packet p = Packet(r.payload, number++, r.time, false);
      p.e_o_s = i + 1 == file.sounds.size() ? 1 : 0;
      const int got = vorbis_synthesis(&v.block, &p);
      if (got != 0 && got != OV_ENOTAUDIO) {
        error = "the movie's sound does not decode";
        return false;
      }
      if (got != 0) continue;
      vorbis_synthesis_blockin(&v.dsp, &v.block);
      float** pcm = nullptr;
      int n = 0;
      while ((n = vorbis_synthesis_pcmout(&v.dsp, &pcm)) > 0) {
        const std::size_t take = std::min(static_cast<std::size_t>(n), wanted - frames);
        samples.resize((frames + take) * static_cast<std::size_t>(channels));
        for (std::size_t f = 0; f < take; ++f)
          for (int c = 0; c < channels; ++c)
            samples[(frames + f) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = pcm[c][f];
        frames += take;
        vorbis_synthesis_read(&v.dsp, n);
      }
    }
    if (capped) Log::Warning(Format("Movie: audio longer than {0} s is cut there", kMaxAudioSeconds));
    FinishAudio(ToMixerFormat(samples, frames, channels, h.audioRate));
    return true;
  }

  // Lines the sound up with the first picture: a start before it is cut, a
  // late start is filled with silence.
  void FinishAudio(std::vector<float> samples) {
    std::size_t written = samples.size() / kAudioChannels;
    if (written == 0) return;
    auto pcm = std::make_shared<PcmBuffer>();
    pcm->samples = std::move(samples);
    const double offset = Seconds(file.header.audioStart) - Seconds(origin);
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
      const std::ptrdiff_t drop = std::min<std::ptrdiff_t>(shift, static_cast<std::ptrdiff_t>(written));
      pcm->samples.erase(pcm->samples.begin(), pcm->samples.begin() + drop * kAudioChannels);
    } else if (shift > 0) {
      // Silence and sound together stay within the longest track kept.
      const auto cap = static_cast<std::size_t>(kMaxAudioSeconds * kAudioSampleRate);
      const std::size_t keep = std::min(written, cap - std::min(cap, static_cast<std::size_t>(shift)));
      pcm->samples.resize(keep * kAudioChannels);
      pcm->samples.insert(pcm->samples.begin(), static_cast<std::size_t>(shift) * kAudioChannels, 0.0f);
    }
    pcm->samples.shrink_to_fit();  // it lives as long as the playback
    pcm->frames = pcm->samples.size() / kAudioChannels;
    if (pcm->frames > 0) audio = std::move(pcm);
  }

  // ---------------------------------------------------------------- pictures

  // libvpx's VP8 threads wait for each other's rows by spinning: on a busy
  // machine a waiting thread burns whole time slices (measured: twenty times
  // the CPU of one thread for the sample's opening movie), so the decoder
  // runs on one thread and only the colour conversion is split.
  static int DecoderThreads() { return 1; }

  bool OpenVideo(std::string& error) {
    if (!file.pictures.front().key) {
      error = "the first picture is no key picture";
      return false;
    }
    vpx_codec_dec_cfg_t cfg{};
    cfg.threads = static_cast<unsigned>(DecoderThreads());
    cfg.w = static_cast<unsigned>(width);
    cfg.h = static_cast<unsigned>(height);
    if (vpx_codec_dec_init(&video, vpx_codec_vp8_dx(), &cfg, 0) != VPX_CODEC_OK) {
      error = CodecError(video, "cannot open the video decoder");
      return false;
    }
    videoOpen = true;
    if (threads > 1) {
      workers = std::make_unique<SliceWorkers>(threads);
      ahead = std::make_unique<Ahead>();
      ahead->thread = std::thread([this] { DecodeAhead(); });
    }
    return true;
  }

  // The decoding thread's loop: never more than one picture beyond the one
  // asked for, and never over a converted picture not yet taken.
  void DecodeAhead() {
    Ahead& a = *ahead;
    const auto count = static_cast<long>(file.pictures.size());
    std::unique_lock lock(a.mutex);
    for (;;) {
      a.changed.wait(lock, [&] {
        return a.quit || (a.failedAt < 0 && a.ready < 0 && a.handled + 1 < count && a.handled + 1 <= a.want + 1);
      });
      if (a.quit) return;
      const long k = a.handled + 1;
      lock.unlock();
      const vpx_image_t* image = nullptr;
      std::string error;
      const bool ok = Decode(static_cast<std::size_t>(k), image, error);
      lock.lock();
      if (!ok) {
        a.failedAt = k;
        a.error = std::move(error);
        a.changed.notify_all();
        continue;
      }
      // A picture before the one asked for is only decoded: it is never shown.
      if (image && k >= a.want) {
        lock.unlock();
        a.buffer.resize(static_cast<std::size_t>(width) * height * 4);
        YuvToRgba(Planes(*image), a.buffer.data(), width, height, workers.get());
        lock.lock();
        a.ready = k;
      }
      a.handled = k;
      a.changed.notify_all();
    }
  }

  // ShowAt's side of decoding ahead: waits for picture `k`, the last due,
  // and puts it on the target when it shows anything.
  bool TakeAhead(long k, Texture& target, std::string& error) {
    Ahead& a = *ahead;
    std::unique_lock lock(a.mutex);
    a.want = k;
    a.changed.notify_all();
    for (;;) {
      a.changed.wait(lock, [&] { return a.ready >= 0 || (a.failedAt >= 0 && a.failedAt <= k) || a.handled >= k; });
      if (a.ready == k) break;
      if (a.ready >= 0) {
        // Converted ahead, but the clock has passed it.
        a.ready = -1;
        a.changed.notify_all();
        continue;
      }
      if (a.failedAt >= 0 && a.failedAt <= k) {
        error = a.error;
        return false;
      }
      return true;  // picture k shows nothing of its own
    }
    if (target.Width() != width || target.Height() != height) target.Resize(width, height);
    target.MutablePixels().swap(a.buffer);
    a.ready = -1;
    a.changed.notify_all();
    lock.unlock();
    shownAny = true;
    target.MarkOpaque();  // YUV has no alpha: the conversion writes 255
    ScaleToShownSize(target);
    return true;
  }

  // Hands picture `k` to the decoder; `image` is what it shows, null when
  // the picture shows nothing of its own.
  bool Decode(std::size_t k, const vpx_image_t*& image, std::string& error) {
    const Record& r = file.pictures[k];
    // The first byte of a VP8 picture says whether it is a key picture.
    if (!r.Intact() || ((r.payload[0] & 1) == 0) != r.key) {
      error = Format("picture {0} is damaged", k);
      return false;
    }
    if (vpx_codec_decode(&video, r.payload.data(), static_cast<unsigned>(r.payload.size()), nullptr, 0) !=
        VPX_CODEC_OK) {
      error = CodecError(video, Format("picture {0} does not decode", k));
      return false;
    }
    int corrupt = 0;
    if (vpx_codec_control(&video, VP8D_GET_FRAME_CORRUPTED, &corrupt) != VPX_CODEC_OK || corrupt) {
      error = Format("picture {0} is damaged", k);
      return false;
    }
    vpx_codec_iter_t iter = nullptr;
    image = vpx_codec_get_frame(&video, &iter);
    if (image && (image->fmt != VPX_IMG_FMT_I420 || static_cast<int>(image->d_w) != width ||
                  static_cast<int>(image->d_h) != height)) {
      error = Format("picture {0} is {1}x{2}, not the movie's {3}x{4}", k, image->d_w, image->d_h, width, height);
      return false;
    }
    return true;
  }

  static YuvPlanes Planes(const vpx_image_t& image) {
    YuvPlanes planes;
    planes.y = image.planes[VPX_PLANE_Y];
    planes.u = image.planes[VPX_PLANE_U];
    planes.v = image.planes[VPX_PLANE_V];
    planes.yStride = image.stride[VPX_PLANE_Y];
    planes.uStride = image.stride[VPX_PLANE_U];
    planes.vStride = image.stride[VPX_PLANE_V];
    return planes;
  }

  // Converts the picture's colours straight into the target's pixels.
  bool Convert(const vpx_image_t& image, Texture& target, std::string& error) {
    if (target.Width() != width || target.Height() != height) target.Resize(width, height);
    auto& px = target.MutablePixels();
    if (px.size() < static_cast<std::size_t>(width) * height * 4) {
      error = "no room for the picture";
      return false;
    }
    YuvToRgba(Planes(image), px.data(), width, height, workers.get());
    target.MarkOpaque();  // YUV has no alpha: the conversion writes 255
    ScaleToShownSize(target);
    return true;
  }

  // The picture again at the size it is drawn at (the screen, for a full-
  // screen movie), so drawing it is a plain copy instead of a bilinear scale.
  // The copy is made from the converted picture (its own colours, only the
  // scaling is new), once per decoded picture, and only when the painter
  // composes a frame that shows it: a frame nobody reads scales nothing.
  void ScaleToShownSize(Texture& target) {
    const int sw = target.ShownWidth(), sh = target.ShownHeight();
    if (sw <= 0 || sh <= 0 || sw > kMaxSide || sh > kMaxSide || (sw == width && sh == height)) {
      target.SetScaledCopy(nullptr);
      return;
    }
    if (!scaled) scaled = std::make_shared<Texture>();
    if (scaled->Width() != sw || scaled->Height() != sh) scaled->Resize(sw, sh);
    scaled->SetName(target.Name());
    target.SetScaledCopy(scaled, [](const Texture& from, Texture& copy) {
      const int w = from.Width(), h = from.Height();
      if (w <= 0 || h <= 0 || from.Pixels().size() < static_cast<std::size_t>(w) * h * 4) return;
      ScaleRgba(from.Pixels().data(), w, h, copy.MutablePixels().data(), copy.Width(), copy.Height());
      copy.MarkOpaque();
    });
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
  s->data = std::move(data);
  if (!s->Read(decodeAudio, error) || !s->OpenVideo(error)) return false;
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
  const std::size_t count = s.file.pictures.size();
  if (s.ahead) {
    // The last picture due; as below, the first call always shows the first.
    auto k = static_cast<std::size_t>(s.asked + 1);
    while (k < count && (k == 0 || s.PictureTime(k) <= seconds + s.timeSlack)) ++k;
    const long last = static_cast<long>(k) - 1;
    if (last > s.asked) {
      s.asked = last;
      if (!s.TakeAhead(last, target, error)) return false;
    }
    if (!s.shownAny) {
      error = "no picture of the video decodes";
      return false;
    }
    return true;
  }
  // Every picture up to the last one due is decoded (each builds on the ones
  // before it); only the last is converted.
  const vpx_image_t* image = nullptr;
  while (static_cast<std::size_t>(s.decoded + 1) < count &&
         (s.decoded < 0 || s.PictureTime(static_cast<std::size_t>(s.decoded + 1)) <= seconds + s.timeSlack)) {
    const vpx_image_t* got = nullptr;
    if (!s.Decode(static_cast<std::size_t>(s.decoded + 1), got, error)) return false;
    ++s.decoded;
    if (got) image = got;
  }
  if (image) {
    s.shownAny = true;
    return s.Convert(*image, target, error);
  }
  // A picture the decoder drops without a word would leave the movie
  // playing blank to its end.
  if (!s.shownAny) {
    error = "no picture of the video decodes";
    return false;
  }
  return true;
}

}  // namespace engine
