/*
 * Builds test bundles in memory, without data files: TwoTone paints a picture, Png encodes it,
 * Text and Wav make other entry contents, and Zip packs named entries into the bytes a bundle is
 * opened from. Loaded bundles and log counts are reached through static calls and outlive a single
 * test, so AssetTest unloads before and after each test and zeroes the counts before it.
 */
#pragma once
// Small fixtures made in code: pictures, WAV sounds and zip bundles, plus a
// test base that unloads every bundle and counts logged errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetKinds.h"
#include "engine/assets/PictureCodec.h"
#include "engine/assets/ZipArchive.h"
#include "engine/platform/Json.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace assettest {

using Bytes = std::vector<std::uint8_t>;

// A w x h picture: left half `left`, right half `right`.
inline engine::Texture TwoTone(int w, int h, engine::Color left, engine::Color right) {
  engine::Texture t(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t.SetPixel(x, y, x < w / 2 ? left : right);
  return t;
}

inline Bytes Png(int w, int h, engine::Color left = {1, 0, 0, 1}, engine::Color right = {0, 0, 1, 0.5f}) {
  return engine::PictureCodec::EncodePng(TwoTone(w, h, left, right));
}

// A mono 16-bit PCM WAV of a sine tone.
inline Bytes Wav(double seconds, int rate = 22050) {
  // A fraction of a frame is dropped; half a second at 22050 gives 11025 frames and 22050 data
  // bytes.
  const std::uint32_t frames = static_cast<std::uint32_t>(seconds * rate);
  const std::uint32_t dataBytes = frames * 2;
  Bytes b;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
  tag("RIFF");
  // The RIFF size leaves out the first eight bytes, so it is the 36 remaining header bytes plus
  // the data, 22086 for that half second.
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(1);
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  tag("data");
  u32(dataBytes);
  // The step is 0.05 radians a frame whatever the rate, about 175 Hz at 22050, and the peak of
  // 8000 fits in 16 bits.
  for (std::uint32_t i = 0; i < frames; ++i)
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.05))));
  return b;
}

inline Bytes Text(std::string_view s) { return Bytes(s.begin(), s.end()); }

struct Entry {
  std::string name;
  Bytes data;
  bool compress = true;
};

inline Bytes Zip(const std::vector<Entry>& entries) {
  engine::ZipWriter w;
  for (const auto& e : entries) w.Add(e.name, e.data, e.compress);
  return w.Finish();
}

class AssetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Unloading first keeps anything it logs out of the counts the test starts with.
    engine::AssetBundle::UnloadAllAssetBundles(true);
    engine::Log::ResetCounts();
  }
  void TearDown() override { engine::AssetBundle::UnloadAllAssetBundles(true); }
  static int Errors() { return engine::Log::Count(engine::LogLevel::Error); }
  static int Warnings() { return engine::Log::Count(engine::LogLevel::Warning); }
};

}  // namespace assettest
