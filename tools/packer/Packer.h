#pragma once
// The packer: turns content/ into the packed read-only data folder.
//
//   content/bundles/<name>/bundle.json  a bundle named <name> ("ui/uitest"); the
//                                       folder's files become its entries, and
//                                       each "systemFonts" item ({"file": an
//                                       absolute .ttf/.otf/.ttc path, "name"})
//                                       the entry "<name>" + the file's suffix,
//                                       copied from the packing machine (a
//                                       missing file fails the pack)
//   content/sound/<path>.bank.json      a cue bank "<path>.acb" of generated tones
//   content/movie/<path>.movie.json     a movie "<path>" of generated shots and sound
//   content/loose/<path>                copied to "<path>" as it is
//   content/tables/<file>.json          a data table written by the table
//                                       writer as bundle "bytefile/<file>"
//                                       (entry "<file>.bytes", docs/tables.md)
//
// Bundles go to "<bundle folder>/<platform>/" under the output, named the way
// the loaders ask for them (lower case): "<name>" + "." + extension
// ("ui/uitest..bytes" with ".bytes"), and "<path>" + extension for each of
// the bundle's path names ("atlas/common.spriteatlas.bytes"). The manifest
// bundle is "<bundle folder>/<platform>/<platform>". docs/assets.md has the
// formats.
//
// Packing is incremental: an output newer than all of its inputs (and than
// the packer itself) is left alone; the manifest is rewritten only when its
// bytes change.
#include <string>
#include <string_view>
#include <vector>

namespace avgpack {

struct PackOptions {
  std::string contentDir;
  std::string outDir;
  std::string bundleFolder = "Bundles";
  std::string platform = "Android";
  std::string bundleExt = ".bytes";
  // The packer's own file: a newer packer repacks everything. Empty: not counted.
  std::string packerPath;
  bool force = false;  // repack even what is up to date
};

struct PackReport {
  int written = 0;
  int skipped = 0;
  int failed = 0;
  std::vector<std::string> writtenFiles;  // relative to the output folder
  bool Ok() const { return failed == 0; }
};

PackReport Pack(const PackOptions& options);

// "ui/UITest" + ".bytes" -> "ui/uitest..bytes" (the name, a dot, the extension).
std::string BundleFileName(std::string_view bundle, std::string_view ext);
// "atlas/common.spriteatlas" + ".bytes" -> "atlas/common.spriteatlas.bytes".
std::string PathBundleFileName(std::string_view path, std::string_view ext);

}  // namespace avgpack
