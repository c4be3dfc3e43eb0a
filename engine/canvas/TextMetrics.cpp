#include "engine/canvas/TextMetrics.h"

#include "engine/canvas/RichText.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
std::shared_ptr<const TextMetrics> g_metrics;
std::uint64_t g_version = 1;
const EstimatedTextMetrics g_estimate;

// The metrics a run installed measure with its fonts: the next run starts
// with the estimate. The version only ever grows, so a layout cached under
// the run's metrics is never taken for a current one.
[[maybe_unused]] const bool kEndsWithEachRun = Runtime::AtEndOfEveryRun([](Runtime&) {
  g_metrics = nullptr;
  ++g_version;
});
}  // namespace

bool EstimatedTextMetrics::IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

float EstimatedTextMetrics::Width(const Font*, int size, unsigned, std::string_view utf8) const {
  float w = 0;
  for (std::size_t i = 0; i < utf8.size(); i += Utf8CharLength(utf8, i))
    w += IsWide(Utf8Decode(utf8, i)) ? static_cast<float>(size) : static_cast<float>(size) * 0.5f;
  return w;
}

float EstimatedTextMetrics::LineHeight(const Font*, int size) const { return static_cast<float>(size) * 1.2f; }

const TextMetrics& CurrentTextMetrics() { return g_metrics ? *g_metrics : g_estimate; }

void SetTextMetrics(std::shared_ptr<const TextMetrics> metrics) {
  g_metrics = std::move(metrics);
  ++g_version;
}

std::uint64_t TextMetricsVersion() { return g_version; }

}  // namespace engine
