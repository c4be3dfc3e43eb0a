#pragma once
// Internal to engine/movie: colour conversion between RGBA pictures and the
// YUV 4:2:0 planes the video codec works on (BT.601, studio range), the
// conversion split into row slices on a few threads for large pictures, and
// the bilinear scaling of a converted picture. libyuv does the pixel work.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::movie {

// Runs a job's slices on the calling thread and `threads - 1` helpers kept
// for the worker's life; Run returns when every slice is done.
class SliceWorkers {
 public:
  explicit SliceWorkers(int threads);
  ~SliceWorkers();
  SliceWorkers(const SliceWorkers&) = delete;
  SliceWorkers& operator=(const SliceWorkers&) = delete;

  int Threads() const { return static_cast<int>(helpers_.size()) + 1; }
  void Run(int slices, const std::function<void(int)>& slice);

 private:
  void Help();
  bool TakeSlice();

  std::vector<std::thread> helpers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  const std::function<void(int)>* job_ = nullptr;
  int slices_ = 0;
  int next_ = 0;
  int unfinished_ = 0;
  std::uint64_t generation_ = 0;
  bool quit_ = false;
};

struct YuvPlanes {
  const std::uint8_t* y = nullptr;
  const std::uint8_t* u = nullptr;
  const std::uint8_t* v = nullptr;
  int yStride = 0, uStride = 0, vStride = 0;
};

// width x height of 4:2:0 to RGBA (alpha 255), rows of `width * 4` bytes; in
// slices of even rows on `workers` when given. The pixels do not depend on
// the slicing.
void YuvToRgba(const YuvPlanes& src, std::uint8_t* rgba, int width, int height, SliceWorkers* workers);

// RGBA (alpha ignored) to 4:2:0 planes of the given strides.
void RgbaToYuv(const std::uint8_t* rgba, int width, int height, std::uint8_t* y, int yStride, std::uint8_t* u,
               int uStride, std::uint8_t* v, int vStride);

// Bilinear scaling of an RGBA picture (rows tightly packed) to another size.
void ScaleRgba(const std::uint8_t* src, int width, int height, std::uint8_t* dst, int toWidth, int toHeight);

}  // namespace engine::movie
