/*
 * Encodes interleaved float samples into an Ogg Vorbis file held in memory; a build without the
 * encoder logs an error and returns nullopt instead. Samples go through Vorbis analysis into
 * blocks, blocks become packets, and packets gather in one Ogg stream whose finished pages are
 * appended to the result. The mono overload forwards to the multi-channel one, and CanWriteOgg
 * tells a caller beforehand which build it has.
 */
#include "tools/packer/OggWriter.h"

#include <algorithm>

#if AVGPACK_VORBIS
#include <vorbis/vorbisenc.h>
#endif

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace avgpack {

#if AVGPACK_VORBIS
bool CanWriteOgg() { return true; }

std::optional<std::vector<std::uint8_t>> WriteOgg(const std::vector<float>& samples, int channels, int rate,
                                                 float quality, std::string_view what) {
  std::vector<std::uint8_t> out;
  // Checked before the division below, which a count of zero would break.
  if (channels < 1) {
    engine::Log::Error(engine::Format("Tone {0}: no channels to encode", what));
    return std::nullopt;
  }
  const auto width = static_cast<std::size_t>(channels);
  // Whole frames only: 5 samples in 2 channels give 2 frames, and the last sample is dropped.
  const std::size_t frames = samples.size() / width;
  // Copies at once, because a page points into the stream's own memory, which later stream calls
  // reuse.
  auto write = [&](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, std::clamp(quality, -0.1f, 1.0f)) != 0) {
    vorbis_info_clear(&info);
    engine::Log::Error(engine::Format("Tone {0}: the Vorbis encoder takes no {1} Hz, {2} channels", what, rate,
                                      channels));
    return std::nullopt;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);  // a fixed serial number keeps packs byte for byte the same
  ogg_packet id, comments, books;
  vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &books);
  // Vorbis requires these three headers first and in this order.
  ogg_stream_packetin(&stream, &id);
  ogg_stream_packetin(&stream, &comments);
  ogg_stream_packetin(&stream, &books);
  ogg_page page;
  // The audio starts on a page of its own.
  while (ogg_stream_flush(&stream, &page) != 0) write(page);

  constexpr std::size_t kChunk = 4096;
  std::size_t at = 0;
  bool ended = false;
  while (!ended) {
    // 10000 frames go in as 4096, 4096 and 1808; the next pass gets 0, which signals the end.
    // Empty input signals it on the first pass.
    const std::size_t n = std::min(kChunk, frames - at);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      for (std::size_t c = 0; c < width; ++c)
        for (std::size_t f = 0; f < n; ++f) buffer[c][f] = samples[(at + f) * width + c];
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
      at += n;
    } else {
      vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
    }
    // A chunk may complete no block or several; leftover samples stay buffered in dsp for later
    // passes.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          write(page);
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
    // After the end signal no more packets come, so a partly filled page is forced out here and
    // the loop is sure to stop.
    if (n == 0 && !ended) {
      while (ogg_stream_flush(&stream, &page) != 0) write(page);
      ended = true;
    }
  }
  // The block goes before the dsp state it was made from, and info last, since dsp refers to it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}
#else
bool CanWriteOgg() { return false; }

std::optional<std::vector<std::uint8_t>> WriteOgg(const std::vector<float>&, int, int, float, std::string_view what) {
  engine::Log::Error(engine::Format("Tone {0}: this packer was built without the Vorbis encoder", what));
  return std::nullopt;
}
#endif

std::optional<std::vector<std::uint8_t>> WriteOgg(const std::vector<float>& samples, int rate, float quality,
                                                 std::string_view what) {
  return WriteOgg(samples, 1, rate, quality, what);
}

}  // namespace avgpack
