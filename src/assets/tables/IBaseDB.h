#pragma once
// What every table row offers: its id, `GetGUID()` (the first column), and
// `Read(buffer)`, reading its columns in file order from a table file. The
// tables know their row class, so nothing calls a row through this base and
// rows carry no virtual table (a table holds thousands of them).
#include <cstdint>

#include "src/assets/loaders/BinaryBuffer.h"

namespace avg {

class IBaseDB {};

}  // namespace avg
