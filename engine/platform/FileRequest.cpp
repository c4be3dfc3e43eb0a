/*
 * Reads a whole file for a FileRequest: on the next frame when a Runtime exists, or inside Start
 * itself when none does, so the returned request may already be done.
 */
#include "engine/platform/FileRequest.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/File.h"

namespace engine {

std::shared_ptr<FileRequest> FileRequest::Start(std::string path) {
  constexpr std::string_view kScheme = "file://";
  if (path.starts_with(kScheme)) path.erase(0, kScheme.size());
  auto request = std::make_shared<FileRequest>(std::move(path));
  if (Runtime* rt = Runtime::Current()) {
    // The lambda shares ownership, so the request survives until its read even when the caller
    // drops it.
    rt->CallNextFrame([request] { request->Run(); });
  } else {
    request->Run();
  }
  return request;
}

void FileRequest::Run() {
  if (IsDone()) return;
  if (!File::Exists(path_)) {
    error_ = File::DirectoryExists(path_) ? Format("{0} is a folder", path_) : Format("{0} not found", path_);
    Log::Warning("File request: " + error_);
    Complete(false);
    return;
  }
  auto bytes = File::ReadBytes(path_);  // logs its own failure
  if (!bytes) {
    error_ = Format("{0} could not be read", path_);
    Complete(false);
    return;
  }
  bytes_ = std::move(*bytes);
  // Bytes and progress are set before Complete, so they are ready once the request counts as done.
  SetProgress(1);
  Complete(true);
}

}  // namespace engine
