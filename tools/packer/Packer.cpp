/*
 * Turns a content folder into the game's output tree: zipped bundles and their manifest, sound
 * banks, movies and loose copies. A run first collects bundle folders and data tables in bundles_
 * and writes them only if names and dependencies hold together; banks, movies and loose files are
 * handled either way. Apart from the manifest, outputs are skipped when UpToDate finds them no
 * older than their inputs. Results pass through Write and errors through Fail, which both count in
 * report_, so a run goes on after an error and can report several.
 */
#include "tools/packer/Packer.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetJson.h"
#include "engine/assets/AssetKinds.h"
#include "engine/assets/PackedPicture.h"
#include "engine/assets/PictureCodec.h"
#include "engine/assets/ZipArchive.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/File.h"
#include "engine/platform/Json.h"
#include "tools/packer/ArtPainter.h"
#include "tools/packer/OggWriter.h"
#include "tools/packer/ToneSynth.h"
#include "tools/tables/TableWriter.h"
#if AVGPACK_AUDIO
#include "engine/audio/AudioBank.h"
#endif
#if AVGPACK_MOVIE
#include "engine/movie/MovieEncoder.h"
#endif

namespace avgpack {

namespace fs = std::filesystem;
using engine::Format;
using engine::Log;
using engine::assetjson::AssetDataError;
using engine::assetjson::Json;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Time = fs::file_time_type;

std::string Lower(std::string_view s) { return engine::AssetLower(s); }

// The name must be longer than the suffix, so a file called just ".art.json" does not match and
// cutting the suffix never leaves an empty base name.
bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() > suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Bundle and path names: lower-case letters, digits, '_', '-', '.', and '/'
// between non-empty parts that are not "." or "..".
bool GoodName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == '/'))
      return false;
  // Walks the parts between slashes: "ui/uitest" gives "ui" and "uitest", then start becomes 10,
  // past the end. "ui//x" has an empty part and is refused, and refusing ".." keeps outputs from
  // climbing out of their folder.
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

// The error_code form turns a missing file into an empty result instead of an exception; UpToDate
// reads that as "must be packed".
std::optional<Time> MTime(const fs::path& p) {
  std::error_code ec;
  Time t = fs::last_write_time(p, ec);
  if (ec) return std::nullopt;
  return t;
}

std::optional<Json> ReadJsonFile(const fs::path& p) {
  auto text = engine::File::ReadText(p.string());
  if (!text) return std::nullopt;
  return engine::ParseJson(*text, p.string());
}

struct Entry {
  std::string name;
  Bytes data;
  bool compress;
};

struct BundleSource {
  std::string name;  // "ui/uitest"
  fs::path dir;
  std::vector<fs::path> files;  // entry sources, sorted, bundle.json left out
  // Compared without suffix or case. Empty means that the entries keep their order.
  std::string main;
  std::vector<std::string> dependencies;
  std::vector<std::string> paths;  // also written as "<path>" + extension
  // Font files installed on the packing machine, copied in as entries
  // "<entry>" + the file's own suffix (bundle.json "systemFonts").
  struct SystemFont {
    fs::path file;
    std::string entry;
  };
  std::vector<SystemFont> systemFonts;
  bool table = false;  // a data table: files holds its one source, content/tables/<name>.json
};

class Packer {
 public:
  explicit Packer(const PackOptions& o) : o_(o) {}

  PackReport Run() {
    const fs::path content(o_.contentDir);
    if (!fs::is_directory(content)) {
      Log::Error(Format("Packer: content folder {0} not found", o_.contentDir));
      ++report_.failed;
      return report_;
    }
    // The packer's own file time counts as an input of every timed output, so a rebuilt packer
    // repacks what older ones wrote.
    if (!o_.packerPath.empty()) packerTime_ = MTime(o_.packerPath);
    ScanBundles(content / "bundles");
    ScanTables(content / "tables");
    // Packing relies on what this checks: each dependency can be found and no two bundles claim
    // one file name.
    if (CheckGraph()) {
      for (const BundleSource& b : bundles_) PackBundle(b);
      WriteManifest();
    }
    PackBanks(content / "sound");
    PackMovies(content / "movie");
    CopyLoose(content / "loose");
    return report_;
  }

 private:
  // ---- bundles

  void ScanBundles(const fs::path& root) {
    if (!fs::is_directory(root)) return;
    std::vector<fs::path> dirs;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
      if (it->is_regular_file() && it->path().filename() == "bundle.json") dirs.push_back(it->path().parent_path());
    // Directory order is unspecified, so sorting gives every run the same order of bundles, log
    // lines and manifest entries.
    std::sort(dirs.begin(), dirs.end());
    for (const fs::path& dir : dirs) {
      BundleSource b;
      // The name is the folder's path below the root, such as "font/face". A bundle.json in the
      // root itself gives ".", which GoodName refuses.
      b.name = fs::relative(dir, root).generic_string();
      b.dir = dir;
      if (!GoodName(b.name)) {
        Fail(Format("bundle folder \"{0}\": names are lower case letters, digits, '_', '-', '.' and '/'", b.name));
        continue;
      }
      if (!ReadSettings(b)) continue;
      // Subfolders are not entered; one with its own bundle.json is a bundle of its own.
      for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().filename() != "bundle.json") b.files.push_back(e.path());
      std::sort(b.files.begin(), b.files.end());
      bundles_.push_back(std::move(b));
    }
  }

  // content/tables/<file>.json -> bundle "bytefile/<file>" holding the text
  // asset "<file>.bytes", the table file the game reads.
  void ScanTables(const fs::path& root) {
    if (!fs::is_directory(root)) return;
    std::vector<fs::path> sources;
    for (const auto& e : fs::directory_iterator(root))
      if (e.is_regular_file() && e.path().extension() == ".json") sources.push_back(e.path());
    std::sort(sources.begin(), sources.end());
    for (const fs::path& source : sources) {
      const std::string file = source.stem().string();
      if (!avgtables::IsTableFile(file)) {
        Fail(Format("table source {0}: no table is named \"{1}\"", source.filename().string(), file));
        continue;
      }
      BundleSource b;
      b.name = "bytefile/" + file;
      b.dir = root;
      b.files = {source};
      b.main = file;
      b.table = true;
      bundles_.push_back(std::move(b));
    }
  }

  // Reads bundle.json into `b`. The helpers throw on malformed values, and the catch turns that
  // into one logged failure that names the bundle.
  bool ReadSettings(BundleSource& b) {
    auto json = ReadJsonFile(b.dir / "bundle.json");
    if (!json) return Fail(Format("bundle \"{0}\": bundle.json is unreadable", b.name));
    try {
      using namespace engine::assetjson;
      Object(*json, "bundle.json");
      // A misspelt key fails the bundle instead of being silently ignored.
      for (const auto& [key, value] : json->items())
        if (key != "main" && key != "dependencies" && key != "paths" && key != "systemFonts")
          throw AssetDataError(Format("unknown setting \"{0}\"", key));
      b.main = Text(*json, "main");
      for (const Json& d : Array(*json, "dependencies")) {
        // Only the form of the name is checked here, since the bundle it names may not be scanned
        // yet; CheckGraph looks it up later.
        if (!d.is_string() || !GoodName(d.get<std::string>())) throw AssetDataError("a dependency must be a bundle name");
        b.dependencies.push_back(d.get<std::string>());
      }
      for (const Json& p : Array(*json, "paths")) {
        if (!p.is_string() || !GoodName(p.get<std::string>())) throw AssetDataError("a path must be a lower-case path");
        b.paths.push_back(p.get<std::string>());
      }
      // [{"file": "/usr/share/fonts/.../x.ttc", "name": "x"}]: fonts too large
      // or too licence-bound to keep in content/ come from the system.
      for (const Json& f : Array(*json, "systemFonts")) {
        Object(f, "a system font");
        const fs::path file(RequiredText(f, "file"));
        const std::string entry = RequiredText(f, "name");
        // Lowered before the test, so "Face.TTC" is accepted; the entry name gets its suffix
        // lowered in the same way.
        const std::string suffix = Lower(file.extension().string());
        if (!file.is_absolute()) throw AssetDataError("a system font's \"file\" must be an absolute path");
        if (suffix != ".ttf" && suffix != ".otf" && suffix != ".ttc")
          throw AssetDataError(Format("system font {0}: only .ttf, .otf and .ttc files are fonts", file.string()));
        // GoodName allows '/', so it is excluded separately.
        if (!GoodName(entry) || entry.find('/') != std::string::npos)
          throw AssetDataError("a system font's \"name\" must be a lower-case file name without '/'");
        // Whether the file exists is left to AddSystemFont, so an unchanged bundle costs only a
        // time check.
        b.systemFonts.push_back({file, entry});
      }
      return true;
    } catch (const std::exception& e) {
      return Fail(Format("bundle \"{0}\": {1}", b.name, e.what()));
    }
  }

  // The pointer leads into bundles_ and holds only while that vector does not grow, which is so
  // once both scans are done.
  const BundleSource* FindBundle(std::string_view name) const {
    for (const auto& b : bundles_)
      if (b.name == name) return &b;
    return nullptr;
  }

  // Every dependency exists and none loops back.
  bool CheckGraph() {
    // Gathers all missing dependencies and name clashes before giving up, so one run lists them
    // all.
    bool ok = true;
    // Holds the output names of all bundles together, so an extra path can clash with another
    // bundle's name or with a path of its own bundle.
    std::set<std::string> files;
    for (const auto& b : bundles_) {
      for (const auto& d : b.dependencies)
        if (!FindBundle(d)) ok = Fail(Format("bundle \"{0}\" depends on \"{1}\", which is not in content/", b.name, d));
      for (const auto& name : OutputNames(b))
        if (!files.insert(name).second) ok = Fail(Format("two bundles would both be written as \"{0}\"", name));
    }
    // Loops dereferences what FindBundle returns, so it may run only when every dependency is
    // known to exist.
    if (!ok) return false;
    for (const auto& b : bundles_) {
      std::vector<std::string> path;
      if (Loops(b, path)) return Fail(Format("bundle dependencies loop: {0}", Joined(path)));
    }
    return true;
  }

  // Depth-first walk where `path` holds the bundles from the start to the current one. Meeting a
  // name already on it is a loop; it is then left in place for the message, as in "a -> b -> a".
  // Names are popped on the way back, so two bundles sharing a dependency are no loop.
  bool Loops(const BundleSource& b, std::vector<std::string>& path) const {
    if (std::find(path.begin(), path.end(), b.name) != path.end()) {
      path.push_back(b.name);
      return true;
    }
    path.push_back(b.name);
    for (const auto& d : b.dependencies)
      if (Loops(*FindBundle(d), path)) return true;
    path.pop_back();
    return false;
  }

  static std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : " -> ") + p;
    return out;
  }

  // The bundle's own file comes first, then one for each extra path; all of them receive the same
  // archive.
  std::vector<std::string> OutputNames(const BundleSource& b) const {
    std::vector<std::string> out{BundleFileName(b.name, o_.bundleExt)};
    for (const auto& p : b.paths) out.push_back(PathBundleFileName(p, o_.bundleExt));
    return out;
  }

  fs::path BundleDir() const { return fs::path(o_.outDir) / o_.bundleFolder / o_.platform; }

  // Builds the archive once and writes it under each output name. An error anywhere leaves the
  // files of an earlier run untouched, since writing is the last step.
  void PackBundle(const BundleSource& b) {
    std::vector<fs::path> outputs;
    for (const auto& name : OutputNames(b)) outputs.push_back(BundleDir() / name);
    std::vector<fs::path> inputs = b.files;
    // Settings count as an input, so editing them repacks the bundle. A table has no bundle.json.
    if (!b.table) inputs.push_back(b.dir / "bundle.json");
    for (const auto& font : b.systemFonts) inputs.push_back(font.file);
    if (UpToDate(outputs, inputs)) {
      // Counted per file, as Write does, not per bundle.
      report_.skipped += static_cast<int>(outputs.size());
      return;
    }
    std::vector<Entry> entries;
    bool ok = true;
    // The call stands before `&& ok`, so the remaining files are still tried after a failure and
    // their errors logged too.
    for (const fs::path& f : b.files) ok = MakeEntries(b, f, entries) && ok;
    for (const auto& font : b.systemFonts) ok = AddSystemFont(b, font, entries) && ok;
    if (!ok) {
      Fail(Format("bundle \"{0}\" was not written", b.name));
      return;
    }
    if (!b.main.empty()) {
      auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) {
        return Lower(engine::AssetKinds::AssetName(e.name)) == Lower(b.main);
      });
      if (it == entries.end()) {
        Fail(Format("bundle \"{0}\": main asset \"{1}\" is not among its entries", b.name, b.main));
        return;
      }
      // Moves one entry and keeps the others in order: a, b, main, c becomes main, a, b, c.
      std::rotate(entries.begin(), it, it + 1);  // the main asset is the first entry
    }
    engine::ZipWriter zip;
    for (auto& e : entries) zip.Add(e.name, std::move(e.data), e.compress);
    Bytes archive = zip.Finish();
    // An empty archive is how a failed Finish shows here.
    if (archive.empty()) {
      Fail(Format("bundle \"{0}\" could not be archived", b.name));
      return;
    }
    for (const fs::path& out : outputs) Write(out, archive);
  }

  // The entries one source file gives.
  bool MakeEntries(const BundleSource& b, const fs::path& file, std::vector<Entry>& out) {
    const std::string fname = file.filename().string();
    const std::string what = Format("{0}/{1}", b.name, fname);
    if (b.table) {
      auto json = ReadJsonFile(file);
      if (!json) return Fail(Format("table source {0} is unreadable", fname));
      std::string error;
      auto bytes = avgtables::WriteTable(b.main, *json, error);
      if (!bytes) return Fail(Format("table source {0}: {1}", fname, error));
      out.push_back({b.main + ".bytes", std::move(*bytes), true});
      return true;
    }
    if (EndsWith(fname, ".art.json")) {
      auto json = ReadJsonFile(file);
      if (!json) return false;
      auto texture = PaintArt(*json, what);
      if (!texture) return false;
      // "title.art.json" gives the base "title", to which the stored format's suffix is added.
      std::string base = fname.substr(0, fname.size() - std::string_view(".art.json").size());
      std::string format = json->is_object() ? json->value("format", std::string()) : std::string();
      if (format.empty()) {
        // The packer's own format, stored as it is: it decodes several
        // times faster than PNG.
        Bytes packed = engine::PackedPicture::Encode(*texture);
        if (packed.empty()) return false;
        out.push_back({base + std::string(engine::PackedPicture::kSuffix), std::move(packed), false});
      } else if (format == "jpeg") {
        int quality = json->value("quality", 90);
        Bytes jpeg = engine::PictureCodec::EncodeJpeg(*texture, std::clamp(quality, 1, 100));
        if (jpeg.empty()) return false;
        out.push_back({base + ".jpg", std::move(jpeg), false});
      } else if (format == "png") {
        Bytes png = engine::PictureCodec::EncodePng(*texture);
        if (png.empty()) return false;
        out.push_back({base + ".png", std::move(png), false});
      } else {
        return Fail(Format("{0}: \"format\" is png or jpeg (or left out)", what));
      }
      return true;
    }
    if (EndsWith(fname, ".spriteatlas.json")) {
      auto json = ReadJsonFile(file);
      if (!json) return false;
      std::string tag = fname.substr(0, fname.size() - std::string_view(".spriteatlas.json").size());
      return MakeAtlas(tag, *json, what, out);
    }
    if (EndsWith(fname, ".tone.json")) {
      auto json = ReadJsonFile(file);
      if (!json) return false;
      auto wav = SynthesizeWav(*json, what);
      if (!wav) return false;
      std::string base = fname.substr(0, fname.size() - std::string_view(".tone.json").size());
      // WAV samples are not compressed yet, so this entry is deflated in the archive.
      out.push_back({base + ".wav", std::move(*wav), true});
      return true;
    }
    auto bytes = engine::File::ReadBytes(file.string());
    if (!bytes) return false;
    // These formats are compressed already, so deflating them again would cost loading time for
    // next to no gain. The name is lowered for the test only; the entry keeps its own spelling.
    bool compressed = EndsWith(Lower(fname), ".png") || EndsWith(Lower(fname), ".jpg") ||
                      EndsWith(Lower(fname), ".ogg") || EndsWith(Lower(fname), engine::PackedPicture::kSuffix);
    out.push_back({fname, std::move(*bytes), !compressed});
    return true;
  }

  // A font file of the packing machine as the entry "<name>" + its suffix,
  // stored (fonts gain little from compression and load faster without it).
  bool AddSystemFont(const BundleSource& b, const BundleSource::SystemFont& font, std::vector<Entry>& out) {
    // With an error code, a path that cannot be examined counts as not installed instead of
    // throwing.
    std::error_code ec;
    if (!fs::is_regular_file(font.file, ec))
      return Fail(Format("bundle \"{0}\": system font {1} is not installed on this machine", b.name,
                         font.file.string()));
    auto bytes = engine::File::ReadBytes(font.file.string());
    if (!bytes || bytes->empty())
      return Fail(Format("bundle \"{0}\": system font {1} could not be read", b.name, font.file.string()));
    out.push_back({font.entry + Lower(font.file.extension().string()), std::move(*bytes), false});
    return true;
  }

  // {"padding": 2, "maxSize": 2048, "sprites": [{"name", "pivot", "art"}]}
  // -> "<tag>.spriteatlas" (the atlas) and "<tag>_page.pxz" (its page).
  bool MakeAtlas(const std::string& tag, const Json& desc, const std::string& what, std::vector<Entry>& out) {
    // x and y are the place on the page, set anew by each call of `pack` below, so they match the
    // last width tried.
    struct Piece {
      std::string name;
      Json pivot;
      engine::Texture picture;
      int x = 0, y = 0;
    };
    std::vector<Piece> pieces;
    int padding = 2, maxSize = 2048;
    try {
      using namespace engine::assetjson;
      Object(desc, "atlas");
      padding = Integer(desc, "padding", padding);
      maxSize = Integer(desc, "maxSize", maxSize);
      if (padding < 0 || maxSize < 16 || maxSize > 8192) throw AssetDataError("padding or maxSize out of range");
      std::set<std::string> names;
      for (const Json& s : Array(desc, "sprites")) {
        Object(s, "a sprite");
        std::string name = RequiredText(s, "name");
        if (!names.insert(name).second) throw AssetDataError(Format("sprite \"{0}\" given twice", name));
        auto art = s.find("art");
        if (art == s.end()) throw AssetDataError(Format("sprite \"{0}\" has no \"art\"", name));
        auto picture = PaintArt(*art, what + "#" + name);
        if (!picture) return false;
        // Without a pivot the sprite gets its centre.
        Json pivot = s.contains("pivot") ? s["pivot"] : Json::array({0.5, 0.5});
        if (!pivot.is_array() || pivot.size() != 2) throw AssetDataError(Format("sprite \"{0}\": pivot is [x, y]", name));
        pieces.push_back({name, pivot, std::move(*picture)});
      }
      if (pieces.empty()) throw AssetDataError("an atlas needs sprites");
    } catch (const std::exception& e) {
      return Fail(Format("{0}: {1}", what, e.what()));
    }

    // Shelf packing, tallest first, on the narrowest power-of-two page that
    // comes out no taller than it is wide.
    std::vector<std::size_t> order(pieces.size());
    // Indices are sorted instead of the pieces, so that ids and the sprite list follow the
    // description's order.
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // A stable sort keeps sprites of equal height in their given order, so the same description
    // always gives the same page.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return pieces[a].picture.Height() > pieces[b].picture.Height();
    });
    // Fills rows from left to right, each as tall as its tallest sprite. With padding 2 and
    // sprites of 20x20, 10x10 and 10x10, width 16 gives -1. Width 32 puts the small ones on a
    // second shelf at y = 24, for a height of 36. Width 64 holds all three on one shelf, at x = 2,
    // 24 and 36, for a height of 24, so the page is 64 x 24.
    auto pack = [&](int width) -> int {  // the page height, or -1 if a sprite does not fit
      int x = padding, y = padding, shelf = 0;
      for (std::size_t i : order) {
        Piece& p = pieces[i];
        int w = p.picture.Width(), h = p.picture.Height();
        if (w + 2 * padding > width) return -1;
        if (x + w + padding > width) {
          x = padding;
          y += shelf + padding;
          shelf = 0;
        }
        p.x = x;
        p.y = y;
        x += w + padding;
        shelf = std::max(shelf, h);
      }
      return y + shelf + padding;
    };
    int width = 16, height = -1;
    for (; width <= maxSize; width *= 2) {
      height = pack(width);
      if (height > 0 && height <= width) break;
    }
    // No page tried was at least as wide as tall, so the full width is used and the height may now
    // reach maxSize. Packing again also resets the positions, which matters when maxSize is no
    // power of two: 3000 is tried only here, after 2048.
    if (width > maxSize) {
      width = maxSize;
      height = pack(width);
    }
    if (height <= 0 || height > maxSize) return Fail(Format("{0}: sprites do not fit a {1} page", what, maxSize));

    engine::Texture page(width, height, tag + "_page");
    auto& dst = page.MutablePixels();
    Json sprites = Json::array();
    int id = 0;
    for (const Piece& p : pieces) {
      const auto& src = p.picture.Pixels();
      const std::size_t row = static_cast<std::size_t>(p.picture.Width()) * 4;
      // Copies each sprite row by row to its place, four bytes a pixel; the rows of the page are
      // `width` pixels apart, not the sprite's own width.
      for (int r = 0; r < p.picture.Height(); ++r)
        std::copy_n(src.begin() + static_cast<std::ptrdiff_t>(r * row), row,
                    dst.begin() + static_cast<std::ptrdiff_t>((static_cast<std::size_t>(p.y + r) * width + p.x) * 4));
      // Ids start at 1, and the rect is in page pixels.
      sprites.push_back({{"id", ++id},
                         {"name", p.name},
                         {"rect", {p.x, p.y, p.picture.Width(), p.picture.Height()}},
                         {"pivot", p.pivot}});
    }
    Bytes packed = engine::PackedPicture::Encode(page);
    if (packed.empty()) return false;
    Json atlas = {{"name", tag}, {"texture", tag + "_page"}, {"sprites", sprites}};
    std::string text = engine::JsonText(atlas, 1);
    // The atlas text gains from compression; the page is packed already and is stored.
    out.push_back({tag + ".spriteatlas", Bytes(text.begin(), text.end()), true});
    out.push_back({tag + "_page" + std::string(engine::PackedPicture::kSuffix), std::move(packed), false});
    return true;
  }

  // Lists every output file with its dependencies. Dependencies are given by the bundle's main
  // file name, and each extra path repeats the list, so a bundle can be opened under either name.
  void WriteManifest() {
    engine::AssetBundleManifest manifest;
    for (const auto& b : bundles_) {
      std::vector<std::string> deps;
      for (const auto& d : b.dependencies) deps.push_back(BundleFileName(d, o_.bundleExt));
      for (const auto& name : OutputNames(b)) manifest.Add(name, deps);
    }
    std::string text = engine::JsonText(manifest.ToJson(), 1);
    engine::ZipWriter zip;
    zip.Add(std::string(engine::AssetBundleManifest::kAssetName) + ".manifest", text);
    Bytes archive = zip.Finish();
    if (archive.empty()) {
      Fail("the manifest could not be archived");
      return;
    }
    // The manifest is named after the platform within the platform's folder, as in
    // "Bundles/Android/Android".
    fs::path out = BundleDir() / o_.platform;
    // Compared by content, not by time: removing a bundle changes the manifest while leaving no
    // newer input file behind.
    if (!o_.force) {
      auto old = engine::File::Exists(out.string()) ? engine::File::ReadBytes(out.string()) : std::nullopt;
      if (old && *old == archive) {
        ++report_.skipped;
        return;
      }
    }
    Write(out, archive);
  }

  // ---- sound banks

  void PackBanks(const fs::path& root) {
    if (!fs::is_directory(root)) return;
    std::vector<fs::path> descs;
    for (const auto& e : fs::recursive_directory_iterator(root))
      if (e.is_regular_file() && EndsWith(e.path().filename().string(), ".bank.json")) descs.push_back(e.path());
    std::sort(descs.begin(), descs.end());
    for (const fs::path& desc : descs) {
      std::string rel = fs::relative(desc, root).generic_string();
      // "bgm.bank.json" becomes "bgm.acb", in the same subfolder.
      rel = rel.substr(0, rel.size() - std::string_view(".bank.json").size()) + ".acb";
      fs::path out = fs::path(o_.outDir) / rel;
      // Tested before the build switch below, so a packer without audio fails only on banks that
      // need packing.
      if (UpToDate({out}, {desc})) {
        ++report_.skipped;
        continue;
      }
#if AVGPACK_AUDIO
      auto json = ReadJsonFile(desc);
      if (!json) {
        Fail(Format("bank {0} is unreadable", rel));
        continue;
      }
      std::vector<engine::BankCue> cues;
      bool ok = true;
      try {
        using namespace engine::assetjson;
        Object(*json, "bank");
        for (const Json& c : Array(*json, "cues")) {
          Object(c, "a cue");
          engine::BankCue cue;
          cue.name = RequiredText(c, "name");
          cue.loop = Boolean(c, "loop", false);
          cue.category = Text(c, "category");
          auto tone = c.find("tone");
          if (tone == c.end()) throw AssetDataError(Format("cue \"{0}\" has no \"tone\"", cue.name));
          // "format": "ogg" stores the tone as Ogg Vorbis (at "quality",
          // -0.1..1): the long music; the rest stays 16-bit WAV.
          const std::string format = Text(c, "format", "wav");
          if (format != "wav" && format != "ogg")
            throw AssetDataError(Format("cue \"{0}\": \"format\" is \"wav\" or \"ogg\"", cue.name));
          std::optional<Bytes> data;
          if (format == "ogg") {
            // The samples carry no rate of their own, so WriteOgg is told the tone's "rate", or
            // 22050 when it gives none.
            auto samples = SynthesizeSamples(*tone, rel + "#" + cue.name);
            if (samples)
              data = WriteOgg(*samples, Integer(*tone, "rate", 22050), Number(c, "quality", 0.3f), rel + "#" + cue.name);
          } else {
            data = SynthesizeWav(*tone, rel + "#" + cue.name);
          }
          if (!data) {
            // Goes on to the next cue, so every faulty tone is logged in one run; the bank is then
            // dropped as a whole.
            ok = false;
            continue;
          }
          cue.data = std::move(*data);
          cues.push_back(std::move(cue));
        }
      } catch (const std::exception& e) {
        ok = Fail(Format("bank {0}: {1}", rel, e.what()));
      }
      // A failed cue and a failed write both end as an empty bank, which the next test handles in
      // one place.
      Bytes bank = ok ? engine::AudioBank::Write(cues) : Bytes{};
      if (bank.empty()) {
        Fail(Format("bank {0} was not written", rel));
        continue;
      }
      Write(out, bank);
#else
      Fail(Format("bank {0}: this packer was built without engine/audio", rel));
#endif
    }
  }

  // ---- movies

  // content/movie/<path>.movie.json -> <path>:
  //   {"width": 320, "height": 180, "fps": 30, "quality": 3,
  //    "shots": [{"seconds": 1.5, "fadeIn": 0.3, "fadeOut": 0.3, "art": {...}}],
  //    "sound": {tone}}
  void PackMovies(const fs::path& root) {
    if (!fs::is_directory(root)) return;
    std::vector<fs::path> descs;
    for (const auto& e : fs::recursive_directory_iterator(root))
      if (e.is_regular_file() && EndsWith(e.path().filename().string(), ".movie.json")) descs.push_back(e.path());
    std::sort(descs.begin(), descs.end());
    for (const fs::path& desc : descs) {
      std::string rel = fs::relative(desc, root).generic_string();
      // What remains keeps its own suffix: "usm/op.usm.movie.json" is written as "usm/op.usm".
      rel = rel.substr(0, rel.size() - std::string_view(".movie.json").size());
      fs::path out = fs::path(o_.outDir) / rel;
      if (UpToDate({out}, {desc})) {
        ++report_.skipped;
        continue;
      }
#if AVGPACK_MOVIE
      auto json = ReadJsonFile(desc);
      // An unreadable description and a failed encoding both arrive as an empty result.
      auto movie = json ? EncodeMovie(*json, rel) : std::nullopt;
      if (!movie) {
        Fail(Format("movie {0} was not written", rel));
        continue;
      }
      Write(out, *movie);
#else
      Fail(Format("movie {0}: this packer was built without engine/movie", rel));
#endif
    }
  }

#if AVGPACK_MOVIE
  // Encodes all shots in order, then the sound. Each shot is one still picture, drawn once and
  // repeated with a brightness for its fades.
  std::optional<Bytes> EncodeMovie(const Json& desc, const std::string& what) {
    constexpr int kAudioRate = 48000;
    try {
      using namespace engine::assetjson;
      Object(desc, "movie");
      engine::MovieEncoderSettings settings;
      settings.width = Integer(desc, "width", 320);
      settings.height = Integer(desc, "height", 180);
      settings.framesPerSecond = Integer(desc, "fps", 30);
      settings.videoQuality = Integer(desc, "quality", 3);
      auto sound = desc.find("sound");
      std::vector<float> audio;
      if (sound != desc.end()) {
        // The sound is made at the movie's audio rate, the same one the encoder is given below.
        auto samples = SynthesizeSamples(*sound, what + "#sound", kAudioRate);
        if (!samples) return std::nullopt;
        audio = std::move(*samples);
      }
      // A rate of 0 stands for a movie without sound.
      settings.audioRate = audio.empty() ? 0 : kAudioRate;
      settings.audioChannels = 1;
      engine::MovieEncoder encoder;
      if (!encoder.Open(settings)) return std::nullopt;  // logs bad settings
      // Counts bytes, four to a pixel, in spite of its name.
      const std::size_t framePixels = static_cast<std::size_t>(settings.width) * settings.height * 4;
      std::vector<std::uint8_t> frame(framePixels);
      for (const Json& shot : Array(desc, "shots")) {
        Object(shot, "a shot");
        float seconds = RequiredNumber(shot, "seconds");
        float fadeIn = Number(shot, "fadeIn", 0), fadeOut = Number(shot, "fadeOut", 0);
        if (seconds <= 0 || fadeIn < 0 || fadeOut < 0) throw AssetDataError("shot times must be positive");
        // A copy, so the movie's size can be filled in where the art leaves it out. A size that is
        // given must still match, because every frame goes through the same buffer.
        Json art = shot.contains("art") ? shot["art"] : Json::object();
        if (!art.is_object()) throw AssetDataError("a shot's \"art\" must be an object");
        if (!art.contains("width")) art["width"] = settings.width;
        if (!art.contains("height")) art["height"] = settings.height;
        auto picture = PaintArt(art, what);
        if (!picture) return std::nullopt;
        if (picture->Width() != settings.width || picture->Height() != settings.height)
          throw AssetDataError("a shot's art must have the movie's size");
        // Rounded to the nearest frame, 1.5 s at 30 per second being 45, and never fewer than one,
        // so a very short shot still shows.
        const int frames = std::max(1, static_cast<int>(std::lround(seconds * settings.framesPerSecond)));
        const auto& px = picture->Pixels();
        for (int f = 0; f < frames; ++f) {
          // The middle of the frame's time, so a fade does not begin fully black: at 30 per second
          // with a fade-in of 0.3 s, the first frame has t = 0.0167 and a gain of about 0.056.
          float t = (f + 0.5f) / settings.framesPerSecond;
          float gain = 1;
          if (fadeIn > 0) gain = std::min(gain, t / fadeIn);
          // Where both fades overlap, the darker one counts.
          if (fadeOut > 0) gain = std::min(gain, (seconds - t) / fadeOut);
          gain = std::clamp(gain, 0.0f, 1.0f);
          // Every fourth byte is alpha and is set to 255. Colours are multiplied by the picture's
          // alpha, which puts it on black, and then by the gain: 200 at alpha 128 gives 100, and
          // 50 at gain 0.5.
          for (std::size_t i = 0; i < framePixels; ++i)
            frame[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(px[i] * px[i - i % 4 + 3] / 255 * gain + 0.5f);
          if (!encoder.AddFrame(frame)) return std::nullopt;
        }
      }
      // Without "shots" the loop adds no frame, which is reported here instead of finishing an
      // empty movie.
      if (encoder.FrameCount() == 0) throw AssetDataError("a movie needs shots");
      if (!audio.empty() && !encoder.AddAudio(audio)) return std::nullopt;
      return encoder.Finish();
    } catch (const std::exception& e) {
      Fail(Format("movie {0}: {1}", what, e.what()));
      return std::nullopt;
    }
  }
#endif

  // ---- loose files

  void CopyLoose(const fs::path& root) {
    if (!fs::is_directory(root)) return;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
      if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
      // Keeps the path below the loose folder, subfolders included.
      fs::path out = fs::path(o_.outDir) / fs::relative(f, root);
      if (UpToDate({out}, {f})) {
        ++report_.skipped;
        continue;
      }
      auto bytes = engine::File::ReadBytes(f.string());
      if (!bytes) {
        Fail(Format("loose file {0} is unreadable", f.string()));
        continue;
      }
      Write(out, *bytes);
    }
  }

  // ---- shared

  bool UpToDate(const std::vector<fs::path>& outputs, const std::vector<fs::path>& inputs) const {
    if (o_.force) return false;
    std::optional<Time> newest = packerTime_;
    for (const auto& in : inputs) {
      auto t = MTime(in);
      // A missing input forces packing, so the step that reads it gets to report the error.
      if (!t) return false;
      if (!newest || *t > *newest) newest = t;
    }
    for (const auto& out : outputs) {
      auto t = MTime(out);
      if (!t || (newest && *t < *newest)) return false;
    }
    return true;
  }

  // The only place that counts and lists written files; a failed write goes to Fail instead. Paths
  // in the report are relative to the output folder.
  void Write(const fs::path& out, const Bytes& bytes) {
    std::string rel = fs::relative(out, o_.outDir).generic_string();
    if (!engine::File::CreateDirectories(out.parent_path().string()) || !engine::File::WriteBytes(out.string(), bytes)) {
      Fail(Format("{0} could not be written", rel));
      return;
    }
    ++report_.written;
    report_.writtenFiles.push_back(rel);
  }

  // Returns false so that callers can log and leave in one step, with `return Fail(...)` or `ok =
  // Fail(...)`.
  bool Fail(const std::string& why) {
    Log::Error("Packer: " + why);
    ++report_.failed;
    return false;
  }

  // A reference, so the options must outlive the packer. Pack uses its packer within a single
  // expression, while the caller's options still exist.
  const PackOptions& o_;
  PackReport report_;
  std::optional<Time> packerTime_;
  std::vector<BundleSource> bundles_;
};

}  // namespace

// Adds a dot before `ext`, unlike PathBundleFileName: with ".bytes", "font/face" becomes
// "font/face..bytes" here and "font/face.bytes" there.
std::string BundleFileName(std::string_view bundle, std::string_view ext) {
  return Lower(bundle) + "." + std::string(ext);
}

std::string PathBundleFileName(std::string_view path, std::string_view ext) { return Lower(path) + std::string(ext); }

PackReport Pack(const PackOptions& options) { return Packer(options).Run(); }

}  // namespace avgpack
