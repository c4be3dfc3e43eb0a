#include "engine/movie/MovieColour.h"

#include <libyuv/convert_argb.h>
#include <libyuv/convert.h>
#include <libyuv/scale_argb.h>

#include <algorithm>

namespace engine::movie {

SliceWorkers::SliceWorkers(int threads) {
  for (int i = 1; i < threads; ++i) helpers_.emplace_back([this] { Help(); });
}

SliceWorkers::~SliceWorkers() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  for (auto& t : helpers_) t.join();
}

// Takes and runs one slice of the current job; false when none is left.
// Called with the lock held; runs the slice without it.
bool SliceWorkers::TakeSlice() {
  if (!job_ || next_ >= slices_) return false;
  const int index = next_++;
  const auto* job = job_;
  mutex_.unlock();
  (*job)(index);
  mutex_.lock();
  if (--unfinished_ == 0) done_.notify_all();
  return true;
}

void SliceWorkers::Help() {
  std::unique_lock lock(mutex_);
  std::uint64_t seen = generation_;
  for (;;) {
    wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
    if (quit_) return;
    seen = generation_;
    while (TakeSlice()) {
    }
  }
}

void SliceWorkers::Run(int slices, const std::function<void(int)>& slice) {
  if (slices <= 0) return;
  if (helpers_.empty() || slices == 1) {
    for (int i = 0; i < slices; ++i) slice(i);
    return;
  }
  std::unique_lock lock(mutex_);
  job_ = &slice;
  slices_ = slices;
  next_ = 0;
  unfinished_ = slices;
  ++generation_;
  wake_.notify_all();
  while (TakeSlice()) {
  }
  done_.wait(lock, [&] { return unfinished_ == 0; });
  job_ = nullptr;
}

namespace {

void ConvertRows(const YuvPlanes& src, std::uint8_t* rgba, int width, int firstRow, int rows) {
  // libyuv's "ABGR" is R, G, B, A in memory: the texture's byte order.
  const int c = firstRow / 2;
  libyuv::I420ToABGR(src.y + static_cast<std::ptrdiff_t>(firstRow) * src.yStride, src.yStride,
                     src.u + static_cast<std::ptrdiff_t>(c) * src.uStride, src.uStride,
                     src.v + static_cast<std::ptrdiff_t>(c) * src.vStride, src.vStride,
                     rgba + static_cast<std::ptrdiff_t>(firstRow) * width * 4, width * 4, width, rows);
}

}  // namespace

void YuvToRgba(const YuvPlanes& src, std::uint8_t* rgba, int width, int height, SliceWorkers* workers) {
  const int threads = workers ? workers->Threads() : 1;
  if (threads <= 1) {
    ConvertRows(src, rgba, width, 0, height);
    return;
  }
  // Slices of an even number of rows, so each starts on a chroma row of its own.
  const int slices = threads * 2;
  const int rowsPer = std::max(2, ((height + slices - 1) / slices + 1) & ~1);
  const int count = (height + rowsPer - 1) / rowsPer;
  workers->Run(count, [&](int i) {
    const int first = i * rowsPer;
    ConvertRows(src, rgba, width, first, std::min(rowsPer, height - first));
  });
}

void RgbaToYuv(const std::uint8_t* rgba, int width, int height, std::uint8_t* y, int yStride, std::uint8_t* u,
               int uStride, std::uint8_t* v, int vStride) {
  libyuv::ABGRToI420(rgba, width * 4, y, yStride, u, uStride, v, vStride, width, height);
}

void ScaleRgba(const std::uint8_t* src, int width, int height, std::uint8_t* dst, int toWidth, int toHeight) {
  // Four bytes a pixel, scaled channel by channel: the byte order is kept.
  libyuv::ARGBScale(src, width * 4, width, height, dst, toWidth * 4, toWidth, toHeight, libyuv::kFilterBilinear);
}

}  // namespace engine::movie
