/*
 * Carries traffic both ways between the game and its host. Outgoing calls go through the engine's
 * host service, with class paths taken from GameConfig by the shorthands. Incoming native
 * callbacks queue a task for the main thread, which stores the data in HostLeaderboard, posts a
 * notification or tells the registered sign-in display. HostLeaderboard::createLists() has to run
 * before names and scores arrive, since entries for a list that does not exist yet are dropped.
 */
#include "JNIUtil.h"

#include "GameConfig.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/services/HostOverrides.h"
#include "engine/services/Services.h"

namespace {

constexpr const char* kMissingMethod = "jni:此函数不存在";
constexpr const char* kIntSignature = "()I";
constexpr const char* kTextSignature = "(Ljava/lang/String;)V";
constexpr const char* kGetterSignature = "()Ljava/lang/Object;";
constexpr const char* kVoidSignature = "()V";
constexpr unsigned kListCapacity = 10;

// Returns a reference to the pointer itself, so callers can assign through it as well as read it.
SignInDisplay*& registeredDisplay() {
  static SignInDisplay* display = nullptr;
  return display;
}

// The work may run after the callback has returned, so the callbacks below capture their text by
// value; a captured reference could outlive the string it refers to.
void onMainThread(std::function<void()> work) { engine::MainThreadQueue::runOnMainThread(std::move(work)); }

// A null list means createLists() has not run yet, and the text is then dropped without a message.
void append(engine::Array* list, const std::string& text) {
  if (list) list->addObject(engine::String::create(text));
}

void clear(engine::Array* list) {
  if (list) list->removeAllObjects();
}

}  // namespace

// The test is for the presence of an answer, so a genuine 0 is returned without logging. The
// caller cannot tell it from the 0 of a missing method.
int JNIUtil::callJNIMethod(const std::string& classPath, const std::string& method, const std::string& signature) {
  auto answer = engine::Services::host().callStaticIntMethod(classPath, method, signature);
  if (!answer) {
    engine::logProblem(kMissingMethod);
    return 0;
  }
  return *answer;
}

void JNIUtil::callStaticShareMethod(const std::string& classPath, const std::string& method, const std::string& text) {
  if (!engine::Services::host().callStaticVoidMethod(classPath, method, kTextSignature, text)) {
    engine::logProblem(kMissingMethod);
  }
}

// Two look-ups stand behind one call: hostActivity(), for example, names "getInstance" as the
// getter and its own argument as the method to run on the result.
void JNIUtil::callVoidJNIMethod(const std::string& classPath, const std::string& getter, const std::string& method) {
  if (!engine::Services::host().callInstanceVoidMethod(classPath, getter, kGetterSignature, method, kVoidSignature)) {
    engine::logProblem(kMissingMethod);
  }
}

int JNIUtil::timeUtil(const std::string& method) {
  return callJNIMethod(GameConfig::shared().timeUtilClass, method, kIntSignature);
}

void JNIUtil::hostActivity(const std::string& method) {
  callVoidJNIMethod(GameConfig::shared().hostActivityClass, "getInstance", method);
}

void JNIUtil::hostShare(const std::string& method, const std::string& text) {
  callStaticShareMethod(GameConfig::shared().hostActivityClass, method, text);
}

// There is a single slot, so a later registration replaces the earlier one.
void JNIUtil::registerSignInDisplay(SignInDisplay* display) { registeredDisplay() = display; }

// Clears the slot only for its present holder. If a new menu registers before the old one
// unregisters, the old one's call leaves the new one in place.
void JNIUtil::unregisterSignInDisplay(SignInDisplay* display) {
  if (registeredDisplay() == display) registeredDisplay() = nullptr;
}

SignInDisplay* JNIUtil::signInDisplay() { return registeredDisplay(); }

HostLeaderboard& HostLeaderboard::shared() {
  static HostLeaderboard* board = new HostLeaderboard();
  return *board;
}

void HostLeaderboard::createLists() {
  // The four lists are made together, so names stands for them all. Returning early keeps their
  // contents and avoids retaining a second set.
  if (names) return;
  // Kept for the whole process: retained here, never released.
  for (engine::Array** list : {&names, &scores, &names1, &scores1}) {
    *list = engine::Array::createWithCapacity(kListCapacity);
    (*list)->retain();
  }
}

void nativeSendCurrentPlayerRank(const std::string& text) {
  onMainThread([text] { HostLeaderboard::shared().currentRank = text; });
}
void nativeSendCurrentPlayerRank1(const std::string& text) {
  onMainThread([text] { HostLeaderboard::shared().currentRank1 = text; });
}
void nativeSendCurrentPlayerScore(const std::string& text) {
  onMainThread([text] { HostLeaderboard::shared().currentScore = text; });
}
void nativeSendCurrentPlayerScore1(const std::string& text) {
  onMainThread([text] { HostLeaderboard::shared().currentScore1 = text; });
}
// Names and scores go into separate lists, each in order of arrival, so a name and its score share
// an index only if the host sends both in the same order.
void nativeSendPlayerName(const std::string& text) {
  onMainThread([text] { append(HostLeaderboard::shared().names, text); });
}
void nativeSendPlayerName1(const std::string& text) {
  onMainThread([text] { append(HostLeaderboard::shared().names1, text); });
}
void nativeSendPlayerScore(const std::string& text) {
  onMainThread([text] { append(HostLeaderboard::shared().scores, text); });
}
void nativeSendPlayerScore1(const std::string& text) {
  onMainThread([text] { append(HostLeaderboard::shared().scores1, text); });
}
// Both lists are emptied in one task, so other main-thread work cannot find names without their
// scores in between.
void nativeClearInfo() {
  onMainThread([] {
    clear(HostLeaderboard::shared().names);
    clear(HostLeaderboard::shared().scores);
  });
}
void nativeClearInfo1() {
  onMainThread([] {
    clear(HostLeaderboard::shared().names1);
    clear(HostLeaderboard::shared().scores1);
  });
}
void nativeSendRank(const std::string& text) {
  onMainThread([text] { HostLeaderboard::shared().rank = text; });
}
void nativeSendRate(int rate) {
  onMainThread([rate] { HostLeaderboard::shared().rate = rate; });
}
// Listeners have to use the name "frush" exactly as spelled. The engine string is created inside
// the task, on the main thread.
void nativeSendMessage(const std::string& text) {
  onMainThread([text] {
    engine::Director::shared().notificationCenter().postNotification("frush", engine::String::create(text));
  });
}
// The display is looked up when the task runs, not when the callback arrives, so a menu that has
// unregistered in the meantime is not called.
void nativeShowSignIn() {
  onMainThread([] {
    if (SignInDisplay* display = JNIUtil::signInDisplay()) display->showSignIn();
  });
}
void nativeShowSignOut() {
  onMainThread([] {
    if (SignInDisplay* display = JNIUtil::signInDisplay()) display->showSignOut();
  });
}

void registerNativeCallbacks() {
  using engine::HostCallbacks;
  // Registered callbacks receive a string and an int. This adapter passes on the string and drops
  // the int; the next one drops both.
  auto text = [](void (*callback)(const std::string&)) {
    return [callback](const std::string& t, int) { callback(t); };
  };
  auto none = [](void (*callback)()) { return [callback](const std::string&, int) { callback(); }; };
  HostCallbacks::registerCallback("nativeSendCurrentPlayerRank", text(nativeSendCurrentPlayerRank));
  HostCallbacks::registerCallback("nativeSendCurrentPlayerRank1", text(nativeSendCurrentPlayerRank1));
  HostCallbacks::registerCallback("nativeSendCurrentPlayerScore", text(nativeSendCurrentPlayerScore));
  HostCallbacks::registerCallback("nativeSendCurrentPlayerScore1", text(nativeSendCurrentPlayerScore1));
  HostCallbacks::registerCallback("nativeSendPlayerName", text(nativeSendPlayerName));
  HostCallbacks::registerCallback("nativeSendPlayerName1", text(nativeSendPlayerName1));
  HostCallbacks::registerCallback("nativeSendPlayerScore", text(nativeSendPlayerScore));
  HostCallbacks::registerCallback("nativeSendPlayerScore1", text(nativeSendPlayerScore1));
  HostCallbacks::registerCallback("nativeClearInfo", none(nativeClearInfo));
  HostCallbacks::registerCallback("nativeClearInfo1", none(nativeClearInfo1));
  HostCallbacks::registerCallback("nativeSendRank", text(nativeSendRank));
  // The rate is the one callback that needs the int, so it gets its own lambda.
  HostCallbacks::registerCallback("nativeSendRate", [](const std::string&, int value) { nativeSendRate(value); });
  HostCallbacks::registerCallback("nativeSendMessage", text(nativeSendMessage));
  HostCallbacks::registerCallback("nativeShowSignIn", none(nativeShowSignIn));
  HostCallbacks::registerCallback("nativeShowSignOut", none(nativeShowSignOut));
}
