#include "engine/movie/FfmpegLibrary.h"

#include <array>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/platform/SharedLibrary.h"

#define AVG_FFMPEG_TEXT(x) #x
#define AVG_FFMPEG_SONAME(library, major) "lib" library ".so." AVG_FFMPEG_TEXT(major)

namespace engine::movie {
namespace {

// The file names of the versions the headers describe, dependencies first.
constexpr std::array<const char*, 5> kLibraries = {
    AVG_FFMPEG_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR),
    AVG_FFMPEG_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
    AVG_FFMPEG_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR),
    AVG_FFMPEG_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR),
    AVG_FFMPEG_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR),
};

struct Loaded {
  std::once_flag once;
  bool ok = false;
  std::string error;
  std::array<SharedLibrary, kLibraries.size()> libraries;
  FfmpegFunctions functions;
};

Loaded& TheLibraries() {
  static Loaded loaded;
  return loaded;
}

bool Load(Loaded& l) {
  for (std::size_t i = 0; i < kLibraries.size(); ++i) {
    std::string why;
    if (!l.libraries[i].Open(kLibraries[i], why)) {
      l.error = std::string("FFmpeg's library ") + kLibraries[i] + " cannot be opened: " + why;
      return false;
    }
  }
  FfmpegFunctions f;
  std::string why;
#define AVG_FFMPEG_BIND(library, name)                                                                   \
  f.name = reinterpret_cast<decltype(f.name)>(l.libraries[library].Symbol(AVG_FFMPEG_TEXT(name), why)); \
  if (!f.name) {                                                                                         \
    l.error = std::string("FFmpeg's library ") + kLibraries[library] + " lacks " #name ": " + why;       \
    return false;                                                                                        \
  }
  AVG_FFMPEG_FUNCTIONS(AVG_FFMPEG_BIND)
#undef AVG_FFMPEG_BIND
  l.functions = f;
  return true;
}

}  // namespace

bool LoadFfmpeg(std::string& error) {
  Loaded& l = TheLibraries();
  std::call_once(l.once, [&l] {
    l.ok = Load(l);
    if (!l.ok) Log::Error("Movies cannot play: " + l.error);
  });
  if (!l.ok) error = l.error;
  return l.ok;
}

const FfmpegFunctions& Ff() {
  std::string error;
  LoadFfmpeg(error);
  return TheLibraries().functions;
}

}  // namespace engine::movie
