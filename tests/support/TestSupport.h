#pragma once
// Helpers shared by the game's test fixtures: a capture of the engine log, a
// temporary folder, and writing a small file.
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace testsupport {

// Every engine log line with its kind, while the capture lives.
struct LogCapture {
  struct Line {
    std::string text;
    engine::LogKind kind;
  };
  std::vector<Line> lines;
  int id;
  LogCapture() {
    id = engine::Log::AddHandler([this](const std::string& line, const std::string&, engine::LogKind kind) {
      lines.push_back({line, kind});
    });
  }
  ~LogCapture() { engine::Log::RemoveHandler(id); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  // Lines that contain `part`.
  int Count(const std::string& part) const {
    int n = 0;
    for (const auto& l : lines) n += l.text.find(part) != std::string::npos;
    return n;
  }
};

// A new empty folder "avg-<tag>-XXXXXX" under the system's temporary folder;
// empty when it could not be made.
inline std::string MakeTempDir(const char* tag) {
  std::string tmpl = (std::filesystem::temp_directory_path() / (std::string("avg-") + tag + "-XXXXXX")).string();
  if (!mkdtemp(tmpl.data())) return {};
  return tmpl;
}

// The one wait of the game's fixtures: steps `rt` one frame at a time until
// `done` holds, at most `maxFrames`; whether it held. `frames`, when given,
// receives the frames stepped.
[[nodiscard]] inline bool StepUntil(engine::Runtime& rt, const std::function<bool()>& done, int maxFrames,
                                    int* frames = nullptr) {
  int stepped = 0;
  bool held = done();
  while (!held && stepped < maxFrames) {
    rt.RunFrames(1);
    ++stepped;
    held = done();
  }
  if (frames) *frames = stepped;
  return held;
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace testsupport
