/*
 * Counts problems but keeps only the first text, then joins them into one log line.
 */
#include "engine/data/FileProblems.h"

#include "engine/base/Log.h"

namespace engine {

void FileProblems::add(std::string_view problem) {
  if (count_ == 0) first_ = problem;
  ++count_;
}

void FileProblems::report() {
  if (count_ == 0) return;
  std::string line = subject_ + ": " + first_;
  if (count_ > 1) {
    // The first problem is already quoted, so a count of 3 reads "and 2 more problems".
    int more = count_ - 1;
    line += " (and " + std::to_string(more) + (more == 1 ? " more problem)" : " more problems)");
  }
  if (!outcome_.empty()) line += "; " + outcome_;
  // Resetting before logging leaves the destructor's own report() nothing to repeat.
  count_ = 0;
  first_.clear();
  outcome_.clear();
  logProblem(line);
}

}  // namespace engine
