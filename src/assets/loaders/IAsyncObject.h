#pragma once
// Something that finishes later and can be asked how it went.
#include <optional>
#include <string>

#include "src/assets/loaders/ResourceObject.h"

namespace avg {

class IAsyncObject {
 public:
  virtual ~IAsyncObject() = default;
  virtual ResourceObject AsyncResult() const = 0;
  virtual bool IsCompleted() const = 0;
  virtual bool IsError() const = 0;
  virtual std::optional<std::string> AsyncMessage() const = 0;
  virtual bool IsSuccess() const = 0;
};

}  // namespace avg
