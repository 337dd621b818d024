#pragma once

#include <jni.h>
#include <initializer_list>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace android {

/// Host classes by class path ("com/snoutdash/game/TimeUtil"), held as global
/// references. A thread that the host did not start sees only the system's
/// classes through `FindClass`, never the app's; so the host's classes are
/// looked up when the host starts the engine, from a call that comes from the
/// app, and any other class is loaded through the app's class loader kept then.
class JniClassCache {
 public:
  static JniClassCache& shared();

  /// Keeps `anchor`'s class loader and looks up and keeps each of `classPaths`
  /// (a missing one is logged and skipped). Call from a native method of `anchor`.
  void prime(JNIEnv* env, jclass anchor, std::initializer_list<std::string> classPaths);
  /// The class at `classPath` as a global reference owned by the cache; null when missing
  /// (logged at the first lookup, no exception left pending).
  jclass find(JNIEnv* env, const std::string& classPath);

 private:
  /// Through `loader` when there is one, else through `FindClass`; a local reference or null.
  jclass load(JNIEnv* env, const std::string& classPath, jobject loader, jmethodID loadClass);

  std::mutex mutex_;
  std::map<std::string, jclass> classes_;
  std::set<std::string> missing_;  // looked up once and not there: logged then, not again
  jobject loader_ = nullptr;       // global reference to the app's class loader
  jmethodID loadClass_ = nullptr;
};

}  // namespace android
