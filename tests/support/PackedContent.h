#pragma once
// A packed data folder made by the packer's library from a small content
// folder assembled here: parts of a content folder copied as they are, plus
// files written by code. Keep one in a function-local static so a test
// program packs once; the folder goes when the program exits.
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "tools/packer/Packer.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

// What goes into the content folder before packing.
struct ContentToPack {
  std::string from;                          // the content folder copied from
  std::vector<std::string> folders;          // sub-folders of `from`, copied whole
  std::vector<std::string> optionalFolders;  // the same, when `from` has them
  std::vector<std::string> files;            // single files of `from`
  // Relative path and text; written after the copies, so one may replace a
  // copied file.
  std::vector<std::pair<std::string, std::string>> written;
};

// "<root>/content" assembled from `what` and "<root>/packed" packed from it,
// under a new temporary folder "avg-<tag>-XXXXXX". `ok` is false when a copy
// or the packing failed.
class PackedContent {
 public:
  PackedContent(const char* tag, const ContentToPack& what) {
    namespace fs = std::filesystem;
    root = MakeTempDir(tag);
    if (root.empty()) return;
    content = root + "/content";
    packed = root + "/packed";
    const fs::path to = content;
    const fs::path from = what.from;
    std::error_code ec;
    bool copied = true;
    auto copyFolder = [&](const std::string& dir) {
      fs::create_directories(to / dir, ec);
      fs::copy(from / dir, to / dir, fs::copy_options::recursive, ec);
      copied = copied && !ec;
    };
    for (const std::string& dir : what.folders) copyFolder(dir);
    for (const std::string& dir : what.optionalFolders)
      if (fs::exists(from / dir)) copyFolder(dir);
    for (const std::string& file : what.files) {
      fs::create_directories((to / file).parent_path(), ec);
      fs::copy_file(from / file, to / file, ec);
      copied = copied && !ec;
    }
    for (const auto& [path, text] : what.written) WriteFile(to / path, text);
    if (!copied) return;
    avgpack::PackOptions options;
    options.contentDir = content;
    options.outDir = packed;
    ok = avgpack::Pack(options).Ok();
  }
  ~PackedContent() {
    std::error_code ec;
    if (!root.empty()) std::filesystem::remove_all(root, ec);
  }
  PackedContent(const PackedContent&) = delete;
  PackedContent& operator=(const PackedContent&) = delete;

  std::string root;
  std::string content;
  std::string packed;
  bool ok = false;
};

}  // namespace testsupport
