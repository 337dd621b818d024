#pragma once

#include <string>

namespace engine {
class Array;
}

/// Who shows the sign-in state: the main menu registers itself while it lives.
class SignInDisplay {
 public:
  virtual ~SignInDisplay() = default;
  virtual void showSignIn() = 0;
  virtual void showSignOut() = 0;
};

/// Calls into the host application by class path, method name and signature.
/// Each call looks the method up anew; a missing class or method logs
/// "jni:此函数不存在" and answers 0 or does nothing.
class JNIUtil {
 public:
  /// A static "()I" method; 0 when missing.
  static int callJNIMethod(const std::string& classPath, const std::string& method, const std::string& signature);
  /// A static "(Ljava/lang/String;)V" method with `text` (share, openUrl).
  static void callStaticShareMethod(const std::string& classPath, const std::string& method, const std::string& text);
  /// The instance "()V" method `method` on the object the static getter returns.
  static void callVoidJNIMethod(const std::string& classPath, const std::string& getter, const std::string& method);

  /// Shorthands for the host operations the game uses.
  static int timeUtil(const std::string& method);
  static void hostActivity(const std::string& method);
  static void hostShare(const std::string& method, const std::string& text);

  /// The main menu that sign-in callbacks reach (null when none is on screen).
  static void registerSignInDisplay(SignInDisplay* display);
  static void unregisterSignInDisplay(SignInDisplay* display);
  static SignInDisplay* signInDisplay();
};

/// Leaderboard data the host sends, held for the whole process. The lists are
/// arrays of engine strings, created at start-up (`createLists`) and never released.
struct HostLeaderboard {
  std::string currentRank, currentScore;    // timed mode
  std::string currentRank1, currentScore1;  // moves mode
  std::string rank;
  int rate = 0;
  engine::Array* names = nullptr;
  engine::Array* scores = nullptr;
  engine::Array* names1 = nullptr;
  engine::Array* scores1 = nullptr;

  static HostLeaderboard& shared();
  /// Creates the four lists with capacity 10 and keeps them (once).
  void createLists();
};

/// The native callbacks the host calls. They may arrive on any thread; work
/// is done on the engine's main thread.
void nativeSendCurrentPlayerRank(const std::string& text);
void nativeSendCurrentPlayerRank1(const std::string& text);
void nativeSendCurrentPlayerScore(const std::string& text);
void nativeSendCurrentPlayerScore1(const std::string& text);
void nativeSendPlayerName(const std::string& text);
void nativeSendPlayerName1(const std::string& text);
void nativeSendPlayerScore(const std::string& text);
void nativeSendPlayerScore1(const std::string& text);
void nativeClearInfo();
void nativeClearInfo1();
void nativeSendRank(const std::string& text);
void nativeSendRate(int rate);
void nativeSendMessage(const std::string& text);
void nativeShowSignIn();
void nativeShowSignOut();

/// Makes every callback reachable by name through the engine's host callbacks
/// (the control protocol and the desktop host deliver them that way).
void registerNativeCallbacks();
