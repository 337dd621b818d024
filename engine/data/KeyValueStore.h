#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class FileProblems;
class Value;

/// The persistent key-value store: typed values (bool, 32-bit integer, float)
/// under string keys in one flat namespace, kept in one property-list file.
///
/// Changes are held in memory and written by `endOfFrame()` (at most one save
/// per frame, only when something changed) or at once by `flush()`. Every save
/// replaces the file atomically (temporary file, sync, rename, sync of the
/// folder), so a crash at any moment leaves the previous or the new state, and
/// the file it replaces is kept as the last good store, one save older. Each
/// file ends in a checksum comment that other readers skip.
///
/// A file that was read and found damaged (not a property list, a checksum
/// that does not match, a folder or a link to nothing in its place) is moved
/// aside as "<file>.corrupt-<n>" and the last good store is loaded instead,
/// with a log line; only when that is damaged too does the store start empty.
/// A file that exists but cannot be read (permission, I/O error) is left as it
/// is: the store holds nothing, never writes, and `unreadableReason()` says
/// why, so that the caller can stop. A folder that cannot be written is logged
/// once and the values live on in memory. Main thread only.
class KeyValueStore {
 public:
  /// The name of the store's file inside its folder.
  static constexpr std::string_view kFileName = "snoutdash_store.plist";
  /// The store as it was one save before the current file, beside it.
  static constexpr std::string_view kLastGoodFileName = "snoutdash_store.last-good.plist";
  /// The longest key in bytes. Values are numbers, so this bounds every entry.
  static constexpr size_t kMaxKeyBytes = 1024;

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
  /// The last good store's path; "" when not open.
  const std::string& lastGoodPath() const { return lastGoodPath_; }
  /// Set when `open` found a store file that exists but cannot be read: the
  /// file and the reason. The store then holds nothing and never writes.
  const std::string& unreadableReason() const { return unreadable_; }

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
  /// itself, distinct from every other. A key is at most `kMaxKeyBytes` long.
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

  struct FileRead;

  const Stored* find(std::string_view key) const;
  bool set(std::string_view key, Stored value);
  static FileRead readStoreFile(const std::string& path);
  void load();
  void takeValues(const Value& root, FileProblems& problems);
  void refuseUnreadable(const std::string& path, const std::string& problem);
  void moveAside(const std::string& path, std::string& outcome);
  void save();

  std::map<std::string, Stored, std::less<>> values_;
  std::string directory_;
  std::string path_;
  std::string lastGoodPath_;
  std::string unreadable_;
  bool open_ = false;
  bool memoryOnly_ = false;       // the file must not be written (it could not be moved aside)
  bool unsaved_ = false;          // changes not yet in the file
  bool changedSinceTry_ = false;  // changes since the last save attempt
  bool failureLogged_ = false;    // a save failure was logged and no save has succeeded since
  int saveCount_ = 0;
};

}  // namespace engine
