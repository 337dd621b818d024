#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

/// The persistent key-value store: typed values (bool, 32-bit integer, float)
/// under string keys in one flat namespace, kept in one property-list file.
///
/// Changes are held in memory and written by `endOfFrame()` (at most one save
/// per frame, only when something changed) or at once by `flush()`. Every save
/// replaces the file atomically (temporary file, sync, rename, sync of the
/// folder), so a crash at any moment leaves the previous or the new state.
/// A file that cannot be read is moved aside as "<file>.corrupt-<n>" and the
/// store starts empty; a folder that cannot be written is logged once and the
/// values live on in memory. Main thread only.
class KeyValueStore {
 public:
  /// The name of the store's file inside its folder.
  static constexpr std::string_view kFileName = "snoutdash_store.plist";

  /// The game's store (created on first use, never destroyed: the application
  /// calls `close()` or `flush()` when it ends or goes to the background).
  static KeyValueStore& shared();
  /// `$XDG_DATA_HOME/snoutdash`, else `~/.local/share/snoutdash`.
  static std::string defaultDataDirectory();

  KeyValueStore() = default;
  /// Closes the store, saving what is unsaved.
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  /// Closes any file already open, then opens the store file in `directory`,
  /// creating the folder when missing, and reads it. Values set while no file
  /// was open are kept and take precedence over the file's. Returns false when
  /// the store works in memory only (folder unusable, file could not be moved aside).
  bool open(const std::string& directory);
  /// Saves what is unsaved and forgets the file and every value.
  void close();
  bool isOpen() const { return open_; }
  /// The store file's path; "" when not open.
  const std::string& filePath() const { return path_; }

  /// Reads a value; one stored under another type is converted (integers and
  /// floats are true when not zero, bools read 0 or 1, floats are truncated).
  bool getBoolForKey(std::string_view key, bool defaultValue = false) const;
  int32_t getIntegerForKey(std::string_view key, int32_t defaultValue = 0) const;
  float getFloatForKey(std::string_view key, float defaultValue = 0.0f) const;
  /// Sets a value (and its type); setting the value a key already has changes nothing.
  /// A key that the file could not keep as it is (see `keyProblem`) is refused with
  /// a log line: false, and nothing changes.
  bool setBoolForKey(std::string_view key, bool value);
  bool setIntegerForKey(std::string_view key, int32_t value);
  bool setFloatForKey(std::string_view key, float value);
  /// Why `key` cannot be a store key, or "" when it can. The file is XML, so a
  /// key must be text that XML holds as it is: every key then reads back as
  /// itself, distinct from every other.
  static std::string keyProblem(std::string_view key);
  bool hasKey(std::string_view key) const;
  /// Every key held, in order (for tools and tests that compare whole stores).
  std::vector<std::string> keys() const;

  /// Saves now when anything is unsaved.
  void flush();
  /// Called by the director once at the end of every frame: saves when
  /// something changed since the last attempt.
  void endOfFrame();

  /// Successful saves since construction (tests and tools watch it).
  int saveCount() const { return saveCount_; }
  /// Whether some change has not reached the file yet.
  bool hasUnsavedChanges() const { return unsaved_; }

 private:
  using Stored = std::variant<bool, int32_t, float>;

  const Stored* find(std::string_view key) const;
  bool set(std::string_view key, Stored value);
  void load();
  void moveAside(std::string& outcome);
  void save();

  std::map<std::string, Stored, std::less<>> values_;
  std::string directory_;
  std::string path_;
  bool open_ = false;
  bool memoryOnly_ = false;       // the file must not be written (it could not be moved aside)
  bool unsaved_ = false;          // changes not yet in the file
  bool changedSinceTry_ = false;  // changes since the last save attempt
  bool failureLogged_ = false;    // a save failure was logged and no save has succeeded since
  int saveCount_ = 0;
};

}  // namespace engine
