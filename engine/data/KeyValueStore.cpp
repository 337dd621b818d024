#include "engine/data/KeyValueStore.h"

#include "engine/base/Log.h"
#include "engine/base/RealText.h"
#include "engine/data/FileProblems.h"
#include "engine/data/FileUtils.h"
#include "engine/data/PlistReader.h"
#include "engine/data/Value.h"
#include "engine/data/XmlText.h"

#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <type_traits>
#include <unistd.h>

namespace engine {
namespace {

constexpr const char* kTempSuffix = ".tmp";
constexpr const char* kCorruptSuffix = ".corrupt-";
// The checksum closes the file as an XML comment, which every property-list
// reader skips: files written before it existed load as they are.
constexpr std::string_view kChecksumOpening = "<!-- snoutdash-checksum crc32 ";
constexpr std::string_view kChecksumClosing = " -->\n";
constexpr size_t kChecksumDigits = 8;

uint32_t crc32(std::string_view bytes) {
  static const auto kTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    return table;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) c = kTable[(c ^ byte) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string checksumLine(std::string_view body) {
  char digits[kChecksumDigits + 1];
  std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(crc32(body)));
  return std::string(kChecksumOpening) + digits + std::string(kChecksumClosing);
}

// "" when `contents` carries no checksum line (a file from before checksums)
// or one that matches what precedes it; otherwise what is wrong.
std::string checksumProblem(std::string_view contents) {
  const size_t lineLength = kChecksumOpening.size() + kChecksumDigits + kChecksumClosing.size();
  if (contents.size() < lineLength) return "";
  std::string_view line = contents.substr(contents.size() - lineLength);
  if (!line.starts_with(kChecksumOpening) || !line.ends_with(kChecksumClosing)) return "";
  std::string_view body = contents.substr(0, contents.size() - lineLength);
  if (checksumLine(body) == line) return "";
  return "its content does not match its checksum";
}

std::string errnoText() { return std::generic_category().message(errno); }

// A name in the folder, also when it is a link to nothing.
bool exists(const std::string& path) {
  std::error_code error;
  // symlink_status does not follow links, so a dangling link still counts as an occupied name.
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// The double with the shortest decimal form that still reads back as `f`, so
// the file says 0.1 rather than 0.100000001490116 and loses nothing.
double shortestDouble(float f) {
  if (!std::isfinite(f)) return static_cast<double>(f);
  char buffer[32];
  auto result = engine::formatShortest(buffer, buffer + sizeof buffer, f);
  double shortest = 0;
  engine::parseReal(buffer, result.ptr, shortest);
  return static_cast<float>(shortest) == f ? shortest : static_cast<double>(f);
}

// Reads the whole regular file at `path`; false with the system's reason.
bool readWholeFile(const std::string& path, std::string& contents, std::string& reason) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    reason = errnoText();
    return false;
  }
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reason = errnoText();
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    contents.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

// write() may accept only part of the data, so the loop goes on from the bytes already written. On
// failure errno is left set for the caller's message.
bool writeAll(int fd, const std::string& data) {
  size_t written = 0;
  while (written < data.size()) {
    ssize_t n = ::write(fd, data.data() + written, data.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<size_t>(n);
  }
  return true;
}

// Makes `previous` a copy of the file at `path` as it is now, atomically: a
// second name for the same file where the file system allows it, else the
// file's bytes written anew (temporary file, sync, rename).
bool keepAsPrevious(const std::string& path, const std::string& previous, std::string& error) {
  if (!exists(path)) return true;
  std::string temp = previous + kTempSuffix;
  ::unlink(temp.c_str());
  if (::link(path.c_str(), temp.c_str()) != 0) {
    std::string contents, reason;
    if (!readWholeFile(path, contents, reason)) {
      error = "cannot read " + path + ": " + reason;
      return false;
    }
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && writeAll(fd, contents) && ::fsync(fd) == 0;
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (!ok) {
      error = "cannot write " + temp + ": " + errnoText();
      ::unlink(temp.c_str());
      return false;
    }
  }
  if (std::rename(temp.c_str(), previous.c_str()) != 0) {
    error = "cannot rename " + temp + " to " + previous + ": " + errnoText();
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

// Replaces `path` with `contents` so that a reader (or a restart after a
// crash) sees either the old file or the new one, never a mix. The file it
// replaces is kept first as `previous`, so the state one save older is always at hand.
bool replaceFileAtomically(const std::string& directory, const std::string& path, const std::string& previous,
                           const std::string& contents, std::string& error) {
  if (!keepAsPrevious(path, previous, error)) return false;
  std::string temp = path + kTempSuffix;
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot create " + temp + ": " + errnoText();
    return false;
  }
  bool ok = writeAll(fd, contents);
  if (!ok) error = "cannot write " + temp + ": " + errnoText();
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = "cannot sync " + temp + ": " + errnoText();
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = "cannot close " + temp + ": " + errnoText();
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = "cannot rename " + temp + " to " + path + ": " + errnoText();
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable. The new file is already in place for every
  // reader, so a folder that cannot be synced (some file systems refuse) is no
  // reason to call the save failed.
  int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

}  // namespace

// What reading one store file found.
struct KeyValueStore::FileRead {
  enum class Kind {
    kMissing,     // no file of that name
    kDamaged,     // read, or not a file at all: may be set aside
    kUnreadable,  // a file that could not be read: must be left as it is
    kGood,
  };
  Kind kind = Kind::kMissing;
  std::string problem;  // kDamaged, kUnreadable: why
  Value root;           // kGood: the root dictionary
};

KeyValueStore& KeyValueStore::shared() {
  // Never destroyed: the log it may write to at exit could be gone by then.
  static KeyValueStore* instance = new KeyValueStore();
  return *instance;
}

std::string KeyValueStore::defaultDataDirectory() { return FileUtils::defaultWritablePath(); }

KeyValueStore::~KeyValueStore() { close(); }

bool KeyValueStore::open(const std::string& directory) {
  if (open_) close();
  directory_ = directory.empty() ? "." : directory;
  const std::string folder = directory_ + (directory_.back() == '/' ? "" : "/");
  path_ = folder + std::string(kFileName);
  lastGoodPath_ = folder + std::string(kLastGoodFileName);
  open_ = true;
  unreadable_.clear();
  memoryOnly_ = false;
  failureLogged_ = false;

  std::error_code createError;
  std::filesystem::create_directories(directory_, createError);
  std::error_code statError;
  if (!std::filesystem::is_directory(directory_, statError)) {
    std::string reason = createError ? createError.message() : "not a folder";
    logProblem("store folder \"" + directory_ + "\" cannot be created (" + reason +
               "); values are kept in memory only");
    failureLogged_ = true;
    return false;
  }
  // A temporary file left by a crash mid-save never replaced the real one.
  std::error_code ignored;
  std::filesystem::remove(path_ + kTempSuffix, ignored);
  load();
  return !memoryOnly_;
}

KeyValueStore::FileRead KeyValueStore::readStoreFile(const std::string& path) {
  FileRead read;
  if (!exists(path)) return read;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    // A link to nothing holds no state; a path that cannot even be looked at may.
    read.kind = errno == ENOENT || errno == ELOOP ? FileRead::Kind::kDamaged : FileRead::Kind::kUnreadable;
    read.problem = "cannot be read (" + errnoText() + ")";
    return read;
  }
  if (!S_ISREG(info.st_mode)) {
    read.kind = FileRead::Kind::kDamaged;
    read.problem = S_ISDIR(info.st_mode) ? "is a folder, not a file" : "is not a regular file";
    return read;
  }
  std::string contents, reason;
  if (!readWholeFile(path, contents, reason)) {
    read.kind = FileRead::Kind::kUnreadable;
    read.problem = "cannot be read (" + reason + ")";
    return read;
  }
  read.kind = FileRead::Kind::kDamaged;
  if (std::string problem = checksumProblem(contents); !problem.empty()) {
    read.problem = problem;
    return read;
  }
  FileProblems parse("store");
  Value root = parsePlist(contents, parse);
  read.problem = parse.first();
  parse.clear();
  if (!root.isDictionary()) {
    if (!root.isNull()) read.problem = "root is " + std::string(typeName(root.type()));
    if (read.problem.empty()) read.problem = "is not a property list";
    return read;
  }
  read.kind = FileRead::Kind::kGood;
  read.root = std::move(root);
  return read;
}

void KeyValueStore::load() {
  FileRead current = readStoreFile(path_);
  if (current.kind == FileRead::Kind::kMissing && !exists(lastGoodPath_)) return;
  FileProblems problems("store \"" + path_ + "\"");
  if (current.kind == FileRead::Kind::kUnreadable) {
    refuseUnreadable(path_, current.problem);
    return;
  }
  if (current.kind == FileRead::Kind::kGood) {
    if (!current.problem.empty()) problems.add(current.problem);
    takeValues(current.root, problems);
    return;
  }

  // The current file is damaged or missing: the last good one, one save older, stands in.
  FileRead lastGood = readStoreFile(lastGoodPath_);
  if (lastGood.kind == FileRead::Kind::kUnreadable) {
    refuseUnreadable(lastGoodPath_, lastGood.problem);
    return;
  }
  std::string outcome;
  if (current.kind == FileRead::Kind::kDamaged) {
    problems.add(current.problem);
    moveAside(path_, outcome);
    if (memoryOnly_) {
      problems.setOutcome(outcome);
      return;
    }
    outcome += "; ";
  } else {
    problems.add("is missing");
  }
  if (lastGood.kind == FileRead::Kind::kGood) {
    takeValues(lastGood.root, problems);
    problems.setOutcome(outcome + "loaded the last good store \"" + lastGoodPath_ + "\" (one save older)");
    // Write the current file again at the first save, even if nothing changes before it.
    unsaved_ = true;
    changedSinceTry_ = true;
    return;
  }
  if (lastGood.kind == FileRead::Kind::kDamaged) {
    std::string lastGoodOutcome;
    moveAside(lastGoodPath_, lastGoodOutcome);
    outcome += "the last good store " + lastGood.problem + " and was " + lastGoodOutcome + "; ";
  }
  problems.setOutcome(outcome + "starting empty");
}

void KeyValueStore::refuseUnreadable(const std::string& path, const std::string& problem) {
  unreadable_ = "\"" + path + "\" " + problem;
  logProblem("store " + unreadable_ + "; it is left as it is and nothing will be saved");
  memoryOnly_ = true;
  failureLogged_ = true;
}

void KeyValueStore::takeValues(const Value& root, FileProblems& problems) {
  for (const auto& [key, value] : root.asValueMap()) {
    if (std::string problem = keyProblem(key); !problem.empty()) {
      problems.add("key \"" + printable(key) + "\" ignored: " + problem);
      continue;
    }
    Stored stored;
    switch (value.type()) {
      case Value::Type::Bool:
        stored = value.asBool();
        break;
      case Value::Type::Integer: {
        int64_t wide = value.asInt64();
        if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max()) {
          problems.add("key \"" + key + "\": integer " + std::to_string(wide) + " out of range, clamped");
        }
        stored = static_cast<int32_t>(value.asInt());
        break;
      }
      case Value::Type::Real:
        stored = value.asFloat();
        break;
      default:
        problems.add("key \"" + key + "\": a " + std::string(typeName(value.type())) +
                     " is not a store value, ignored");
        continue;
    }
    // Values set before the store was opened are newer than the file.
    values_.emplace(key, stored);
  }
}

void KeyValueStore::moveAside(const std::string& path, std::string& outcome) {
  std::string target;
  for (int n = 1;; ++n) {
    target = path + kCorruptSuffix + std::to_string(n);
    if (!exists(target)) break;
  }
  if (std::rename(path.c_str(), target.c_str()) != 0) {
    // Never write over a file we could not keep: it may still hold the progress.
    outcome = "cannot be moved aside (" + errnoText() + "); values are kept in memory only";
    memoryOnly_ = true;
    failureLogged_ = true;
    return;
  }
  outcome = "moved aside to \"" + target + "\"";
}

void KeyValueStore::close() {
  flush();
  values_.clear();
  directory_.clear();
  path_.clear();
  lastGoodPath_.clear();
  unreadable_.clear();
  open_ = false;
  memoryOnly_ = false;
  unsaved_ = false;
  changedSinceTry_ = false;
  failureLogged_ = false;
}

// The result points into the map and is valid until close() clears it. The map's transparent
// comparison finds a string_view without building a string.
const KeyValueStore::Stored* KeyValueStore::find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

std::string KeyValueStore::keyProblem(std::string_view key) {
  if (key.size() > kMaxKeyBytes) {
    return "longer than " + std::to_string(kMaxKeyBytes) + " bytes (" + std::to_string(key.size()) + ")";
  }
  return xmlTextProblem(key);
}

// Works without an open file too: the flags stay raised until a later open() and save. The type is
// part of the value, so storing integer 1 over true is a change.
bool KeyValueStore::set(std::string_view key, Stored value) {
  if (std::string problem = keyProblem(key); !problem.empty()) {
    logProblem("store: key \"" + printable(key) + "\" refused: " + problem);
    return false;
  }
  auto it = values_.find(key);
  if (it != values_.end()) {
    // Compare floats by their bits so that storing NaN again is no change.
    bool same = it->second.index() == value.index() &&
                std::visit(
                    [&value](auto old) {
                      using T = decltype(old);
                      if constexpr (std::is_same_v<T, float>) {
                        // Comparing bits also makes 0.0 and -0.0 different, so replacing one with
                        // the other is saved.
                        return std::bit_cast<uint32_t>(old) == std::bit_cast<uint32_t>(std::get<float>(value));
                      } else {
                        return old == std::get<T>(value);
                      }
                    },
                    it->second);
    if (same) return true;
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
  unsaved_ = true;
  changedSinceTry_ = true;
  return true;
}

bool KeyValueStore::getBoolForKey(std::string_view key, bool defaultValue) const {
  const Stored* stored = find(key);
  if (!stored) return defaultValue;
  return std::visit([](auto v) { return v != 0; }, *stored);
}

int32_t KeyValueStore::getIntegerForKey(std::string_view key, int32_t defaultValue) const {
  const Stored* stored = find(key);
  if (!stored) return defaultValue;
  if (const float* f = std::get_if<float>(stored)) {
    if (std::isnan(*f)) return defaultValue;
    // Clamp before converting: out-of-range float to int conversion is undefined.
    constexpr float kMax = 2147483648.0f;
    // 2147483648 is exact as a float but one above the largest int32_t, hence >= here. Its
    // negative is a valid int32_t, hence the strict < below. Values in between are cut toward
    // zero: 2.9 gives 2 and -2.9 gives -2.
    if (*f >= kMax) return std::numeric_limits<int32_t>::max();
    if (*f < -kMax) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(*f);
  }
  if (const bool* b = std::get_if<bool>(stored)) return *b ? 1 : 0;
  return std::get<int32_t>(*stored);
}

float KeyValueStore::getFloatForKey(std::string_view key, float defaultValue) const {
  const Stored* stored = find(key);
  if (!stored) return defaultValue;
  // Integers beyond 24 bits may be rounded: 16777217 reads back as 16777216.
  return std::visit([](auto v) { return static_cast<float>(v); }, *stored);
}

bool KeyValueStore::setBoolForKey(std::string_view key, bool value) { return set(key, value); }
bool KeyValueStore::setIntegerForKey(std::string_view key, int32_t value) { return set(key, value); }
bool KeyValueStore::setFloatForKey(std::string_view key, float value) { return set(key, value); }

bool KeyValueStore::hasKey(std::string_view key) const { return find(key) != nullptr; }

std::vector<std::string> KeyValueStore::keys() const {
  std::vector<std::string> all;
  all.reserve(values_.size());
  for (const auto& entry : values_) all.push_back(entry.first);
  return all;
}

// Tests unsaved_, which stays set after a failed save, so a flush retries even when nothing has
// changed since.
void KeyValueStore::flush() {
  if (open_ && unsaved_) save();
}

// Tests changedSinceTry_, which save() clears before trying, so a failing disk is not hit again
// each frame.
void KeyValueStore::endOfFrame() {
  if (open_ && changedSinceTry_) save();
}

void KeyValueStore::save() {
  // A failed save is retried with the next change or flush, not every frame.
  changedSinceTry_ = false;
  if (memoryOnly_) return;

  ValueMap map;
  for (const auto& [key, stored] : values_) {
    if (const float* f = std::get_if<float>(&stored)) {
      map.emplace(key, Value(shortestDouble(*f)));
    } else {
      map.emplace(key, std::visit([](auto v) { return Value(v); }, stored));
    }
  }
  std::string error;
  std::error_code folderError;
  std::filesystem::create_directories(directory_, folderError);
  std::string contents = toPlistXml(Value(std::move(map)));
  contents += checksumLine(contents);
  if (!replaceFileAtomically(directory_, path_, lastGoodPath_, contents, error)) {
    if (!failureLogged_) {
      logProblem("store \"" + path_ + "\": save failed (" + error + "); values are kept in memory");
      failureLogged_ = true;
    }
    return;
  }
  if (failureLogged_) log("store \"" + path_ + "\": saved again");
  failureLogged_ = false;
  unsaved_ = false;
  ++saveCount_;
}

}  // namespace engine
