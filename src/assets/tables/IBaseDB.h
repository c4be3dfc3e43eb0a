#pragma once
// What every table row offers: its id (the first column) and reading its
// columns, in file order, from a table file.
#include <cstdint>

#include "src/assets/loaders/BinaryBuffer.h"

namespace avg {

class IBaseDB {
 public:
  virtual ~IBaseDB() = default;
  virtual std::uint32_t GetGUID() const = 0;
  virtual void Read(BinaryBuffer& buffer) = 0;
};

}  // namespace avg
