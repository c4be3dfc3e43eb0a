/*
 * Gives each Lua test a fresh state and a record of the error lines logged during it. ErrorLog
 * adds a log handler when built and removes it when destroyed. LuaTest declares the log before the
 * state, so it already listens while the state is built and still does while the state closes.
 * Must runs a snippet and reports a failed run, and One cuts its results to the first.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/lua/LuaState.h"

namespace luatest {

// Collects the error lines logged while it lives.
class ErrorLog {
 public:
  ErrorLog() {
    id_ = engine::Log::AddHandler([this](const std::string& line, const std::string&, engine::LogKind kind) {
      if (kind == engine::LogKind::Error) lines.push_back(line);
    });
  }
  ~ErrorLog() { engine::Log::RemoveHandler(id_); }
  // The handler holds this object's address and the destructor removes its id, so a copy would
  // remove the same handler twice.
  ErrorLog(const ErrorLog&) = delete;
  ErrorLog& operator=(const ErrorLog&) = delete;

  bool Contains(const std::string& part) const {
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::string Last() const { return lines.empty() ? std::string() : lines.back(); }

  std::vector<std::string> lines;

 private:
  int id_ = 0;
};

class LuaTest : public ::testing::Test {
 protected:
  // Runs code that must succeed and returns its values.
  std::vector<engine::LuaValue> Must(const std::string& code) {
    auto r = lua.Run(code, "test");
    EXPECT_TRUE(r.has_value()) << code << "\n" << errors.Last();
    return r ? *r : std::vector<engine::LuaValue>{};
  }
  // The first value code returns.
  engine::LuaValue One(const std::string& code) {
    auto r = Must(code);
    return r.empty() ? engine::LuaValue() : r[0];
  }

  ErrorLog errors;
  engine::LuaState lua;
};

}  // namespace luatest

namespace engine {
inline void PrintTo(const LuaValue& v, std::ostream* os) {
  // Indexed by the kind's number, so the order here must follow LuaValue::Kind.
  static const char* const kinds[] = {"nil", "boolean", "integer", "number", "string", "table", "function", "userdata"};
  *os << kinds[static_cast<int>(v.GetKind())] << "(" << v.AsString() << ")";
}
}  // namespace engine
