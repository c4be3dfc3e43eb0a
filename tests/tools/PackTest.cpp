// Packing small content folders made by the test: entry kinds, main asset,
// names, incremental packing, and content errors that must fail the pack.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>

#include "PackerFixture.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/ZipArchive.h"
#include "engine/canvas/SpriteAtlas.h"
#if AVG_TEST_MOVIE
#include "engine/movie/MovieDecoder.h"
#endif
#if AVG_TEST_AUDIO
#include "engine/audio/AudioBank.h"
#include "engine/audio/AudioClip.h"
#endif

namespace packertest {
namespace {

using engine::Asset;
using engine::AssetBundle;

// Writes small content folders, packs them and checks both the report and the files that come out,
// usually by loading the bundles back through the engine. The fixture gives each test its own
// content and output folders and clears the log counts, so a test can compare error counts
// directly. Tests that pack more than once rely on the output left by the earlier run, unless they
// delete it to force a full pack. This one-layer red square serves as the picture wherever its
// content hardly matters.
const char* kDot = R"({"width": 4, "height": 4, "layers": [{"shape": "rect", "rect": [0, 0, 4, 4], "color": "#FF0000"}]})";

// Shifts a file's modification time; a negative number of seconds makes it older.
void Age(const fs::path& p, int seconds) {
  fs::last_write_time(p, fs::last_write_time(p) + std::chrono::seconds(seconds));
}

// Both joiners lower-case the name. BundleFileName puts a dot before an extension that already
// starts with one, hence the double dot, while PathBundleFileName appends the extension as it is.
TEST_F(PackerTest, JoinersGiveTheLoadersNames) {
  EXPECT_EQ(avgpack::BundleFileName("ui/UIMain", ".bytes"), "ui/uimain..bytes");
  EXPECT_EQ(avgpack::BundleFileName("bytefile/roledata", ".bytes"), "bytefile/roledata..bytes");
  EXPECT_EQ(avgpack::PathBundleFileName("atlas/common.spriteatlas", ".bytes"), "atlas/common.spriteatlas.bytes");
  EXPECT_EQ(avgpack::PathBundleFileName("GameSetting.bytes", ".bytes"), "gamesetting.bytes.bytes");
}

TEST_F(PackerTest, EveryKindOfSourceBecomesItsEntry) {
  // The main asset's name sorts last on purpose: when it comes first in the bundle's list, only
  // this setting can have put it there.
  Write("bundles/misc/stuff/bundle.json", R"({"main": "zz_last"})");
  Write("bundles/misc/stuff/red.art.json", kDot);
  Write("bundles/misc/stuff/photo.art.json",
        R"({"width": 8, "height": 8, "format": "jpeg", "background": "#0000FF"})");
  // The atlas description is built by pasting the dot's JSON in as the art of both sprites.
  Write("bundles/misc/stuff/icons.spriteatlas.json", std::string(R"({"sprites": [{"name": "a", "art": )") + kDot +
                                                           R"(}, {"name": "b", "pivot": [0, 0], "art": )" + kDot + "}]}");
  Write("bundles/misc/stuff/beep.tone.json", R"({"seconds": 0.25, "notes": [{"frequency": 880}]})");
  Write("bundles/misc/stuff/zz_last.txt", "main");
  Write("bundles/misc/stuff/table.json", R"({"rows": []})");
  avgpack::PackReport r = PackTest();
  ASSERT_TRUE(r.Ok());
  AssetBundle* b = Open("Bundles/Android/misc/stuff..bytes");
  ASSERT_NE(b, nullptr);
  // The main entry leads and the others follow in name order. The atlas adds a second entry,
  // icons_page, for its picture, and bundle.json itself is not packed as an asset.
  EXPECT_EQ(b->AllAssetNames(),
            (std::vector<std::string>{"zz_last", "beep", "icons", "icons_page", "photo", "red", "table"}));
  EXPECT_EQ(b->MainAsset()->Get<engine::TextAsset>()->Text(), "main");
  engine::Color red = b->LoadAsset("red")->Get<engine::Texture>()->GetPixel(1, 1);
  // Exact comparison works here because the picture is kept without loss; the JPEG below needs a
  // tolerance.
  EXPECT_EQ(red.r, 1);
  EXPECT_EQ(red.g, 0);
  EXPECT_NEAR(b->LoadAsset("photo")->Get<engine::Texture>()->GetPixel(4, 4).b, 1, 0.05);
  auto atlas = b->LoadAsset("icons.spriteatlas")->Get<engine::SpriteAtlas>();
  ASSERT_NE(atlas, nullptr);
  ASSERT_EQ(atlas->Count(), 2u);
  EXPECT_EQ(atlas->Find("b")->pivot.x, 0);
  // Packed sprites do not overlap and show their own pixels.
  engine::Rect ra = atlas->Find("a")->rect, rb = atlas->Find("b")->rect;
  // Two rectangles are apart when one ends before the other begins on either axis, so one true
  // comparison out of the four is enough.
  EXPECT_TRUE(ra.x + ra.width <= rb.x || rb.x + rb.width <= ra.x || ra.y + ra.height <= rb.y || rb.y + rb.height <= ra.y);
  // One pixel in from the corner is inside the 4 x 4 sprite, so this reads b's own red and not a
  // neighbour or a gap.
  EXPECT_EQ(atlas->GetTexture()->GetPixel(static_cast<int>(rb.x + 1), static_cast<int>(rb.y + 1)).r, 1);
  // A JSON file without one of the special double endings is packed as text, unchanged.
  EXPECT_EQ(b->LoadAsset("table")->Get<engine::TextAsset>()->Text(), R"({"rows": []})");
#if AVG_TEST_AUDIO
  auto clip = b->LoadAsset("beep")->Get<engine::AudioClip>();
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->Length(), 0.25, 0.01);
#endif
}

TEST_F(PackerTest, PaintedPicturesArePackedStoredAndTheSameEveryRun) {
  Write("bundles/pics/bundle.json", "{}");
  Write("bundles/pics/red.art.json", kDot);
  Write("bundles/pics/glow.art.json",
        R"({"width": 96, "height": 40, "layers": [{"shape": "rect", "rect": [10, 5, 60, 30], "color": "#40C0FF80"}]})");
  // Dropping the dot's opening brace lets the format key be spliced in front of its other keys.
  Write("bundles/pics/old.art.json", std::string(R"({"format": "png", )") + std::string(kDot).substr(1));
  Write("bundles/pics/icons.spriteatlas.json", std::string(R"({"sprites": [{"name": "a", "art": )") + kDot + "}]}");
  ASSERT_TRUE(PackTest().Ok());
  // Kept for the byte comparison after the second pack.
  const auto first = engine::File::ReadBytes((out / "Bundles/Android/pics..bytes").string());
  ASSERT_TRUE(first.has_value());
  std::string error;
  auto zip = engine::ZipArchive::Open(*first, &error);
  ASSERT_NE(zip, nullptr) << error;
  std::vector<std::string> names;
  for (const auto& e : zip->Entries()) {
    names.push_back(e.name);
    // Every picture entry is compressed already: stored, not deflated again.
    if (!e.name.ends_with(".spriteatlas")) {
      EXPECT_EQ(e.size, e.compressedSize) << e.name;
    }
  }
  // Sorted so that the check does not depend on the order of entries in the archive.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"glow.pxz", "icons.spriteatlas", "icons_page.pxz", "old.png", "red.pxz"}));
  AssetBundle* b = Open("Bundles/Android/pics..bytes");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->LoadAsset("red")->Get<engine::Texture>()->GetPixel(1, 1).r, 1);
  // The rectangle covers x from 10 to 70 and y from 5 to 35, so (40, 20) is well inside. Alpha
  // 0x80 is 128 / 255, about 0.502, and blue stays at 1, which shows that colour is not multiplied
  // by alpha.
  engine::Color glow = b->LoadAsset("glow")->Get<engine::Texture>()->GetPixel(40, 20);
  EXPECT_NEAR(glow.a, 0.5, 0.01);
  EXPECT_NEAR(glow.b, 1, 0.01);
  EXPECT_EQ(b->LoadAsset("old")->Get<engine::Texture>()->GetPixel(1, 1).r, 1);
  b->Unload(true);

  // Packed again from scratch, the bundle has the same bytes.
  fs::remove_all(out);
  // With the output folder gone nothing can be skipped, so equal bytes mean that painting,
  // compression and archive headers all repeat exactly. A timestamp of the run in the archive
  // would break this.
  ASSERT_TRUE(PackTest().Ok());
  EXPECT_EQ(engine::File::ReadBytes((out / "Bundles/Android/pics..bytes").string()), first);
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0);
}

TEST_F(PackerTest, PathNamesAndManifestFollowTheOptions) {
  // Each entry in paths gives the bundle one more file name, beside the one taken from its folder.
  Write("bundles/atlas/common/bundle.json", R"({"paths": ["atlas/common.spriteatlas"]})");
  Write("bundles/atlas/common/x.art.json", kDot);
  Write("bundles/ui/form/bundle.json", R"({"dependencies": ["atlas/common"]})");
  Write("bundles/ui/form/form.txt", "f");
  // Built by hand because PackFrom sets only the two folders and leaves the other options at their
  // defaults.
  avgpack::PackOptions o;
  o.contentDir = content.string();
  o.outDir = out.string();
  o.bundleFolder = "Streaming";
  o.platform = "Linux";
  o.bundleExt = ".ab";
  ASSERT_TRUE(avgpack::Pack(o).Ok());
  EXPECT_TRUE(fs::is_regular_file(out / "Streaming/Linux/atlas/common..ab"));
  EXPECT_TRUE(fs::is_regular_file(out / "Streaming/Linux/atlas/common.spriteatlas.ab"));
  EXPECT_TRUE(fs::is_regular_file(out / "Streaming/Linux/ui/form..ab"));
  // The manifest bundle is named after the platform and has no extension, whatever bundleExt says.
  AssetBundle* mb = Open("Streaming/Linux/Linux");
  ASSERT_NE(mb, nullptr);
  auto m = mb->LoadAsset("AssetBundleManifest")->Get<engine::AssetBundleManifest>();
  // bundle.json names the dependency by folder, but the manifest lists it by packed file name.
  EXPECT_EQ(m->GetDirectDependencies("ui/form..ab"), (std::vector<std::string>{"atlas/common..ab"}));
  EXPECT_TRUE(m->Contains("atlas/common.spriteatlas.ab"));
}

TEST_F(PackerTest, OnlyChangedBundlesAreRepacked) {
  Write("bundles/a/bundle.json", "{}");
  Write("bundles/a/x.art.json", kDot);
  Write("bundles/b/bundle.json", "{}");
  Write("bundles/b/y.txt", "y");
  Write("loose/Lua/Init.lua.bytes", "return 1");
  avgpack::PackReport first = PackTest();
  ASSERT_TRUE(first.Ok());
  EXPECT_EQ(first.written, 4);  // two bundles, the manifest, one loose file
  // Loose files keep their path and case, without the leading loose folder.
  EXPECT_EQ(engine::File::ReadText((out / "Lua/Init.lua.bytes").string()), "return 1");

  avgpack::PackReport second = PackTest();
  EXPECT_EQ(second.written, 0);
  // The skipped count covers the same four outputs that the first pack wrote.
  EXPECT_EQ(second.skipped, 4);

  // Everything packed so far is a while old; then one input changes.
  for (const fs::path& dir : {content, out})
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (e.is_regular_file()) Age(e.path(), -10);
  // Inputs and outputs were moved back together, so their order in time is unchanged. This write
  // is then about ten seconds newer than the packed bundle, which even a coarse file clock can
  // tell apart.
  Write("bundles/b/y.txt", "changed");
  avgpack::PackReport third = PackTest();
  // The manifest is not rewritten: b has new content, but no bundle name or dependency changed.
  EXPECT_EQ(third.writtenFiles, std::vector<std::string>{"Bundles/Android/b..bytes"});
  EXPECT_EQ(Open("Bundles/Android/b..bytes")->LoadAsset("y")->Get<engine::TextAsset>()->Text(), "changed");

  // A new bundle changes the manifest too.
  Write("bundles/c/bundle.json", R"({"dependencies": ["b"]})");
  Write("bundles/c/z.txt", "z");
  avgpack::PackReport fourth = PackTest();
  // The list is compared in order, the bundle first and the manifest after it. Bundle b is only
  // named as a dependency, so it is not packed again.
  EXPECT_EQ(fourth.writtenFiles, (std::vector<std::string>{"Bundles/Android/c..bytes", "Bundles/Android/Android"}));
}

TEST_F(PackerTest, ContentErrorsFailThePackWithALog) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
  };
  // Each case holds one mistake and little else. In the last one, the path "b." plus ".bytes"
  // gives "b..bytes", which is also the file name of bundle b. In the atlas case, a sprite 20 wide
  // cannot fit a page of at most 16.
  const Case cases[] = {
      {"missing dependency", {{"bundles/a/bundle.json", R"({"dependencies": ["nowhere"]})"}}},
      {"dependency loop",
       {{"bundles/a/bundle.json", R"({"dependencies": ["b"]})"}, {"bundles/b/bundle.json", R"({"dependencies": ["a"]})"}}},
      {"upper-case name", {{"bundles/UI/bundle.json", "{}"}}},
      {"unknown setting", {{"bundles/a/bundle.json", R"({"mian": "x"})"}}},
      {"bad bundle.json", {{"bundles/a/bundle.json", "{"}}},
      {"main not there", {{"bundles/a/bundle.json", R"({"main": "ghost"})"}, {"bundles/a/x.txt", "x"}}},
      {"unknown shape", {{"bundles/a/bundle.json", "{}"}, {"bundles/a/x.art.json", R"({"width": 2, "height": 2, "layers": [{"shape": "blob"}]})"}}},
      {"too big", {{"bundles/a/bundle.json", "{}"}, {"bundles/a/x.art.json", R"({"width": 100000, "height": 2})"}}},
      {"atlas without art", {{"bundles/a/bundle.json", "{}"}, {"bundles/a/i.spriteatlas.json", R"({"sprites": [{"name": "s"}]})"}}},
      {"atlas too small", {{"bundles/a/bundle.json", "{}"},
                           {"bundles/a/i.spriteatlas.json",
                            R"({"maxSize": 16, "sprites": [{"name": "s", "art": {"width": 20, "height": 4}}]})"}}},
      {"bad tone", {{"bundles/a/bundle.json", "{}"}, {"bundles/a/t.tone.json", R"({"seconds": -1})"}}},
      {"bad bank", {{"sound/se.bank.json", R"({"cues": [{"name": "x"}]})"}}},
      {"movie without shots", {{"movie/m.movie.json", R"({"width": 32, "height": 16})"}}},
      {"movie of odd size", {{"movie/m.movie.json", R"({"width": 33, "height": 16, "shots": [{"seconds": 1}]})"}}},
      {"same file twice", {{"bundles/a/bundle.json", R"({"paths": ["b."]})"}, {"bundles/b/bundle.json", "{}"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    // The fixture gives fresh folders per test, not per case. Files left by an earlier case would
    // make the next pack fail for the wrong reason.
    fs::remove_all(content, ec);
    fs::remove_all(out, ec);
    for (const auto& [file, text] : c.files) Write(file, text);
    int before = Errors();
    avgpack::PackReport r = PackTest();
    EXPECT_FALSE(r.Ok());
    // At least one new error is asked for, not exactly one, because a single mistake may be
    // reported more than once.
    EXPECT_GT(Errors(), before);
  }
}

// Another user who runs the game reads the packed folder: files come out
// readable by all and folders searchable, as far as the umask allows, even
// where a killed pack left a private temporary beside a target.
TEST_F(PackerTest, PackedFilesAndFoldersAreReadableByAllAsTheUmaskAllows) {
  // The umask to pack under, and the exact modes expected for files and folders.
  struct Case {
    mode_t umask;
    fs::perms file;
    fs::perms folder;
  };
  using P = fs::perms;
  const P rw_r__r__ = P::owner_read | P::owner_write | P::group_read | P::others_read;
  const P rwxr_xr_x = P::owner_all | P::group_read | P::group_exec | P::others_read | P::others_exec;
  // Files start from 0644 and folders from 0777, and the umask only takes bits away. So 002 gives
  // folders 0775 but leaves files at 0644, and 027 gives 0750 and 0640.
  const Case cases[] = {
      {022, rw_r__r__, rwxr_xr_x},
      {002, rw_r__r__, rwxr_xr_x | P::group_write},  // files: only their owner writes
      {027, P::owner_read | P::owner_write | P::group_read, P::owner_all | P::group_read | P::group_exec},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "umask 0" << std::oct << c.umask);
    std::error_code ec;
    fs::remove_all(content, ec);
    fs::remove_all(out, ec);
    Write("bundles/ui/deep/form/bundle.json", "{}");
    Write("bundles/ui/deep/form/x.art.json", kDot);
    Write("loose/Lua/AVG/Story/1.lua.bytes", "return 1");
    // A private temporary of one target, as a killed run under another umask left it.
    fs::create_directories(out / "Lua/AVG/Story");
    std::ofstream(out / "Lua/AVG/Story/1.lua.bytes.tmp") << "half";
    // If the pack wrote into this leftover and renamed it, the target would keep mode 0600 and
    // fail the check below.
    fs::permissions(out / "Lua/AVG/Story/1.lua.bytes.tmp", P::owner_read | P::owner_write);

    // The umask belongs to the whole process, so it is changed for the pack alone. It is put back
    // before the assertions, which may leave the test early.
    const mode_t saved = ::umask(c.umask);
    const avgpack::PackReport r = PackTest();
    ::umask(saved);
    ASSERT_TRUE(r.Ok());
    // An empty pack would let the loop below pass without checking a single file.
    ASSERT_FALSE(r.writtenFiles.empty());
    EXPECT_FALSE(fs::exists(out / "Lua/AVG/Story/1.lua.bytes.tmp"));
    int files = 0, folders = 0;
    for (const auto& e : fs::recursive_directory_iterator(out)) {
      const P mode = e.status().permissions();
      if (e.is_directory()) {
        ++folders;
        // The folder the test made itself has the test's own umask.
        if (e.path() == out / "Lua" || e.path() == out / "Lua/AVG" || e.path() == out / "Lua/AVG/Story") continue;
        EXPECT_EQ(mode, c.folder) << e.path();
      } else {
        ++files;
        EXPECT_EQ(mode, c.file) << e.path();
      }
    }
    // Every file on disk must be one that the report names, so a stray temporary would show up
    // here.
    EXPECT_EQ(files, static_cast<int>(r.writtenFiles.size()));
    // The four are Bundles, Android, ui and deep; form becomes a file. Lua, AVG and Story bring
    // the count to seven.
    EXPECT_EQ(folders, 7);  // Bundles/Android/ui/deep, besides Lua/AVG/Story
  }
}

TEST_F(PackerTest, MissingContentFolderFails) {
  avgpack::PackReport r = PackFrom(root / "nothing-here");
  EXPECT_FALSE(r.Ok());
  // A missing folder is reported once and not again by later steps.
  EXPECT_EQ(Errors(), 1);
}

#if AVG_TEST_AUDIO
TEST_F(PackerTest, CueBankHoldsItsGeneratedCues) {
  // The leading sound folder is dropped and the ending replaced, so this packs to Sound/SE.acb.
  Write("sound/Sound/SE.bank.json", R"({"cues": [
    {"name": "se_click", "category": "SE", "tone": {"seconds": 0.1, "notes": [{"wave": "square", "frequency": 1000}]}},
    {"name": "bgm_loop", "loop": true, "tone": {"seconds": 0.5, "notes": [{"wave": "triangle", "frequency": 220}]}}]})");
  ASSERT_TRUE(PackTest().Ok());
  auto bytes = engine::File::ReadBytes((out / "Sound/SE.acb").string());
  ASSERT_TRUE(bytes);
  auto bank = engine::AudioBank::Load("Sound/SE", *bytes);
  ASSERT_NE(bank, nullptr);
  EXPECT_EQ(bank->CueCount(), 2u);
  // The tone lasts 0.1 seconds, which is 100 ms.
  EXPECT_EQ(bank->CueLengthMs("se_click"), 100);
  EXPECT_TRUE(bank->GetCueInfo("bgm_loop")->loop);
  EXPECT_EQ(bank->GetCueInfo("se_click")->category, "SE");
}
#endif

#if AVG_TEST_MOVIE
TEST_F(PackerTest, MovieShowsItsShotsAndCarriesItsSound) {
  // Two shots of half a second at 10 frames per second make ten frames. The art gives no size of
  // its own, and the second shot fades out over its whole length.
  Write("movie/usm/op.usm.movie.json", R"({"width": 64, "height": 36, "fps": 10,
    "shots": [{"seconds": 0.5, "art": {"background": "#FF0000"}},
              {"seconds": 0.5, "fadeOut": 0.5, "art": {"background": "#0000FF"}}],
    "sound": {"seconds": 1, "notes": [{"frequency": 440}]}})");
  avgpack::PackReport r = PackTest();
  ASSERT_TRUE(r.Ok());
  // The manifest is written even when the content has no bundles. The movie loses its leading
  // folder and its .movie.json ending.
  EXPECT_EQ(r.writtenFiles, (std::vector<std::string>{"Bundles/Android/Android", "usm/op.usm"}));
  auto bytes = engine::File::ReadBytes((out / "usm/op.usm").string());
  ASSERT_TRUE(bytes);
  engine::MovieDecoder movie;
  std::string error;
  ASSERT_TRUE(movie.Open(std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes)), true, error)) << error;
  EXPECT_EQ(movie.Width(), 64);
  EXPECT_EQ(movie.Height(), 36);
  // One frame lasts 0.1 seconds, so the tolerance allows the length to be off by one frame.
  EXPECT_NEAR(movie.Length(), 1.0, 0.11);
  ASSERT_NE(movie.Audio(), nullptr);
  EXPECT_NEAR(movie.Audio()->Seconds(), 1.0, 0.1);
  engine::Texture frame(64, 36);
  // 0.2 seconds is well inside the red shot. The bounds are loose because the video is compressed
  // with loss.
  ASSERT_TRUE(movie.ShowAt(0.2, frame, error)) << error;
  EXPECT_GT(frame.GetPixel(32, 18).r, 0.85);
  EXPECT_LT(frame.GetPixel(32, 18).b, 0.15);
  // This is 0.05 seconds into the blue shot, a tenth of the way through its fade, so the bound for
  // blue is lower than the one for red.
  ASSERT_TRUE(movie.ShowAt(0.55, frame, error)) << error;
  EXPECT_GT(frame.GetPixel(32, 18).b, 0.7);
  EXPECT_LT(frame.GetPixel(32, 18).r, 0.15);
  // Movies take part in incremental packing too, so an unchanged one is not encoded again.
  EXPECT_EQ(PackTest().written, 0);
}
#endif

}  // namespace
}  // namespace packertest
