#pragma once
// An asynchronous read of a whole file by path. It completes on a later frame
// (the read itself happens then); callers poll IsDone() once per frame, add
// an OnCompleted callback, or co_await it in a routine. A file that cannot be
// read completes not-ok with an error text and no bytes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"

namespace engine {

class FileRequest : public AsyncOperation {
 public:
  // Starts the request. A "file://" prefix is accepted and dropped. Without a
  // running frame loop the read happens at once.
  static std::shared_ptr<FileRequest> Start(std::string path);

  explicit FileRequest(std::string path) : path_(std::move(path)) {}

  const std::string& Path() const { return path_; }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  std::string Text() const { return std::string(bytes_.begin(), bytes_.end()); }
  // Moves the bytes out (they are gone from the request afterwards).
  std::vector<std::uint8_t> TakeBytes() { return std::move(bytes_); }
  // Empty on success.
  const std::string& Error() const { return error_; }

 private:
  void Run();

  std::string path_;
  std::vector<std::uint8_t> bytes_;
  std::string error_;
};

}  // namespace engine
