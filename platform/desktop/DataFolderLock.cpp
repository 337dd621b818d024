/*
 * Takes an exclusive, non-blocking flock on a lock file inside the data folder. The hold lives in
 * the open descriptor, so fd_ is its whole state and closing it, by hand or at process end,
 * releases the lock.
 */
#include "platform/desktop/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace desktop {

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

DataFolderLock::Result DataFolderLock::acquire(const std::string& folder, std::string* error) {
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  std::error_code isFolder;
  if (!std::filesystem::is_directory(folder, isFolder)) {
    // Name what went wrong with the folder itself, not the lock file that then cannot be made in it.
    if (error)
      *error = "the folder \"" + folder +
               "\" cannot be made: " + (made ? made.message() : "a file of that name is in the way");
    return Result::kFailed;
  }
  const std::string path = (std::filesystem::path(folder) / kFileName).string();
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = path + ": " + std::strerror(errno);
    return Result::kFailed;
  }
  // A signal may interrupt flock, so EINTR tries again. The cause is saved first because close can
  // overwrite errno.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int cause = errno;
    ::close(fd);
    if (cause == EWOULDBLOCK) return Result::kBusy;
    if (error) *error = path + ": " + std::strerror(cause);
    return Result::kFailed;
  }
  // An earlier hold is dropped only once the new one is won; a failed attempt leaves it standing.
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  return Result::kHeld;
}

}  // namespace desktop
