#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Finds content files by name along a list of search paths, reads them, and
/// knows the folder where the game may write. One shared instance; main thread.
class FileUtils {
 public:
  /// The shared instance (created on first use, never destroyed).
  static FileUtils& shared();

  /// Replaces the search paths. Relative paths are relative to the working
  /// directory. With no search paths, names are looked up in the working directory.
  void setSearchPaths(std::vector<std::string> paths);
  /// Adds one search path at the end, or at the front when `front` is true.
  void addSearchPath(std::string path, bool front = false);
  /// The search paths in lookup order, each ending in '/' ("" stands for the working directory).
  const std::vector<std::string>& searchPaths() const { return searchPaths_; }

  /// The path of the regular file `name`: an absolute path as it stands when
  /// the file exists, else the first search path holding it; "" when not found.
  /// Logs nothing: callers decide whether a missing file is a problem.
  std::string fullPathForFilename(const std::string& name) const;
  /// Whether `fullPathForFilename(name)` finds a file.
  bool isFileExist(const std::string& name) const;

  /// The bytes of the file `name` as text; "" and one problem line naming it
  /// when it cannot be found or read.
  std::string getStringFromFile(const std::string& name) const;
  /// The bytes of the file `name`; empty and one problem line naming it when
  /// it cannot be found or read.
  std::vector<uint8_t> getDataFromFile(const std::string& name) const;

  /// The whole of the file at exactly `path`; nullopt when it cannot be
  /// opened or read. Logs nothing.
  static std::optional<std::string> readFileAt(const std::string& path);

  /// The folder for saved data, ending in '/': the one set with
  /// `setWritablePath`, else `defaultWritablePath()`.
  std::string writablePath() const;
  void setWritablePath(std::string path);
  /// `$XDG_DATA_HOME/snoutdash` (when that is an absolute path), else
  /// `$HOME/.local/share/snoutdash`, else "snoutdash" in the working directory.
  /// Without a trailing '/'.
  static std::string defaultWritablePath();

  /// The folder part of `path` including its final '/', or "" for a bare name.
  static std::string directoryOf(const std::string& path);
  /// `name` when it is an absolute path, else `name` in the folder of the file `file`.
  static std::string pathBeside(const std::string& file, const std::string& name);

 private:
  FileUtils() = default;
  std::vector<std::string> searchPaths_;
  std::string writablePath_;
};

}  // namespace engine
