/*
 * Serves as the base of the platform tests. SetUp also zeroes the shared log counts, so Errors()
 * and Warnings() count from the start of a test; a derived SetUp or TearDown has to call this one.
 */
#pragma once
// A fresh temporary folder per test, removed afterwards, and small helpers.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/File.h"

namespace platformtest {

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "avg-platform-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the text must be writable and is copied afterwards.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    engine::Log::ResetCounts();
  }
  void TearDown() override {
    // Given an error code, the removal reports failure there instead of throwing.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string PathOf(const std::string& name) const { return engine::File::Join(dir, name); }
  // Every entry in the folder, sorted.
  std::vector<std::string> Entries() const {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  static int Errors() { return engine::Log::Count(engine::LogLevel::Error); }
  static int Warnings() { return engine::Log::Count(engine::LogLevel::Warning); }

  std::string dir;
};

}  // namespace platformtest
