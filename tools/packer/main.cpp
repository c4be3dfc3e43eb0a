// avgpack: packs content/ into the packed read-only data folder.
//
//   avgpack --content DIR --out DIR [--bundle-folder Bundles] [--platform Android]
//           [--bundle-ext .bytes] [--force] [--stamp FILE]
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/File.h"
#include "tools/packer/Packer.h"

namespace {

// Returns 2, which main passes on as the exit status, so a caller can tell a bad command line from
// a failed run, which exits with 1.
int Usage() {
  std::fprintf(stderr,
               "usage: avgpack --content DIR --out DIR [--bundle-folder NAME] [--platform NAME]\n"
               "               [--bundle-ext EXT] [--force] [--stamp FILE]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  avgpack::PackOptions options;
  std::string stamp;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the argument after the option and moves i onto it, so the loop does not read that
    // value as an option. It returns false when the option is the last argument, which leads to
    // the usage text.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    bool ok = true;
    if (a == "--content") ok = value(options.contentDir);
    else if (a == "--out") ok = value(options.outDir);
    else if (a == "--bundle-folder") ok = value(options.bundleFolder);
    else if (a == "--platform") ok = value(options.platform);
    else if (a == "--bundle-ext") ok = value(options.bundleExt);
    else if (a == "--stamp") ok = value(stamp);
    else if (a == "--force") options.force = true;
    else ok = false;
    if (!ok) return Usage();
  }
  if (options.contentDir.empty() || options.outDir.empty()) return Usage();
  std::error_code ec;
  // The error_code overload keeps an unreadable link from throwing; packerPath is then empty and
  // packing goes on.
  options.packerPath = std::filesystem::read_symlink("/proc/self/exe", ec).string();

  avgpack::PackReport report = avgpack::Pack(options);
  for (const auto& f : report.writtenFiles) std::printf("packed %s\n", f.c_str());
  std::printf("avgpack: %d written, %d up to date, %d failed\n", report.written, report.skipped, report.failed);
  if (!report.Ok()) return 1;
  // The stamp is written only after report.Ok() holds, so a failed run leaves an earlier stamp as
  // it was. Three written files give "3 written".
  if (!stamp.empty() && !engine::File::WriteText(stamp, engine::Format("{0} written\n", report.written))) return 1;
  return 0;
}
