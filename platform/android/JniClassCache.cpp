/*
 * Finds host classes once and keeps them as global references that any thread may use. Priming
 * stores the app's class loader and then runs the ordinary lookup for each listed path; later
 * lookups answer from the maps or load through that loader. One mutex guards the maps and the
 * loader, and it is released before any class is loaded. Priming should come before lookups from
 * native threads, which otherwise depend on `FindClass`.
 */
#include "platform/android/JniClassCache.h"

#include "engine/base/Log.h"
#include "platform/android/JniEnvironment.h"
#include "platform/android/JniText.h"

#include <algorithm>

namespace android {
namespace {

// Covers the three references made while priming, plus three for describing an exception.
constexpr jint kLookupReferences = 8;

// `ClassLoader.loadClass` takes the binary name with dots; JNI class paths use slashes.
std::string binaryName(std::string classPath) {
  std::replace(classPath.begin(), classPath.end(), '/', '.');
  return classPath;
}

}  // namespace

JniClassCache& JniClassCache::shared() {
  // Never destroyed: global references outlive static destruction on a phone.
  static JniClassCache* cache = new JniClassCache();
  return *cache;
}

void JniClassCache::prime(JNIEnv* env, jclass anchor, std::initializer_list<std::string> classPaths) {
  {
    LocalFrame frame(env, kLookupReferences);
    if (!frame.ok()) return;
    jclass classClass = env->FindClass("java/lang/Class");
    jmethodID getClassLoader =
        classClass ? env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;") : nullptr;
    jobject loader = getClassLoader ? env->CallObjectMethod(anchor, getClassLoader) : nullptr;
    clearPendingException(env, "the app's class loader");
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    jmethodID loadClass =
        loaderClass ? env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;") : nullptr;
    clearPendingException(env, "ClassLoader.loadClass");
    std::lock_guard lock(mutex_);
    // The first loader kept stays for good: a later prime does not replace it, so copies taken by
    // `find` remain valid outside the lock.
    if (loader && loadClass && !loader_) {
      loader_ = env->NewGlobalRef(loader);
      loadClass_ = loadClass;
      missing_.clear();  // what the system's lookup could not see, the app's loader may
    }
  }
  // Runs after the block above has released the mutex, since `find` locks it again and it is not
  // recursive.
  for (const std::string& path : classPaths) find(env, path);
}

jclass JniClassCache::find(JNIEnv* env, const std::string& classPath) {
  jobject loader = nullptr;
  jmethodID loadClass = nullptr;
  {
    std::lock_guard lock(mutex_);
    if (auto it = classes_.find(classPath); it != classes_.end()) return it->second;
    if (missing_.count(classPath)) return nullptr;
    // Copied under the lock so that the load below works with a matching loader and method.
    loader = loader_;
    loadClass = loadClass_;
  }
  // Loading runs the class's static initialiser, which may call back into us: no lock held meanwhile.
  jclass local = load(env, classPath, loader, loadClass);
  jclass global = local ? static_cast<jclass>(env->NewGlobalRef(local)) : nullptr;
  if (local && !global) clearPendingException(env, "keeping the class " + classPath);
  // Freed here because `prime` calls this in a loop with no local frame around it.
  env->DeleteLocalRef(local);
  std::lock_guard lock(mutex_);
  if (!global) {
    missing_.insert(classPath);
    return nullptr;
  }
  // Two threads may load the same class at once; the first entry wins, and both get that same
  // reference.
  auto [it, inserted] = classes_.emplace(classPath, global);
  if (!inserted) env->DeleteGlobalRef(global);  // another thread kept it first
  return it->second;
}

jclass JniClassCache::load(JNIEnv* env, const std::string& classPath, jobject loader, jmethodID loadClass) {
  if (classPath.empty()) return nullptr;
  if (!loader) {
    jclass found = env->FindClass(classPath.c_str());
    clearPendingException(env, "FindClass " + classPath);
    return found;
  }
  jstring name = newHostString(env, binaryName(classPath));
  if (!name) {
    clearPendingException(env, "the name of " + classPath);
    return nullptr;
  }
  auto found = static_cast<jclass>(env->CallObjectMethod(loader, loadClass, name));
  // JNI allows deleting a local reference while an exception is pending, so this may come before
  // the check.
  env->DeleteLocalRef(name);
  if (clearPendingException(env, "loadClass " + classPath)) return nullptr;
  return found;
}

}  // namespace android
