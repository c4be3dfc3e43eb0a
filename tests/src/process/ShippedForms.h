#pragma once
// The sample's form and picture bundles (and their manifest) copied from the
// packed folder the build makes into a test's own packed folder: the start-up
// road cannot run without its loading form and its title, so a scene test
// that runs the road needs them. The logo is left out, so the road goes
// straight on to the preload (the logo's own tests are in tests/src/logo).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace processtest {

inline void CopyShippedForms(const std::string& packed) {
  namespace fs = std::filesystem;
  const fs::path from = fs::path(AVG_PACKED_DIR) / "Bundles" / "Android";
  const fs::path to = fs::path(packed) / "Bundles" / "Android";
  fs::create_directories(to);
  fs::copy(from / "ui", to / "ui", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::copy(from / "image", to / "image", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::copy_file(from / "Android", to / "Android", fs::copy_options::overwrite_existing);
  fs::remove(to / "ui" / "uilogo..bytes");
  ASSERT_TRUE(fs::exists(to / "ui" / "uimain..bytes"));
}

}  // namespace processtest
