#pragma once

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace data_test {

/// The committed fixtures of the data-layer tests.
inline std::string fixture(std::string_view name) {
  return std::string(SNOUTDASH_TEST_DATA "/plist/") + std::string(name);
}

/// Collects the problem lines logged while it lives, and keeps standard error quiet.
class ProblemLog {
 public:
  ProblemLog() {
    engine::setLogToStderr(false);
    id_ = engine::addLogSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Problem) lines.emplace_back(line);
    });
  }
  ~ProblemLog() {
    engine::removeLogSink(id_);
    engine::setLogToStderr(true);
  }
  ProblemLog(const ProblemLog&) = delete;
  ProblemLog& operator=(const ProblemLog&) = delete;

  /// Passes when exactly one problem line was logged and it names `what`.
  ::testing::AssertionResult exactlyOneNaming(std::string_view what) const {
    if (lines.size() != 1 || lines[0].find(what) == std::string::npos) {
      auto failure = ::testing::AssertionFailure()
                     << "expected one problem line naming \"" << what << "\", got " << lines.size() << ":";
      for (const auto& line : lines) failure << "\n  " << line;
      return failure;
    }
    return ::testing::AssertionSuccess();
  }

  std::vector<std::string> lines;

 private:
  int id_ = 0;
};

/// A fresh folder under the system's temporary folder, removed with its contents.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "snoutdash-data-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* made = ::mkdtemp(buffer.data());
    EXPECT_NE(made, nullptr) << "mkdtemp failed";
    path_ = made ? made : "";
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }
  /// Writes `contents` to `name` inside the folder (creating subfolders) and returns its path.
  std::string write(std::string_view name, std::string_view contents) const {
    std::string full = file(name);
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    std::ofstream out(full, std::ios::binary);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return full;
  }

 private:
  std::string path_;
};

}  // namespace data_test
