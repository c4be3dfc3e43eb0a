#pragma once
// What every table offers whatever its row class.
namespace avg {

class I_DBDict {
 public:
  virtual ~I_DBDict() = default;
  virtual void Clear() = 0;
};

}  // namespace avg
