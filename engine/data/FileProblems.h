#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Gathers the problems found while reading one file so that the file leaves a
/// single problem line in the log however many faults it has: the first
/// problem, and how many more there were. The line is written by `report()`
/// or, at the latest, when the collector is destroyed.
class FileProblems {
 public:
  /// `subject` names the file in the log line, e.g. `plist "level7.plist"`.
  explicit FileProblems(std::string subject) : subject_(std::move(subject)) {}
  ~FileProblems() { report(); }
  FileProblems(const FileProblems&) = delete;
  FileProblems& operator=(const FileProblems&) = delete;

  /// Notes one problem; only the first one's text reaches the log.
  void add(std::string_view problem);
  /// Text appended to the line, saying what was done about the problems
  /// (e.g. "moved aside, starting empty"); only written when there are problems.
  void setOutcome(std::string outcome) { outcome_ = std::move(outcome); }
  bool empty() const { return count_ == 0; }
  /// The first problem noted ("" when none).
  const std::string& first() const { return first_; }
  /// Forgets every problem noted, so that nothing is logged (the caller reports them its own way).
  void clear() {
    count_ = 0;
    first_.clear();
  }
  int count() const { return count_; }
  /// Logs the line now (once); later problems start a new line.
  void report();

 private:
  std::string subject_;
  std::string first_;
  std::string outcome_;
  int count_ = 0;
};

}  // namespace engine
