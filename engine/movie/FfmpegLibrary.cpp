/*
 * Loads FFmpeg's libraries at run time, looks up their functions and counts the holders that need
 * them. The first FfmpegUse runs Load under the mutex, later ones only raise the count, and the
 * last to go runs CloseAll. Ff hands out the shared table without locking, so callers need an Ok
 * FfmpegUse for as long as they use its pointers.
 */
#include "engine/movie/FfmpegLibrary.h"

#include <array>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/platform/SharedLibrary.h"

// The # operator takes its argument unexpanded, so the major version passes through
// AVG_FFMPEG_SONAME first: were LIBAVUTIL_VERSION_MAJOR 59, the name would be "libavutil.so.59".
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
  std::mutex mutex;
  int users = 0;
  bool failed = false;  // final: told once, never tried again
  std::string error;
  std::array<SharedLibrary, kLibraries.size()> libraries;
  FfmpegFunctions functions;
};

Loaded& TheLibraries() {
  static Loaded loaded;
  return loaded;
}

// Dependents first, so each library closes once nothing open needs it.
void CloseAll(Loaded& l) {
  // Emptied before closing, so the table keeps no pointer into a closed library.
  l.functions = FfmpegFunctions{};
  for (std::size_t i = kLibraries.size(); i-- > 0;) l.libraries[i].Close();
}

// On failure the libraries opened so far stay open for the caller to close, and the shared table
// is untouched, because it is assigned only once every lookup has succeeded.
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

FfmpegUse::FfmpegUse() {
  Loaded& l = TheLibraries();
  bool told = false;
  {
    std::lock_guard lock(l.mutex);
    if (!l.failed && l.users == 0 && !Load(l)) {
      CloseAll(l);
      l.failed = true;
      told = true;
    }
    if (l.failed) {
      error_ = l.error;
      ok_ = false;
    } else {
      ++l.users;
      ok_ = true;
    }
  }
  // Logged after the lock is released, and only by the holder whose own attempt failed.
  if (told) Log::Error("Movies cannot play: " + error_);
}

FfmpegUse::~FfmpegUse() {
  // A failed holder was never counted, so it must not lower the count.
  if (!ok_) return;
  Loaded& l = TheLibraries();
  std::lock_guard lock(l.mutex);
  if (--l.users == 0) CloseAll(l);
}

const FfmpegFunctions& Ff() { return TheLibraries().functions; }

bool FfmpegIsOpen() {
  Loaded& l = TheLibraries();
  std::lock_guard lock(l.mutex);
  return l.users > 0;
}

}  // namespace engine::movie
