#pragma once
// Small helpers for the table tests: a capture of the engine log and table
// files built in code.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "src/assets/loaders/BinaryBuffer.h"

namespace tablestest {

using Bytes = std::vector<std::uint8_t>;

// Every engine error line while the capture lives.
struct ErrorCapture {
  std::vector<std::string> errors;
  int id;
  ErrorCapture() {
    id = engine::Log::AddHandler([this](const std::string& line, const std::string&, engine::LogKind kind) {
      if (kind == engine::LogKind::Error) errors.push_back(line);
    });
  }
  ~ErrorCapture() { engine::Log::RemoveHandler(id); }
  ErrorCapture(const ErrorCapture&) = delete;
  ErrorCapture& operator=(const ErrorCapture&) = delete;
  int Count(std::string_view part) const {
    int n = 0;
    for (const auto& e : errors) n += e.find(part) != std::string::npos;
    return n;
  }
};

// One column value of a record written by hand.
struct U32 {
  std::uint32_t v;
};
struct I32 {
  std::int32_t v;
};
struct F32 {
  float v;
};
using Column = std::variant<U32, I32, F32, std::string>;

inline void Put(avg::BinaryBuffer& out, const Column& c) {
  if (auto* u = std::get_if<U32>(&c)) out.WriteUInt(u->v);
  else if (auto* i = std::get_if<I32>(&c)) out.WriteInt(i->v);
  else if (auto* f = std::get_if<F32>(&c)) out.WriteFloat(f->v);
  else out.WriteString(std::get<std::string>(c));
}

// A table file: the count, then each record's columns.
inline Bytes Table(std::int32_t count, std::initializer_list<std::vector<Column>> records) {
  avg::BinaryBuffer out;
  out.WriteInt(count);
  for (const auto& r : records)
    for (const auto& c : r) Put(out, c);
  return out.TakeBytes();
}
inline Bytes Table(std::initializer_list<std::vector<Column>> records) {
  return Table(static_cast<std::int32_t>(records.size()), records);
}

}  // namespace tablestest
