/*
 * Gives native code a usable JNI environment on whichever thread it runs, and keeps exceptions and
 * local references under control around host calls. The virtual machine pointer is stored at
 * library load and read by later calls, so it must be set before an environment is requested. A
 * thread attached here is marked in thread-local storage, whose destructor detaches it.
 */
#include "platform/android/JniEnvironment.h"

#include "engine/base/Log.h"
#include "platform/android/JniText.h"

#include <atomic>

namespace android {
namespace {

constexpr jint kJniVersion = JNI_VERSION_1_6;

// Atomic because threads other than the one that loaded the library read it.
std::atomic<JavaVM*>& storedVm() {
  static std::atomic<JavaVM*> vm{nullptr};
  return vm;
}

// Detaches at thread exit a thread that we attached; the virtual machine's own
// threads are never detached by us.
struct AttachedThread {
  JavaVM* vm = nullptr;
  ~AttachedThread() {
    if (vm) vm->DetachCurrentThread();
  }
};

thread_local AttachedThread attachedThread;

// The exception's own description, with the exception already cleared.
std::string describe(JNIEnv* env, jthrowable exception) {
  jclass throwable = env->FindClass("java/lang/Throwable");
  if (!throwable) {
    env->ExceptionClear();
    return "an exception";
  }
  jmethodID toString = env->GetMethodID(throwable, "toString", "()Ljava/lang/String;");
  jobject text = toString ? env->CallObjectMethod(exception, toString) : nullptr;
  // `toString` may be overridden and throw in turn; that second exception is dropped and the
  // generic text is used.
  if (env->ExceptionCheck()) env->ExceptionClear();
  std::string description = text ? textOf(env, static_cast<jstring>(text)) : "an exception";
  env->DeleteLocalRef(text);
  env->DeleteLocalRef(throwable);
  return description;
}

}  // namespace

void JniEnvironment::setVm(JavaVM* vm) { storedVm() = vm; }

JavaVM* JniEnvironment::vm() { return storedVm(); }

JNIEnv* JniEnvironment::current() {
  JavaVM* vm = storedVm();
  if (!vm) return nullptr;
  void* env = nullptr;
  jint status = vm->GetEnv(&env, kJniVersion);
  if (status == JNI_OK) return static_cast<JNIEnv*>(env);
  if (status != JNI_EDETACHED) {
    engine::logProblem("jni: this virtual machine does not offer the needed interface version");
    return nullptr;
  }
  JavaVMAttachArgs args{kJniVersion, const_cast<char*>("snoutdash-native"), nullptr};
  if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args) != JNI_OK) {
    engine::logProblem("jni: a native thread could not be attached to the virtual machine");
    return nullptr;
  }
  // Set only after our own attach. A thread that was already attached returns earlier and is left
  // alone when it ends.
  attachedThread.vm = vm;
  return static_cast<JNIEnv*>(env);
}

bool clearPendingException(JNIEnv* env, const std::string& context) {
  jthrowable exception = env->ExceptionOccurred();
  if (!exception) return false;
  // Must come before `describe`, because the lookups and calls it makes are not allowed with an
  // exception pending.
  env->ExceptionClear();
  engine::logProblem("jni: " + context + ": " + describe(env, exception));
  env->DeleteLocalRef(exception);
  return true;
}

LocalFrame::LocalFrame(JNIEnv* env, jint capacity) : env_(env), pushed_(env->PushLocalFrame(capacity) == 0) {
  if (!pushed_) clearPendingException(env, "no room for local references");
}

LocalFrame::~LocalFrame() {
  // Popping without a successful push would free a frame that belongs to the caller.
  if (pushed_) env_->PopLocalFrame(nullptr);
}

}  // namespace android
