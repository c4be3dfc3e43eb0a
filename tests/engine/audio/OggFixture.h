/*
 * Samples go in as chunks of up to 1024 frames, libvorbis turns them into blocks and packets, and
 * libogg gathers the packets into pages that are appended to one byte vector. The three header
 * packets must come first, and an empty write after the last chunk tells the encoder to close the
 * stream.
 */
#pragma once
// An Ogg Vorbis tone encoded in memory with libvorbisenc, for the decoder path
// that goes through SDL2_mixer.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace audiotest {

// Puts the same sine in every channel. Returns an empty vector if the encoder refuses the rate or
// channel count, so callers can assert on that.
inline std::vector<std::uint8_t> ToneOgg(int rate, int channels, int ms, float amplitude, double hz = 440) {
  std::vector<std::uint8_t> out;
  auto write = [&](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, 0.5f) != 0) {
    vorbis_info_clear(&info);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  // Flushing, rather than waiting for full pages, makes the audio start on a page of its own, as
  // Vorbis in Ogg requires.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) write(page);

  // Multiplied as long long, since 48000 * 60000 would overflow an int; 44100 Hz for 500 ms gives
  // 22050 frames.
  const int frames = static_cast<int>(static_cast<long long>(rate) * ms / 1000);
  constexpr int kChunk = 1024;
  bool eos = false;
  for (int at = 0; !eos;) {
    const int n = std::min(kChunk, frames - at);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, n);
      for (int i = 0; i < n; ++i) {
        // The phase comes from the absolute frame at + i, so the sine runs on unbroken between
        // chunks.
        const float s = static_cast<float>(std::sin(2 * M_PI * hz * (at + i) / rate)) * amplitude;
        for (int c = 0; c < channels; ++c) buffer[c][i] = s;
      }
      vorbis_analysis_wrote(&dsp, n);
      at += n;
    } else {
      vorbis_analysis_wrote(&dsp, 0);
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (!eos && ogg_stream_pageout(&stream, &page) != 0) {
          write(page);
          eos = ogg_page_eos(&page) != 0;
        }
      }
    }
    if (n <= 0 && !eos) {
      // Everything is written; flush whatever is left.
      while (ogg_stream_flush(&stream, &page) != 0) {
        write(page);
        eos = eos || ogg_page_eos(&page) != 0;
      }
      // Ends the loop even if no page carried the end flag.
      eos = true;
    }
  }
  // The info goes last because the dsp state still refers to it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace audiotest
