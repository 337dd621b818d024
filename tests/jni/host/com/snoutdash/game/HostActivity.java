package com.snoutdash.game;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * A stand-in for the phone's host activity: it loads the game library as the real one does,
 * declares the library's native methods, and records every call the game makes into it.
 */
public class HostActivity {
  static {
    System.loadLibrary("snoutdash");
  }

  /** Every call in order, as "method" or "method:argument". */
  public static final List<String> calls = Collections.synchronizedList(new ArrayList<>());
  /** The texts that share and openUrl received, exactly as they arrived. */
  public static final List<String> texts = Collections.synchronizedList(new ArrayList<>());

  public static volatile boolean instanceAvailable = true;
  public static volatile boolean showAdThrows = false;
  /** Off for benchmarks, where a growing record would be measured too. */
  public static volatile boolean recording = true;

  private static final HostActivity instance = new HostActivity();

  private static void record(String method) {
    if (recording) calls.add(method);
  }

  private static void recordText(String method, String text) {
    if (!recording) return;
    calls.add(method);
    texts.add(text);
  }

  public static Object getInstance() {
    record("getInstance");
    return instanceAvailable ? instance : null;
  }

  public void signInGoogle() { record("signInGoogle"); }

  public void signOutGoogle() { record("signOutGoogle"); }

  public void loadAD() { record("loadAD"); }

  public void showAD() {
    record("showAD");
    if (showAdThrows) throw new IllegalStateException("no advertisement today");
  }

  public static void share(String text) {
    recordText("share", text);
  }

  public static void openUrl(String url) {
    recordText("openUrl", url);
  }

  public static native boolean nativeInit(String resourcesDir, String dataDir, String language, int widthPixels,
      int heightPixels, boolean manualClock);
  public static native void nativeRender();
  public static native void nativeAdvanceClock(double seconds);
  public static native void nativeOnPause();
  public static native void nativeOnResume();
  public static native void nativeBackKey();

  public static native void nativeSendCurrentPlayerRank(String text);
  public static native void nativeSendCurrentPlayerRank1(String text);
  public static native void nativeSendCurrentPlayerScore(String text);
  public static native void nativeSendCurrentPlayerScore1(String text);
  public static native void nativeSendPlayerName(String text);
  public static native void nativeSendPlayerName1(String text);
  public static native void nativeSendPlayerScore(String text);
  public static native void nativeSendPlayerScore1(String text);
  public static native void nativeClearInfo();
  public static native void nativeClearInfo1();
  public static native void nativeSendRank(String text);
  public static native void nativeSendRate(int rate);
  public static native void nativeSendMessage(String text);
  public static native void nativeShowSignIn();
  public static native void nativeShowSignOut();
}
