// The host test's window into the game library: it reads what the callbacks
// filled, records log lines, notifications and sign-in calls, and makes the
// game's outward calls on request, from the test's thread or a native one.

#include "GameConfig.h"
#include "JNIUtil.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/MainThreadQueue.h"
#include "platform/android/JniText.h"

#include <jni.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Builds the symbol by which the Java VM finds a native method: `list` becomes
// Java_snoutdash_jnitest_Probe_list, for class Probe in package snoutdash.jnitest. A method
// renamed here must be renamed in that class too.
#define PROBE_NATIVE(name) Java_snoutdash_jnitest_Probe_##name

namespace {

using android::newHostString;
using android::textOf;

// One mutex guards all three lists, because lines may be noted on one thread while the test takes
// them on another.
struct Recorded {
  std::mutex mutex;
  std::vector<std::string> problems;
  std::vector<std::string> messages;
  std::vector<std::string> signIns;
};

Recorded& recorded() {
  // Allocated once and never deleted, so a callback that comes late, while the process exits,
  // still finds the lists and their mutex.
  static Recorded* r = new Recorded();
  return *r;
}

void note(std::vector<std::string>& list, std::string line) {
  std::lock_guard lock(recorded().mutex);
  list.push_back(std::move(line));
}

// Swaps the list out under the lock, so each line is handed over once and the Java objects are
// built after the lock is released.
std::vector<std::string> take(std::vector<std::string>& list) {
  std::lock_guard lock(recorded().mutex);
  std::vector<std::string> out;
  out.swap(list);
  return out;
}

class RecordingSignIn : public SignInDisplay {
 public:
  void showSignIn() override { note(recorded().signIns, "in"); }
  void showSignOut() override { note(recorded().signIns, "out"); }
};

// Lives as long as the library, because JNIUtil is given its address.
RecordingSignIn signInDisplay;
// Only its address matters: it identifies the observer to the notification center.
int messageObserver;

jobjectArray toJava(JNIEnv* env, const std::vector<std::string>& lines) {
  jclass stringClass = env->FindClass("java/lang/String");
  jobjectArray out = env->NewObjectArray(static_cast<jsize>(lines.size()), stringClass, nullptr);
  env->DeleteLocalRef(stringClass);
  // The VM has already raised an exception when it returns no array; returning at once lets Java
  // see it.
  if (!out) return nullptr;
  for (size_t i = 0; i < lines.size(); ++i) {
    jstring line = newHostString(env, lines[i]);
    env->SetObjectArrayElement(out, static_cast<jsize>(i), line);
    // Local references otherwise last until the native method returns, so a long list would pile
    // them up.
    env->DeleteLocalRef(line);
  }
  return out;
}

// A null list reads as an empty one. The cast below is unchecked, so the array must hold
// engine::String objects only.
std::vector<std::string> textsOf(engine::Array* list) {
  std::vector<std::string> out;
  if (!list) return out;
  for (size_t i = 0; i < list->count(); ++i) {
    out.push_back(static_cast<engine::String*>(list->objectAtIndex(i))->getString());
  }
  return out;
}

}  // namespace

extern "C" {

// Meant to be called once: the sink's id is not kept, so a second call would add a second sink and
// note each problem twice.
JNIEXPORT void JNICALL PROBE_NATIVE(startRecording)(JNIEnv*, jclass) {
  engine::addLogSink([](engine::LogLevel level, std::string_view line) {
    // The view is copied into a string because the line is kept after the sink returns.
    if (level == engine::LogLevel::Problem) note(recorded().problems, std::string(line));
  });
  JNIUtil::registerSignInDisplay(&signInDisplay);
  engine::Director::shared().notificationCenter().addObserver(&messageObserver, "frush", [](engine::Ref* object) {
    auto* text = static_cast<engine::String*>(object);
    // The prefix records the thread the notification arrived on: "main:hi" on the main thread,
    // "other:hi" elsewhere, and "main:(none)" when no text came with it.
    note(recorded().messages,
         (engine::MainThreadQueue::isMainThread() ? "main:" : "other:") + (text ? text->getString() : "(none)"));
  });
}

JNIEXPORT jobjectArray JNICALL PROBE_NATIVE(takeProblems)(JNIEnv* env, jclass) {
  return toJava(env, take(recorded().problems));
}
JNIEXPORT jobjectArray JNICALL PROBE_NATIVE(takeMessages)(JNIEnv* env, jclass) {
  return toJava(env, take(recorded().messages));
}
JNIEXPORT jobjectArray JNICALL PROBE_NATIVE(takeSignIns)(JNIEnv* env, jclass) {
  return toJava(env, take(recorded().signIns));
}
JNIEXPORT void JNICALL PROBE_NATIVE(unregisterSignInDisplay)(JNIEnv*, jclass) {
  JNIUtil::unregisterSignInDisplay(&signInDisplay);
}

JNIEXPORT jobjectArray JNICALL PROBE_NATIVE(list)(JNIEnv* env, jclass, jstring which) {
  HostLeaderboard& board = HostLeaderboard::shared();
  const std::string name = textOf(env, which);
  // A name that matches none of the first three, even a misspelt one, gives scores1.
  engine::Array* list = name == "names"    ? board.names
                        : name == "scores" ? board.scores
                        : name == "names1" ? board.names1
                                           : board.scores1;
  return toJava(env, textsOf(list));
}

JNIEXPORT jstring JNICALL PROBE_NATIVE(text)(JNIEnv* env, jclass, jstring which) {
  HostLeaderboard& board = HostLeaderboard::shared();
  const std::string name = textOf(env, which);
  // As in `list`, the last choice catches every other name, here with the rank.
  const std::string& text = name == "currentRank"     ? board.currentRank
                            : name == "currentScore"  ? board.currentScore
                            : name == "currentRank1"  ? board.currentRank1
                            : name == "currentScore1" ? board.currentScore1
                                                      : board.rank;
  return newHostString(env, text);
}

JNIEXPORT jint JNICALL PROBE_NATIVE(rate)(JNIEnv*, jclass) { return HostLeaderboard::shared().rate; }

JNIEXPORT jint JNICALL PROBE_NATIVE(pendingOnMainThread)(JNIEnv*, jclass) {
  return static_cast<jint>(engine::MainThreadQueue::pending());
}

// Runs on the calling Java thread, which the VM already knows; callJNIMethodOnNativeThread makes
// the same call from a thread it does not.
JNIEXPORT jint JNICALL PROBE_NATIVE(callJNIMethod)(JNIEnv* env, jclass, jstring classPath, jstring method,
                                                   jstring signature) {
  return JNIUtil::callJNIMethod(textOf(env, classPath), textOf(env, method), textOf(env, signature));
}

JNIEXPORT void JNICALL PROBE_NATIVE(callStaticShareMethod)(JNIEnv* env, jclass, jstring classPath, jstring method,
                                                           jstring text) {
  JNIUtil::callStaticShareMethod(textOf(env, classPath), textOf(env, method), textOf(env, text));
}

JNIEXPORT void JNICALL PROBE_NATIVE(callVoidJNIMethod)(JNIEnv* env, jclass, jstring classPath, jstring getter,
                                                       jstring method) {
  JNIUtil::callVoidJNIMethod(textOf(env, classPath), textOf(env, getter), textOf(env, method));
}

JNIEXPORT jint JNICALL PROBE_NATIVE(timeUtil)(JNIEnv* env, jclass, jstring method) {
  return JNIUtil::timeUtil(textOf(env, method));
}

JNIEXPORT void JNICALL PROBE_NATIVE(hostActivity)(JNIEnv* env, jclass, jstring method) {
  JNIUtil::hostActivity(textOf(env, method));
}

JNIEXPORT void JNICALL PROBE_NATIVE(hostShare)(JNIEnv* env, jclass, jstring method, jstring text) {
  JNIUtil::hostShare(textOf(env, method), textOf(env, text));
}

JNIEXPORT void JNICALL PROBE_NATIVE(shareChinese)(JNIEnv*, jclass) {
  const GameConfig& config = GameConfig::shared();
  // Multi-byte text on its way out to Java, with the configured mention and link joined on at the
  // time of the call.
  JNIUtil::hostShare("share", "我正在玩#Snoutdash#.请关注" + config.shareMention + " " + config.shareLink);
}

JNIEXPORT jint JNICALL PROBE_NATIVE(timeUtilOnNativeThread)(JNIEnv* env, jclass, jstring method) {
  // Converted before the thread starts, because a JNIEnv may be used only on its own thread.
  const std::string name = textOf(env, method);
  int answer = -1;
  // A new std::thread is not attached to the VM, which is the case under test. The join must come
  // before the return, as the thread writes to this function's locals.
  std::thread([&answer, &name] { answer = JNIUtil::timeUtil(name); }).join();
  return answer;
}

JNIEXPORT jint JNICALL PROBE_NATIVE(callJNIMethodOnNativeThread)(JNIEnv* env, jclass, jstring classPath, jstring method,
                                                                 jstring signature) {
  // All three texts are read here for the same reason as in timeUtilOnNativeThread: `env` must not
  // be used inside the thread.
  const std::string path = textOf(env, classPath), name = textOf(env, method), shape = textOf(env, signature);
  int answer = -1;
  std::thread([&] { answer = JNIUtil::callJNIMethod(path, name, shape); }).join();
  return answer;
}

JNIEXPORT jlong JNICALL PROBE_NATIVE(manyCalls)(JNIEnv* env, jclass, jstring method, jstring text, jint count) {
  const std::string name = textOf(env, method);
  const std::string share = textOf(env, text);
  // Wider than the jint answers, so that adding up many of them does not overflow: 1000 rounds
  // answering 3 give 3000.
  jlong sum = 0;
  // All rounds run inside one native call, so any local reference a round left behind would stay
  // until the end and add up with `count`.
  for (jint i = 0; i < count; ++i) {
    sum += JNIUtil::timeUtil(name);
    JNIUtil::hostActivity("loadAD");
    JNIUtil::hostShare("share", share);
  }
  return sum;
}

}  // extern "C"
