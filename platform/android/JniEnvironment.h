#pragma once

#include <jni.h>
#include <string>

namespace android {

/// The host's virtual machine, kept from `JNI_OnLoad`, and the calling thread's
/// handle on it. A thread the virtual machine did not start is attached on its
/// first call and detached when it ends, so native threads may call the host.
class JniEnvironment {
 public:
  static void setVm(JavaVM* vm);
  static JavaVM* vm();
  /// The calling thread's environment, attaching the thread when needed; null without a virtual machine.
  static JNIEnv* current();
};

/// Clears a pending host exception and logs it with `context`; true when there was one.
/// Every call that can throw is followed by this, so that no later call runs with an exception pending.
bool clearPendingException(JNIEnv* env, const std::string& context);

/// Local references made inside its scope are freed when it ends; a frame of
/// `capacity` references is reserved up front, so a call never runs past the
/// virtual machine's local capacity however long the caller's loop.
class LocalFrame {
 public:
  LocalFrame(JNIEnv* env, jint capacity);
  ~LocalFrame();
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;
  /// False when the frame could not be reserved (out of memory, logged); make no call then.
  bool ok() const { return pushed_; }

 private:
  JNIEnv* env_;
  bool pushed_;
};

}  // namespace android
