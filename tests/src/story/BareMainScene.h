#pragma once
// The smallest packed folder the main scene starts from: its scene file and
// a start-up script, no bundles.
#include <filesystem>
#include <string>

#include "tests/support/TestSupport.h"

namespace storytest {

inline void PackBareMainScene(const std::string& packed) {
  std::filesystem::create_directories(packed + "/Scenes");
  std::filesystem::copy_file(AVG_CONTENT_DIR "/loose/Scenes/Main.scene.json", packed + "/Scenes/Main.scene.json");
  testsupport::WriteFile(packed + "/Lua/Init.lua.bytes", "initRan = true\n");
}

}  // namespace storytest
