/*
 * Encodes RGBA pictures to VP8 and interleaved float samples to Vorbis, and puts both into one
 * movie file in memory. Open checks the settings and builds a State holding both codecs; AddFrame
 * and AddAudio feed them, and each call moves the packets that are ready into State's two lists.
 * Finish drains the codecs, merges the lists by time and writes the file. Open must come first;
 * after that, pictures and sound may be added in any mix, because the order is only settled at the
 * end. Finish leaves the encoder closed, whether or not it succeeds.
 */
#include "engine/movie/MovieEncoder.h"

#include <vorbis/vorbisenc.h>
#include <vpx/vp8cx.h>
#include <vpx/vpx_encoder.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/movie/MovieColour.h"
#include "engine/movie/MovieFile.h"

namespace engine {
namespace {

using namespace movie;

// Samples handed to the sound encoder at a time.
constexpr int kSoundChunk = 1024;
// The encoder's speed step: faster than the default, still clean on flat art.
constexpr int kCpuUsed = 4;

// Returns false so that a bool function can log and give up in one statement; Finish calls it for
// the log alone and returns nullopt itself.
bool Fail(std::string_view what) {
  Log::Error(Format("Movie encoder: {0}", what));
  return false;
}

// Both bounds are included.
bool IsEvenIn(int v, int lo, int hi) { return v >= lo && v <= hi && v % 2 == 0; }

// The time of picture `k`, in the file's units, rounded to the nearest.
std::int64_t PictureTime(std::int64_t k, int fps) { return (k * kTimeUnitsPerSecond * 2 + fps) / (2 * fps); }

// The fixed quantiser (0..63) for a quality of 1 (best) .. 31: steps that
// are fine near the best end and coarse near the worst, 63 sqrt((quality -
// 1) / 30). The default 3 gives 16: no visible blocking on gradients at
// 1280x720, with two fifths of the bytes of a near-lossless 4.
int Quantiser(int quality) { return static_cast<int>(std::lround(63 * std::sqrt((quality - 1) / 30.0))); }

}  // namespace

// Owns the codecs and everything encoded so far. The three open flags tell the destructor which
// parts exist, so a State abandoned halfway through Open is still freed correctly.
struct MovieEncoder::State {
  MovieEncoderSettings settings;
  vpx_codec_ctx_t video{};
  bool videoOpen = false;
  vpx_image_t picture{};
  bool pictureOpen = false;
  std::vector<RecordData> pictures;
  // Doubles as the timestamp of the next picture and decides which pictures are key pictures.
  std::int64_t framesAdded = 0;

  vorbis_info info{};
  vorbis_comment comment{};
  vorbis_dsp_state dsp{};
  vorbis_block block{};
  bool soundOpen = false;
  std::vector<std::vector<std::uint8_t>> soundSetup;
  std::vector<RecordData> sounds;
  // Sample frames put in, not what the packets decode to: the decoder stops at this count, so
  // padding in the last block is not played.
  std::uint64_t soundFrames = 0;

  ~State() {
    if (pictureOpen) vpx_img_free(&picture);
    if (videoOpen) vpx_codec_destroy(&video);
    if (soundOpen) {
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
    // These two run even without sound: zeroed structs clear harmlessly, and a failed OpenSound
    // may have left memory in them. The info goes last because clearing the dsp state still reads
    // it.
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }

  bool VideoFailed(std::string_view what) {
    const char* detail = vpx_codec_error_detail(&video);
    return Fail(Format("{0} ({1}{2}{3})", what, vpx_codec_error(&video), detail ? ": " : "", detail ? detail : ""));
  }

  bool OpenVideo() {
    vpx_codec_enc_cfg_t cfg;
    if (vpx_codec_enc_config_default(vpx_codec_vp8_cx(), &cfg, 0) != VPX_CODEC_OK)
      return Fail("no VP8 encoder settings");
    cfg.g_w = static_cast<unsigned>(settings.width);
    cfg.g_h = static_cast<unsigned>(settings.height);
    // One tick is one picture, so a timestamp is simply the picture's number and each picture
    // lasts 1.
    cfg.g_timebase = {1, settings.framesPerSecond};
    // One thread and no look-ahead: the same input gives the same bytes, and
    // every picture comes out as it goes in (decode order is display order).
    cfg.g_threads = 1;
    cfg.g_lag_in_frames = 0;
    cfg.g_pass = VPX_RC_ONE_PASS;
    cfg.g_error_resilient = 0;
    // Profile 1: the simple loop filter and bilinear motion filters, about a
    // fifth less decoding work than profile 0 at the same size and error on
    // the flat art and gradients of a visual novel's movies.
    cfg.g_profile = 1;
    // Quality 1 gives 0 and quality 31 gives 63. With the lower and upper limits both set to this
    // value, every picture gets the same quantiser, whatever the bit rate.
    const auto q = static_cast<unsigned>(Quantiser(settings.videoQuality));
    cfg.rc_end_usage = VPX_Q;
    cfg.rc_min_quantizer = q;
    cfg.rc_max_quantizer = q;
    cfg.rc_target_bitrate = 200000;
    // No picture may be dropped or resized: Finish demands one packet per frame added, and
    // MovieDecoder refuses a picture whose size differs from the header's.
    cfg.rc_dropframe_thresh = 0;
    cfg.rc_resize_allowed = 0;
    // Key pictures are set by hand, one every second.
    cfg.kf_mode = VPX_KF_DISABLED;
    if (vpx_codec_enc_init(&video, vpx_codec_vp8_cx(), &cfg, 0) != VPX_CODEC_OK)
      return VideoFailed("cannot open the VP8 encoder");
    videoOpen = true;
    // Eight token partitions let the decoder work on several rows at once.
    if (vpx_codec_control(&video, VP8E_SET_TOKEN_PARTITIONS, static_cast<int>(VP8_EIGHT_TOKENPARTITION)) !=
            VPX_CODEC_OK ||
        vpx_codec_control(&video, VP8E_SET_CPUUSED, kCpuUsed) != VPX_CODEC_OK ||
        vpx_codec_control(&video, VP8E_SET_CQ_LEVEL, q) != VPX_CODEC_OK ||
        vpx_codec_control(&video, VP8E_SET_ENABLEAUTOALTREF, 0u) != VPX_CODEC_OK ||
        vpx_codec_control(&video, VP8E_SET_NOISE_SENSITIVITY, 0u) != VPX_CODEC_OK)
      return VideoFailed("cannot set up the VP8 encoder");
    // Rows are aligned to 16 bytes, so a stride can exceed the row's width; AddFrame therefore
    // passes the strides along with the planes.
    if (!vpx_img_alloc(&picture, VPX_IMG_FMT_I420, cfg.g_w, cfg.g_h, 16)) return Fail("no picture buffer");
    pictureOpen = true;
    return true;
  }

  // Takes what the encoder has ready.
  void CollectPictures() {
    vpx_codec_iter_t iter = nullptr;
    while (const vpx_codec_cx_pkt_t* pkt = vpx_codec_get_cx_data(&video, &iter)) {
      if (pkt->kind != VPX_CODEC_CX_FRAME_PKT) continue;
      const auto k = static_cast<std::int64_t>(pkt->data.frame.pts);
      RecordData r;
      r.kind = RecordKind::Picture;
      r.key = (pkt->data.frame.flags & VPX_FRAME_IS_KEY) != 0;
      r.time = PictureTime(k, settings.framesPerSecond);
      // The difference of two rounded times, not a rounded period, so each picture ends exactly
      // where the next begins and no error adds up. If a second had 1000 units, 30 pictures a
      // second would start at 0, 33, 67 and 100 and last 33, 34 and 33.
      r.duration = static_cast<std::uint32_t>(PictureTime(k + 1, settings.framesPerSecond) - r.time);
      const auto* bytes = static_cast<const std::uint8_t*>(pkt->data.frame.buf);
      // Copied because the packet's memory belongs to the encoder and is reused by later encoding.
      r.payload.assign(bytes, bytes + pkt->data.frame.sz);
      pictures.push_back(std::move(r));
    }
  }

  bool OpenSound() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
    // A bit rate to aim at, in free (variable) rate: the codec spends bits
    // where the sound needs them.
    if (vorbis_encode_setup_managed(&info, settings.audioChannels, settings.audioRate, -1, settings.audioBitRate, -1) !=
            0 ||
        vorbis_encode_ctl(&info, OV_ECTL_RATEMANAGE2_SET, nullptr) != 0 || vorbis_encode_setup_init(&info) != 0)
      return Fail(Format("the sound encoder does not take {0} bit/s at {1} Hz with {2} channels", settings.audioBitRate,
                         settings.audioRate, settings.audioChannels));
    if (vorbis_analysis_init(&dsp, &info) != 0) return Fail("cannot open the sound encoder");
    vorbis_block_init(&dsp, &block);
    // Set before the setup packets are made, so that a failure there still frees the block and the
    // dsp state.
    soundOpen = true;
    ogg_packet head, comm, code;
    if (vorbis_analysis_headerout(&dsp, &comment, &head, &comm, &code) != 0)
      return Fail("the sound encoder gives no setup");
    // The packets point into the codec's own memory, so their bytes are copied. The order matters:
    // MovieDecoder feeds them back in this order and accepts exactly three.
    for (const ogg_packet* p : {&head, &comm, &code})
      soundSetup.emplace_back(p->packet, p->packet + p->bytes);
    return true;
  }

  // Moves finished packets to `sounds`. The codec holds samples back until a block is full, so a
  // call may yield nothing and the packets lag behind the input until Finish ends the sound.
  void CollectSound() {
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&dsp, &op) == 1) {
        RecordData r;
        r.kind = RecordKind::Sound;
        // Counted in sample frames up to the packet's end, not in the file's time units as for
        // pictures; Finish divides by the audio rate to compare the two.
        r.time = op.granulepos;
        r.payload.assign(op.packet, op.packet + op.bytes);
        sounds.push_back(std::move(r));
      }
    }
  }

  // Encodes in chunks, so 2500 frames go in as 1024, 1024 and 452. Zero frames must skip the loop:
  // a count of 0 given to vorbis_analysis_wrote means the end of the sound.
  void AddSound(const float* samples, std::size_t frames) {
    const int channels = settings.audioChannels;
    while (frames > 0) {
      const int n = static_cast<int>(std::min<std::size_t>(frames, kSoundChunk));
      float** buffer = vorbis_analysis_buffer(&dsp, n);
      for (int i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) {
          const float s = samples[static_cast<std::size_t>(i * channels + c)];
          // Clamping would let NaN through, so any value that is not finite becomes silence;
          // infinities do too, instead of full volume.
          buffer[c][i] = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        }
      vorbis_analysis_wrote(&dsp, n);
      CollectSound();
      samples += static_cast<std::size_t>(n * channels);
      frames -= static_cast<std::size_t>(n);
      soundFrames += static_cast<std::uint64_t>(n);
    }
  }
};

MovieEncoder::MovieEncoder() = default;
// Defined here because destroying the State needs its complete type. Whatever was added but not
// finished is lost.
MovieEncoder::~MovieEncoder() = default;

bool MovieEncoder::IsOpen() const { return state_ != nullptr; }
int MovieEncoder::FrameCount() const { return state_ ? static_cast<int>(state_->framesAdded) : 0; }

// Closes any movie in progress first, even if the new settings are then refused. The new State is
// installed only once everything has opened, so a failure leaves the encoder closed.
bool MovieEncoder::Open(const MovieEncoderSettings& settings) {
  state_.reset();
  // Sides must be even because 4:2:0 keeps one colour sample for each 2x2 pixels; the upper limit
  // equals the decoder's kMaxSide.
  if (!IsEvenIn(settings.width, 16, 4096) || !IsEvenIn(settings.height, 16, 4096))
    return Fail(Format("picture size {0}x{1} must be even and within 16..4096", settings.width, settings.height));
  if (settings.framesPerSecond < 1 || settings.framesPerSecond > 120)
    return Fail(Format("{0} frames a second is outside 1..120", settings.framesPerSecond));
  if (settings.videoQuality < 1 || settings.videoQuality > 31)
    return Fail(Format("video quality {0} is outside 1..31", settings.videoQuality));
  // A rate of 0 means no audio track, and the channels and bit rate are then not checked.
  if (settings.audioRate != 0) {
    if (settings.audioRate != 32000 && settings.audioRate != 44100 && settings.audioRate != 48000)
      return Fail(Format("audio rate {0} is not 32000, 44100 or 48000", settings.audioRate));
    if (settings.audioChannels < 1 || settings.audioChannels > 2)
      return Fail(Format("{0} audio channels (1 or 2 expected)", settings.audioChannels));
    if (settings.audioBitRate < 32000 || settings.audioBitRate > 384000)
      return Fail(Format("audio bit rate {0} is outside 32000..384000", settings.audioBitRate));
  }
  auto s = std::make_unique<State>();
  s->settings = settings;
  if (!s->OpenVideo()) return false;
  if (settings.audioRate != 0 && !s->OpenSound()) return false;
  state_ = std::move(s);
  return true;
}

// A frame of the wrong size is refused and the movie stays open; a failed encode closes it and
// loses what was added.
bool MovieEncoder::AddFrame(std::span<const std::uint8_t> rgba) {
  if (!state_) return Fail("AddFrame without Open");
  State& s = *state_;
  const std::size_t expected = static_cast<std::size_t>(s.settings.width) * s.settings.height * 4;
  if (rgba.size() != expected)
    return Fail(Format("a frame of {0} bytes where {1}x{2} RGBA takes {3}", rgba.size(), s.settings.width,
                       s.settings.height, expected));
  vpx_image_t& img = s.picture;
  RgbaToYuv(rgba.data(), s.settings.width, s.settings.height, img.planes[VPX_PLANE_Y], img.stride[VPX_PLANE_Y],
            img.planes[VPX_PLANE_U], img.stride[VPX_PLANE_U], img.planes[VPX_PLANE_V], img.stride[VPX_PLANE_V]);
  // At 30 pictures a second, pictures 0, 30, 60 and so on are key pictures. Picture 0 has to be
  // one, or MovieDecoder will not open the file.
  const vpx_enc_frame_flags_t flags = s.framesAdded % s.settings.framesPerSecond == 0 ? VPX_EFLAG_FORCE_KF : 0;
  if (vpx_codec_encode(&s.video, &img, s.framesAdded, 1, flags, VPX_DL_GOOD_QUALITY) != VPX_CODEC_OK) {
    // The message is read from the codec, so it must be logged before the reset destroys it; `s`
    // is dangling after that.
    s.VideoFailed("encoding failed");
    state_.reset();
    return false;
  }
  s.CollectPictures();
  ++s.framesAdded;
  return true;
}

bool MovieEncoder::AddAudio(std::span<const float> samples) {
  if (!state_) return Fail("AddAudio without Open");
  State& s = *state_;
  if (!s.soundOpen) return Fail("AddAudio on a movie without an audio track");
  const auto channels = static_cast<std::size_t>(s.settings.audioChannels);
  // Checked before anything is encoded: 7 samples of stereo would leave half a frame and swap the
  // channels of all that follows.
  if (samples.size() % channels != 0)
    return Fail(Format("{0} samples do not make whole frames of {1} channels", samples.size(), channels));
  s.AddSound(samples.data(), samples.size() / channels);
  return true;
}

std::optional<std::vector<std::uint8_t>> MovieEncoder::Finish() {
  if (!state_) {
    Fail("Finish without Open");
    return std::nullopt;
  }
  // Taking the State out closes the encoder on every path below and frees the codecs on return.
  std::unique_ptr<State> s = std::move(state_);
  if (s->framesAdded == 0) {
    Fail("a movie needs at least one frame");
    return std::nullopt;
  }
  // A null picture tells the encoder to give out whatever it still holds.
  if (vpx_codec_encode(&s->video, nullptr, s->framesAdded, 1, 0, VPX_DL_GOOD_QUALITY) != VPX_CODEC_OK) {
    s->VideoFailed("encoding failed");
    return std::nullopt;
  }
  s->CollectPictures();
  if (s->pictures.size() != static_cast<std::size_t>(s->framesAdded)) {
    Fail(Format("the video encoder gave {0} pictures for {1}", s->pictures.size(), s->framesAdded));
    return std::nullopt;
  }
  if (s->soundOpen) {
    vorbis_analysis_wrote(&s->dsp, 0);  // the end of the sound
    s->CollectSound();
  }

  MovieHeader h;
  h.width = s->settings.width;
  h.height = s->settings.height;
  h.framesPerSecond = s->settings.framesPerSecond;
  h.pictureCount = static_cast<std::uint32_t>(s->pictures.size());
  if (s->soundOpen) {
    h.audioRate = s->settings.audioRate;
    h.audioChannels = s->settings.audioChannels;
    h.soundPacketCount = static_cast<std::uint32_t>(s->sounds.size());
    h.audioFrames = s->soundFrames;
    h.audioSetup = s->soundSetup;
  }
  // Pictures and sound interleaved by time, so a reader going through the
  // file meets both in step.
  std::vector<const RecordData*> order;
  // Holds pointers into the two lists, which must not change until the file is written.
  order.reserve(s->pictures.size() + s->sounds.size());
  std::size_t a = 0;
  // The 1 is never used as a divisor: without a sound track there are no sound records to compare.
  const double rate = s->soundOpen ? static_cast<double>(s->settings.audioRate) : 1;
  // Both lists are already in time order, so one pass merges them. At 48000 Hz a packet ending at
  // 24000 counts as 0.5 s and goes before a picture due at 0.5 s.
  for (const RecordData& p : s->pictures) {
    const double at = static_cast<double>(p.time) / kTimeUnitsPerSecond;
    while (a < s->sounds.size() && static_cast<double>(s->sounds[a].time) / rate <= at) order.push_back(&s->sounds[a++]);
    order.push_back(&p);
  }
  // Sound ending after the last picture's start follows it.
  for (; a < s->sounds.size(); ++a) order.push_back(&s->sounds[a]);
  return WriteMovieFile(h, order);
}

}  // namespace engine
