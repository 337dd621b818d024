#pragma once

#include <string>

namespace desktop {

/// An exclusive hold on a data folder for the life of the process, so that a
/// second game started on the same folder cannot overwrite the first one's
/// saved state when it quits.
///
/// The hold is an advisory lock on a file "snoutdash.lock" in the folder; the
/// system lets it go when the process ends in any way, so a crash leaves no
/// stale lock behind.
class DataFolderLock {
 public:
  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  static constexpr const char* kFileName = "snoutdash.lock";

  enum class Result { kHeld, kBusy, kFailed };
  /// Creates `folder` if needed and locks it. kBusy: another process holds it;
  /// kFailed: the folder or the lock file cannot be made (`error` says why).
  Result acquire(const std::string& folder, std::string* error);
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace desktop
