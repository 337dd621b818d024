#include "platform/android/JniHost.h"

#include "engine/base/Log.h"
#include "platform/android/JniClassCache.h"
#include "platform/android/JniEnvironment.h"
#include "platform/android/JniText.h"

#include <string_view>

namespace android {
namespace {

// Each call makes at most the text argument, the instance and the instance's class.
constexpr jint kCallReferences = 4;
constexpr std::string_view kNoArguments = "()";

std::string describeMethod(const std::string& classPath, const std::string& method) { return classPath + "." + method; }

jmethodID staticMethod(JNIEnv* env, jclass type, const std::string& classPath, const std::string& method,
                       const std::string& signature) {
  jmethodID id = env->GetStaticMethodID(type, method.c_str(), signature.c_str());
  clearPendingException(env, "no method " + describeMethod(classPath, method) + signature);
  return id;
}

}  // namespace

std::optional<int> JniHost::callStaticIntMethod(const std::string& classPath, const std::string& method,
                                                const std::string& signature) {
  JNIEnv* env = JniEnvironment::current();
  if (!env) return std::nullopt;
  LocalFrame frame(env, kCallReferences);
  if (!frame.ok()) return std::nullopt;
  jclass type = JniClassCache::shared().find(env, classPath);
  if (!type) return std::nullopt;
  jmethodID id = staticMethod(env, type, classPath, method, signature);
  if (!id) return std::nullopt;
  jint answer = env->CallStaticIntMethod(type, id);
  // A host method that throws has not answered; the caller reads it as missing.
  if (clearPendingException(env, describeMethod(classPath, method))) return std::nullopt;
  return answer;
}

bool JniHost::callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                   const std::string& signature, const std::string& text) {
  JNIEnv* env = JniEnvironment::current();
  if (!env) return false;
  LocalFrame frame(env, kCallReferences);
  if (!frame.ok()) return false;
  jclass type = JniClassCache::shared().find(env, classPath);
  if (!type) return false;
  jmethodID id = staticMethod(env, type, classPath, method, signature);
  if (!id) return false;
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
  return !clearPendingException(env, describeMethod(classPath, method));
}

bool JniHost::callInstanceVoidMethod(const std::string& classPath, const std::string& getter,
                                     const std::string& getterSignature, const std::string& method,
                                     const std::string& signature) {
  JNIEnv* env = JniEnvironment::current();
  if (!env) return false;
  LocalFrame frame(env, kCallReferences);
  if (!frame.ok()) return false;
  jclass type = JniClassCache::shared().find(env, classPath);
  if (!type) return false;
  jmethodID getInstance = staticMethod(env, type, classPath, getter, getterSignature);
  if (!getInstance) return false;
  jobject instance = env->CallStaticObjectMethod(type, getInstance);
  if (clearPendingException(env, describeMethod(classPath, getter))) return false;
  // An activity that is not there (yet, or any more) cannot take the call.
  if (!instance) {
    engine::logProblem("jni: " + describeMethod(classPath, getter) + " answered null; " + method + " not called");
    return false;
  }
  if (!env->IsInstanceOf(instance, type)) {
    engine::logProblem("jni: " + describeMethod(classPath, getter) + " answered an object of another class");
    return false;
  }
  jmethodID id = env->GetMethodID(type, method.c_str(), signature.c_str());
  if (clearPendingException(env, "no method " + describeMethod(classPath, method) + signature) || !id) return false;
  env->CallVoidMethod(instance, id);
  return !clearPendingException(env, describeMethod(classPath, method));
}

}  // namespace android
