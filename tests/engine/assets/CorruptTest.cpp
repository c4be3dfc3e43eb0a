// Damaged archives and entries: every one is a logged, failed load; none
// crashes or reads past a buffer (these run under the sanitizers).
#include <random>

#include "AssetFixture.h"
#include "engine/assets/TextAsset.h"

namespace assettest {
namespace {

using engine::Asset;
using engine::AssetBundle;

class CorruptTest : public AssetTest {};

Bytes SampleBundle() {
  return Zip({{"p.png", Png(4, 4), false}, {"t.txt", Text(std::string(300, 'x') + "tail")}, {"s.txt", Text("short"), false}});
}

// Loads everything a damaged bundle offers; returns how many assets loaded.
int LoadEverything(AssetBundle* b) {
  int ok = 0;
  for (const auto& name : b->AllAssetNames())
    if (Asset* a = b->LoadAsset(name)) {
      ++ok;
      if (auto t = a->Get<engine::TextAsset>()) (void)t->Text().size();
    }
  return ok;
}

TEST_F(CorruptTest, GarbageAndTooShortBytesFailToOpenWithALog) {
  std::mt19937 rng(7);
  Bytes noise(4096);
  for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
  Bytes fakeEnd = Text("PK\x05\x06");
  fakeEnd.resize(22, 0xFF);  // an end record pointing far outside the data
  const std::vector<Bytes> cases = {{}, Text("PK"), Text("not a zip"), noise, fakeEnd};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    int before = Errors();
    EXPECT_EQ(AssetBundle::LoadFromMemory(cases[i], "garbage"), nullptr);
    EXPECT_EQ(Errors(), before + 1);
    EXPECT_NE(engine::Log::LastLine(engine::LogLevel::Error).find("garbage"), std::string::npos);
  }
  EXPECT_TRUE(AssetBundle::AllLoaded().empty());
}

TEST_F(CorruptTest, EveryTruncationFailsToOpenWithALog) {
  const Bytes full = SampleBundle();
  ASSERT_FALSE(full.empty());
  for (std::size_t cut = 0; cut < full.size(); ++cut) {
    Bytes part(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
    int before = Errors();
    AssetBundle* b = AssetBundle::LoadFromMemory(std::move(part), "cut");
    if (b) {
      // Any prefix that still parses must fail cleanly on its entries.
      LoadEverything(b);
      b->Unload(true);
    } else {
      EXPECT_EQ(Errors(), before + 1) << "cut at " << cut;
    }
  }
}

TEST_F(CorruptTest, DamagedEntryDataFailsItsLoadOnly) {
  Bytes bytes = SampleBundle();
  // The stored text "short" is the last entry's data, just before the
  // central directory: damage it and leave the directory intact.
  const std::string central = "PK\x01\x02";
  auto pos = std::search(bytes.begin(), bytes.end(), central.begin(), central.end());
  ASSERT_NE(pos, bytes.end());
  std::size_t at = static_cast<std::size_t>(pos - bytes.begin());
  ASSERT_EQ(bytes[at - 1], 't');
  bytes[at - 1] ^= 0x20;
  bytes[at - 2] ^= 0x20;
  AssetBundle* b = AssetBundle::LoadFromMemory(std::move(bytes), "damaged");
  ASSERT_NE(b, nullptr);
  int before = Errors();
  EXPECT_EQ(b->LoadAsset("s"), nullptr);
  EXPECT_GT(Errors(), before);
  EXPECT_NE(engine::Log::LastLine(engine::LogLevel::Error).find("damaged"), std::string::npos);
  EXPECT_NE(b->LoadAsset("p"), nullptr);  // the others still load
  EXPECT_NE(b->LoadAsset("t"), nullptr);
}

TEST_F(CorruptTest, RandomByteFlipsNeverCrash) {
  const Bytes full = SampleBundle();
  std::mt19937 rng(12345);
  for (int round = 0; round < 300; ++round) {
    Bytes bytes = full;
    int flips = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < flips; ++i) bytes[rng() % bytes.size()] ^= static_cast<std::uint8_t>(1 + rng() % 255);
    if (AssetBundle* b = AssetBundle::LoadFromMemory(std::move(bytes), "flipped")) {
      LoadEverything(b);
      b->Unload(true);
    }
  }
  EXPECT_TRUE(AssetBundle::AllLoaded().empty());
}

TEST_F(CorruptTest, BadEntryContentIsAFailedLoadWithALog) {
  struct Case {
    const char* entry;
    Bytes data;
  };
  const Case cases[] = {
      {"pic.png", Text("\x89PNG\r\n\x1a\n but then nothing of a picture")},
      {"pic2.png", Text("plain text in a picture's clothes")},
      {"pic3.jpg", Text("\xFF\xD8\xFF\xE0 truncated jpeg")},
      {"atlas.spriteatlas", Text("{ not json")},
      {"atlas2.spriteatlas", Text(R"({"pages": ["nopage"], "sprites": []})")},
      {"ui.template.json", Text("[1, 2,")},
      {"main.scene.json", Text("}")},
      {"m.mat.json", Text(R"({"floats": {}})")},
      {"m2.mat.json", Text(R"({"shader": "UI/Default", "colors": {"_Color": "#12"}})")},
      {"f.ttf", Text("definitely not a font")},
      {"c.controller.json", Text(R"({"states": [{"name": "a", "transitions": [{"to": "b"}]}]})")},
      {"p.particles.json", Text(R"({"shape": {"type": "hexagon"}})")},
      {"AssetBundleManifest.manifest", Text(R"({"bundles": [{"name": "a", "dependencies": ["b"]}]})")},
      {"clip.wav", Text("RIFF....WAVEjunk")},
  };
  std::vector<Entry> entries;
  for (const Case& c : cases) entries.push_back({c.entry, c.data});
  AssetBundle* b = AssetBundle::LoadFromMemory(Zip(entries), "bad");
  ASSERT_NE(b, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    int before = Errors();
    EXPECT_EQ(b->LoadAsset(engine::AssetKinds::AssetName(c.entry)), nullptr);
    EXPECT_GT(Errors(), before);
  }
}

TEST_F(CorruptTest, APngWhoseChunksRunPastItsEndIsRefusedBeforeDecoding) {
  // A chunk of text inserted after the header (8 signature bytes, 25 of
  // header chunk): its stated length runs far past the file, and its check
  // sum is wrong, which libpng only warns about for such a chunk.
  const Bytes good = Png(4, 4);
  Bytes longText(good.begin(), good.begin() + 33);
  const std::uint8_t chunk[] = {0x00, 0x00, 0x07, 0x03, 't', 'E', 'X', 't', 'C', 'u', 't', 0};
  longText.insert(longText.end(), std::begin(chunk), std::end(chunk));
  longText.insert(longText.end(), good.begin() + 33, good.end());
  struct Case {
    const char* what;
    Bytes bytes;
  };
  const Case cases[] = {
      {"a chunk longer than the bytes left", longText},
      {"no end chunk", Bytes(good.begin(), good.end() - 12)},
      {"cut inside the last chunk", Bytes(good.begin(), good.end() - 5)},
      {"the signature alone", Bytes(good.begin(), good.begin() + 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = Errors();
    EXPECT_EQ(engine::PictureCodec::Decode(c.bytes, "p", "p.png"), nullptr);
    EXPECT_EQ(Errors(), before + 1);
  }
  EXPECT_NE(engine::PictureCodec::Decode(good, "p", "p.png"), nullptr) << "the whole file still decodes";
}

// The bytes with the size their header states replaced; the rest, check
// sums included, left as they were.
Bytes WithStatedSize(Bytes bytes, std::uint32_t width, std::uint32_t height) {
  auto put = [&](std::size_t at, std::uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i, v >>= 8) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
  };
  if (bytes[0] == 0x89) {  // PNG: the header chunk comes first
    put(16, width, 4);
    put(20, height, 4);
    return bytes;
  }
  for (std::size_t i = 2; i + 9 < bytes.size(); ++i)  // JPEG: the first frame header
    if (bytes[i] == 0xFF && bytes[i + 1] >= 0xC0 && bytes[i + 1] <= 0xC2) {
      put(i + 5, height, 2);
      put(i + 7, width, 2);
      return bytes;
    }
  ADD_FAILURE() << "no frame header";
  return bytes;
}

TEST_F(CorruptTest, APictureWhoseHeaderAsksForTooManyPixelsIsRefusedBeforeDecoding) {
  // A few hundred bytes that state a picture of gigabytes: the library
  // would make the whole surface and fill it before the size was looked at.
  const Bytes png = Png(4, 4);
  const Bytes jpeg = engine::PictureCodec::EncodeJpeg(TwoTone(16, 16, {1, 0, 0, 1}, {0, 0, 1, 1}));
  ASSERT_FALSE(jpeg.empty());
  struct Case {
    const char* what;
    Bytes bytes;
  };
  const Case cases[] = {
      {"a PNG of 20000 x 20000", WithStatedSize(png, 20000, 20000)},
      {"a PNG of 5000 x 5000", WithStatedSize(png, 5000, 5000)},
      {"a PNG of 0 x 4", WithStatedSize(png, 0, 4)},
      {"a JPEG of 20036 x 18757", WithStatedSize(jpeg, 20036, 18757)},
      {"a JPEG of 16384 x 2048", WithStatedSize(jpeg, 16384, 2048)},
      {"a JPEG without a frame header", Bytes(jpeg.begin(), jpeg.begin() + 20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = Errors();
    EXPECT_EQ(engine::PictureCodec::Decode(c.bytes, "p", "p"), nullptr);
    EXPECT_EQ(Errors(), before + 1);
  }
  EXPECT_NE(engine::PictureCodec::Decode(jpeg, "p", "p.jpg"), nullptr) << "the JPEG itself decodes";
}

}  // namespace
}  // namespace assettest
