/*
 * Calls static and instance methods of host classes by name and reports failure as a missing
 * answer or false. Each call goes through one helper that gets the thread's environment, opens a
 * local frame and finds the class in the cache, then hands over to a lambda. The lambda resolves
 * the method, calls it and clears any exception before it returns. Method ids are looked up again
 * on each call; only classes are cached.
 */
#include "platform/android/JniHost.h"

#include "engine/base/Log.h"
#include "platform/android/JniClassCache.h"
#include "platform/android/JniEnvironment.h"
#include "platform/android/JniText.h"

#include <string_view>

namespace android {
namespace {

// A call holds its text argument or the activity instance, and at most three more
// while a host exception is being described.
constexpr jint kCallReferences = 8;
// Tells "()V" from a signature with a parameter, such as "(Ljava/lang/String;)V".
constexpr std::string_view kNoArguments = "()";

std::string describeMethod(const std::string& classPath, const std::string& method) { return classPath + "." + method; }

// Runs `call(env, class)` on the calling thread's environment inside a local frame
// of its own; answers `missing` when there is no environment or no such class.
template <typename Answer, typename Call>
Answer withClass(const std::string& classPath, Answer missing, Call call) {
  JNIEnv* env = JniEnvironment::current();
  if (!env) return missing;
  // The frame is popped when this function returns, so a call must not answer with a local
  // reference. The class is a global reference and is not affected.
  LocalFrame frame(env, kCallReferences);
  if (!frame.ok()) return missing;
  jclass type = JniClassCache::shared().find(env, classPath);
  if (!type) return missing;
  return call(env, type);
}

jmethodID staticMethod(JNIEnv* env, jclass type, const std::string& classPath, const std::string& method,
                       const std::string& signature) {
  jmethodID id = env->GetStaticMethodID(type, method.c_str(), signature.c_str());
  // A failed lookup leaves an exception pending, so clearing one is the sign that the id is
  // unusable.
  return clearPendingException(env, "no method " + describeMethod(classPath, method) + signature) ? nullptr : id;
}

jmethodID instanceMethod(JNIEnv* env, jclass type, const std::string& classPath, const std::string& method,
                         const std::string& signature) {
  jmethodID id = env->GetMethodID(type, method.c_str(), signature.c_str());
  return clearPendingException(env, "no method " + describeMethod(classPath, method) + signature) ? nullptr : id;
}

}  // namespace

std::optional<int> JniHost::callStaticIntMethod(const std::string& classPath, const std::string& method,
                                                const std::string& signature) {
  return withClass(classPath, std::optional<int>(), [&](JNIEnv* env, jclass type) -> std::optional<int> {
    jmethodID id = staticMethod(env, type, classPath, method, signature);
    if (!id) return std::nullopt;
    // The result means nothing if the method threw, so it is used only after the exception check.
    jint answer = env->CallStaticIntMethod(type, id);
    // A host method that throws has not answered; the caller reads it as missing.
    if (clearPendingException(env, describeMethod(classPath, method))) return std::nullopt;
    return answer;
  });
}

bool JniHost::callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                   const std::string& signature, const std::string& text) {
  return withClass(classPath, false, [&](JNIEnv* env, jclass type) {
    jmethodID id = staticMethod(env, type, classPath, method, signature);
    if (!id) return false;
    // Without parameters `text` is ignored. Any other signature must take exactly one string,
    // since that is all that is passed.
    if (std::string_view(signature).starts_with(kNoArguments)) {
      env->CallStaticVoidMethod(type, id);
    } else {
      jstring argument = newHostString(env, text);
      if (!argument) {
        clearPendingException(env, "the text for " + describeMethod(classPath, method));
        return false;
      }
      env->CallStaticVoidMethod(type, id, argument);
    }
    // True means that the method ran to its end without throwing.
    return !clearPendingException(env, describeMethod(classPath, method));
  });
}

// Works in two steps: a static getter supplies the instance, then the method is called on it with
// no arguments, so `signature` must declare none.
bool JniHost::callInstanceVoidMethod(const std::string& classPath, const std::string& getter,
                                     const std::string& getterSignature, const std::string& method,
                                     const std::string& signature) {
  return withClass(classPath, false, [&](JNIEnv* env, jclass type) {
    jmethodID getInstance = staticMethod(env, type, classPath, getter, getterSignature);
    if (!getInstance) return false;
    jobject instance = env->CallStaticObjectMethod(type, getInstance);
    if (clearPendingException(env, describeMethod(classPath, getter))) return false;
    // An activity that is not there (yet, or any more) cannot take the call.
    if (!instance) {
      engine::logProblem("jni: " + describeMethod(classPath, getter) + " answered null; " + method + " not called");
      return false;
    }
    // The getter's signature may name a wider return type. An id resolved on `type` is valid only
    // for objects of that class or its subclasses, so others are refused before the call.
    if (!env->IsInstanceOf(instance, type)) {
      engine::logProblem("jni: " + describeMethod(classPath, getter) + " answered an object of another class");
      return false;
    }
    // Resolved only once there is an instance to call, so a null instance is reported as such and
    // not as a missing method.
    jmethodID id = instanceMethod(env, type, classPath, method, signature);
    if (!id) return false;
    env->CallVoidMethod(instance, id);
    return !clearPendingException(env, describeMethod(classPath, method));
  });
}

}  // namespace android
