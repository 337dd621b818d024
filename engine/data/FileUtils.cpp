/*
 * Turns content names into paths and paths into bytes. Lookups walk searchPaths_ in order and stop
 * at the first regular file, so earlier folders override later ones. getStringFromFile() joins the
 * silent lookup and the silent readFileAt() and logs whichever fails; getDataFromFile() goes
 * through it. Saved data has a separate folder, either set by the caller or derived from the
 * environment.
 */
#include "engine/data/FileUtils.h"

#include "engine/base/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {
namespace {

constexpr const char* kAppFolder = "snoutdash";

// An empty path stays empty, because adding a slash would turn the working directory into the root
// folder.
std::string withTrailingSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

bool isRegularFile(const std::string& path) {
  // The error_code overload makes a missing or inaccessible path return false instead of throwing.
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

FileUtils& FileUtils::shared() {
  // Never destroyed, so that it outlives every static that might use it at exit.
  static FileUtils* instance = new FileUtils();
  return *instance;
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
  searchPaths_.clear();
  for (auto& path : paths) addSearchPath(std::move(path));
}

void FileUtils::addSearchPath(std::string path, bool front) {
  // An empty entry means the working directory; keep it as "" so that joining
  // with a name gives the name itself.
  path = withTrailingSlash(std::move(path));
  if (front) {
    searchPaths_.insert(searchPaths_.begin(), std::move(path));
  } else {
    searchPaths_.push_back(std::move(path));
  }
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
  if (name.empty()) return "";
  if (name.front() == '/') return isRegularFile(name) ? name : "";
  if (searchPaths_.empty()) return isRegularFile(name) ? name : "";
  for (const auto& dir : searchPaths_) {
    // The slash was added when the path was stored, so "res/" and "a.png" join to "res/a.png".
    std::string candidate = dir + name;
    if (isRegularFile(candidate)) return candidate;
  }
  return "";
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

std::optional<std::string> FileUtils::readFileAt(const std::string& path) {
  // Folders are refused here, since some platforms let a stream open one.
  if (!isRegularFile(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return contents;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
  std::string path = fullPathForFilename(name);
  if (path.empty()) {
    logProblem("file \"" + name + "\" not found");
    return "";
  }
  // The file can vanish or prove unreadable after the lookup, so the read has its own message,
  // which includes the path tried.
  auto contents = readFileAt(path);
  if (!contents) {
    logProblem("file \"" + name + "\" cannot be read (" + path + ")");
    return "";
  }
  return std::move(*contents);
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
  std::string text = getStringFromFile(name);
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::string FileUtils::writablePath() const {
  return withTrailingSlash(writablePath_.empty() ? defaultWritablePath() : writablePath_);
}

void FileUtils::setWritablePath(std::string path) { writablePath_ = std::move(path); }

std::string FileUtils::defaultWritablePath() {
  // Relative XDG_DATA_HOME values are invalid by the XDG rules and are ignored.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // "/data" and "/data/" both give "/data/snoutdash".
  if (dataHome && dataHome[0] == '/') return withTrailingSlash(dataHome) + kAppFolder;
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return withTrailingSlash(home) + ".local/share/" + kAppFolder;
  return kAppFolder;
}

std::string FileUtils::directoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  // "a/b.plist" gives "a/", "/b" gives "/" and "b" gives "", so a name can be appended directly.
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string FileUtils::pathBeside(const std::string& file, const std::string& name) {
  if (!name.empty() && name.front() == '/') return name;
  return directoryOf(file) + name;
}

}  // namespace engine
