#pragma once
// Something that may still have to be waited for.
namespace avg {

class IWaitable {
 public:
  virtual ~IWaitable() = default;
  virtual bool ShouldWait() const = 0;
};

}  // namespace avg
