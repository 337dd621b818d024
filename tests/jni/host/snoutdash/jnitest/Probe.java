package snoutdash.jnitest;

/** The test's window into the game library: what the game holds, and the game's own outward calls. */
final class Probe {
  static {
    System.loadLibrary("snoutdash_jni_probe");
  }

  private Probe() {}

  /** Starts collecting problem log lines, "frush" notifications and sign-in display calls. */
  static native void startRecording();
  static native String[] takeProblems();
  /** The "frush" texts received, each prefixed "main:" or "other:" by the thread it arrived on. */
  static native String[] takeMessages();
  /** "in" and "out" for each showSignIn and showSignOut that reached the registered display. */
  static native String[] takeSignIns();
  static native void unregisterSignInDisplay();

  /** A leaderboard list: "names", "scores", "names1", "scores1". */
  static native String[] list(String which);
  /** A leaderboard text: "currentRank", "currentScore", "currentRank1", "currentScore1", "rank". */
  static native String text(String which);
  static native int rate();
  static native int pendingOnMainThread();

  static native int callJNIMethod(String classPath, String method, String signature);
  static native void callStaticShareMethod(String classPath, String method, String text);
  static native void callVoidJNIMethod(String classPath, String getter, String method);
  static native int timeUtil(String method);
  static native void hostActivity(String method);
  static native void hostShare(String method, String text);
  /** The game's Chinese share text, built from the configuration, shared through the host. */
  static native void shareChinese();
  /** `timeUtil(method)` made from a native thread the virtual machine did not start. */
  static native int timeUtilOnNativeThread(String method);
  /** `callJNIMethod` made from a native thread the virtual machine did not start. */
  static native int callJNIMethodOnNativeThread(String classPath, String method, String signature);
  /**
   * `count` rounds of `timeUtil(method)`, `hostActivity("loadAD")` and `hostShare("share", text)`, all inside
   * one native call; answers the sum of the times.
   */
  static native long manyCalls(String method, String text, int count);
}
