#pragma once
// Whether a loader may finish on a later frame (Async) or must finish inside
// the call when nothing it waits for is still busy (Sync).
namespace avg {

enum class LoaderMode { Async = 0, Sync = 1 };

}  // namespace avg
