package snoutdash.jnitest;

import com.snoutdash.game.HostActivity;
import com.snoutdash.game.TimeUtil;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.function.Consumer;

/**
 * Drives the game library from a Java host: starts the engine headless on the manual clock,
 * then checks every host call the game makes and every callback the host makes, failures
 * printed with what was got and what was expected. Exits 1 on any failure.
 */
public final class HostBridgeTest {
  private static final String MISSING = "jni:此函数不存在";
  private static final String HOST_ACTIVITY = "com/snoutdash/game/HostActivity";
  private static final String TIME_UTIL = "com/snoutdash/game/TimeUtil";
  private static final String SHARE_CHINESE = "我正在玩#Snoutdash#.请关注@Snoutdash https://snoutdash.example/";
  private static final double FRAME = 1.0 / 60.0;
  private static final int THREADS = 8;
  private static final int CALLS_PER_THREAD = 500;
  private static final int ONE_MEGABYTE = 1 << 20;

  private static int checks = 0;
  private static final List<String> failures = new ArrayList<>();

  private HostBridgeTest() {}

  public static void main(String[] args) throws Exception {
    String resources = args[0];
    String data = args[1];
    check("the engine starts", HostActivity.nativeInit(resources, data, "zh", 720, 1280, true));
    Probe.startRecording();
    check("start-up asks the host for the day of the week", TimeUtil.calls.contains("getCurrentWeek@main"));
    frames(3);

    outwardCalls();
    missingHostMethods();
    callsFromOtherThreads();
    callbackTexts();
    leaderboardLists();
    messagesAndSignIn();
    callbacksFromEightThreads();
    lifecycle();

    System.out.println("host bridge: " + checks + " checks, " + failures.size() + " failed");
    for (String failure : failures) System.out.println("FAIL " + failure);
    System.exit(failures.isEmpty() ? 0 : 1);
  }

  // --- the game calling the host ---------------------------------------------------

  private static void outwardCalls() {
    String[][] times = {{"getCurrentWeek", "3"}, {"getCurrentHour", "21"}, {"getCurrentMinute", "7"},
        {"getCurrentSecond", "59"}, {"getWeekDay", "4"}};
    for (String[] time : times) {
      TimeUtil.calls.clear();
      equal("TimeUtil." + time[0], Integer.parseInt(time[1]), Probe.timeUtil(time[0]));
      equal("TimeUtil." + time[0] + " called once", List.of(time[0] + "@main"), TimeUtil.calls);
    }
    noProblems("time calls");

    for (String method : List.of("signInGoogle", "signOutGoogle", "loadAD", "showAD")) {
      HostActivity.calls.clear();
      Probe.hostActivity(method);
      equal("HostActivity." + method, List.of("getInstance", method), HostActivity.calls);
    }
    noProblems("activity calls");

    HostActivity.texts.clear();
    Probe.shareChinese();
    equal("share received one text", 1, HostActivity.texts.size());
    sameCharacters("the Chinese share text", SHARE_CHINESE, HostActivity.texts.get(0));

    String[] texts = {"I am playing #Snoutdash! @Snoutdash https://snoutdash.example/", "", "猪🐷🎉 end",
        "before\u0000after", "\uD83D\uDC16".repeat(3), bigText()};
    for (String text : texts) {
      HostActivity.texts.clear();
      Probe.hostShare("share", text);
      equal("share received one text (" + text.length() + " chars)", 1, HostActivity.texts.size());
      if (!HostActivity.texts.isEmpty()) sameCharacters("a shared text", text, HostActivity.texts.get(0));
    }
    HostActivity.texts.clear();
    Probe.hostShare("openUrl", "https://snoutdash.example/rate");
    equal("openUrl", List.of("https://snoutdash.example/rate"), HostActivity.texts);
    Probe.callStaticShareMethod(HOST_ACTIVITY, "share", "直接");
    equal("callStaticShareMethod", List.of("https://snoutdash.example/rate", "直接"), HostActivity.texts);
    noProblems("share and openUrl");
  }

  private static void missingHostMethods() {
    Probe.takeProblems();
    equal("a class the host lacks answers 0", 0, Probe.callJNIMethod("com/snoutdash/game/NoSuchUtil", "getCurrentWeek", "()I"));
    missingLogged("a class the host lacks");
    equal("the same class again answers 0", 0, Probe.callJNIMethod("com/snoutdash/game/NoSuchUtil", "getCurrentWeek", "()I"));
    equal("the second lookup logs only the missing method", List.of(MISSING), Arrays.asList(Probe.takeProblems()));
    equal("a method the host lacks answers 0", 0, Probe.callJNIMethod(TIME_UTIL, "getCurrentYear", "()I"));
    missingLogged("a method the host lacks");
    equal("a method with another signature answers 0", 0, Probe.callJNIMethod(TIME_UTIL, "getCurrentWeek", "(I)I"));
    missingLogged("a method with another signature");
    Probe.hostShare("shareToNowhere", "text");
    missingLogged("a share method the host lacks");

    HostActivity.calls.clear();
    Probe.callVoidJNIMethod(HOST_ACTIVITY, "getActivity", "showAD");
    equal("a missing getter calls nothing further", List.of(), HostActivity.calls);
    missingLogged("a missing getter");
    Probe.hostActivity("showRewardedVideo");
    equal("a missing instance method", List.of("getInstance"), HostActivity.calls);
    missingLogged("a missing instance method");

    HostActivity.calls.clear();
    HostActivity.instanceAvailable = false;
    Probe.hostActivity("showAD");
    HostActivity.instanceAvailable = true;
    equal("getInstance answering null calls nothing on it", List.of("getInstance"), HostActivity.calls);
    missingLogged("getInstance answering null");

    HostActivity.showAdThrows = true;
    Probe.hostActivity("showAD");
    HostActivity.showAdThrows = false;
    String[] problems = Probe.takeProblems();
    check("a host method that throws is logged with its exception: " + Arrays.toString(problems),
        problems.length == 2 && problems[0].contains("IllegalStateException: no advertisement today")
            && problems[1].equals(MISSING));
    TimeUtil.hourThrows = true;
    equal("a time method that throws answers 0", 0, Probe.timeUtil("getCurrentHour"));
    TimeUtil.hourThrows = false;
    problems = Probe.takeProblems();
    check("a throwing time method is logged: " + Arrays.toString(problems),
        problems.length == 2 && problems[0].contains("the clock is broken") && problems[1].equals(MISSING));
    // No exception was left pending: every call above returned here normally, and this one still works.
    equal("the next call after the failures", 3, Probe.timeUtil("getCurrentWeek"));
  }

  private static void callsFromOtherThreads() {
    TimeUtil.calls.clear();
    equal("a native thread reaches the app's classes", 3, Probe.timeUtilOnNativeThread("getCurrentWeek"));
    equal("the native thread was attached for the call", List.of("getCurrentWeek@snoutdash-native"),
        TimeUtil.calls);
    equal("a second native thread", 4, Probe.timeUtilOnNativeThread("getWeekDay"));
    // The system's class lookup cannot see this class; only the app's class loader, kept at start-up, can.
    equal("a native thread finds an app class looked up for the first time", 42,
        Probe.callJNIMethodOnNativeThread("snoutdash/jnitest/AppOnlyClass", "answer", "()I"));
    TimeUtil.calls.clear();
    HostActivity.calls.clear();
    HostActivity.texts.clear();
    // Each call's local references go with it, or 5000 rounds would overrun the native call's local capacity.
    equal("5000 rounds inside one native call", 5000L * 7, Probe.manyCalls("getCurrentMinute", "猪", 5000));
    equal("each time call reached the host", 5000, TimeUtil.calls.size());
    equal("each activity and share call reached the host", 5000 * 3, HostActivity.calls.size());
    check("each shared text arrived whole", HostActivity.texts.stream().allMatch("猪"::equals));
    noProblems("calls from other threads");
  }

  // --- the host calling the game ---------------------------------------------------

  private static void callbackTexts() {
    String[] sent = {"42", "", null, "第一名", "🐷🎉", "a\u0000b", bigText()};
    List<String[]> items = List.of(new String[] {"currentRank"}, new String[] {"currentRank1"},
        new String[] {"currentScore"}, new String[] {"currentScore1"}, new String[] {"rank"});
    for (String[] item : items) {
      Consumer<String> callback = callbackFor(item[0]);
      for (String text : sent) {
        callback.accept(text);
        frames(1);
        String expected = text == null ? "" : text;
        sameCharacters(item[0] + " after a " + describe(text) + " text", expected, Probe.text(item[0]));
      }
    }
    HostActivity.nativeSendRate(-7);
    frames(1);
    equal("rate", -7, Probe.rate());
    HostActivity.nativeSendRate(Integer.MAX_VALUE);
    frames(1);
    equal("rate", Integer.MAX_VALUE, Probe.rate());
    noProblems("callback texts");
  }

  private static Consumer<String> callbackFor(String item) {
    switch (item) {
      case "currentRank": return HostActivity::nativeSendCurrentPlayerRank;
      case "currentRank1": return HostActivity::nativeSendCurrentPlayerRank1;
      case "currentScore": return HostActivity::nativeSendCurrentPlayerScore;
      case "currentScore1": return HostActivity::nativeSendCurrentPlayerScore1;
      default: return HostActivity::nativeSendRank;
    }
  }

  private static void leaderboardLists() {
    HostActivity.nativeClearInfo();
    HostActivity.nativeClearInfo1();
    String[] names = {"猪猪侠", "", null, "🐷 Pinky", "Bob"};
    String[] scores = {"9000", "8000", "7000", "6000", "5000"};
    for (int i = 0; i < names.length; ++i) {
      HostActivity.nativeSendPlayerName(names[i]);
      HostActivity.nativeSendPlayerScore(scores[i]);
    }
    HostActivity.nativeSendPlayerName1("moves one");
    HostActivity.nativeSendPlayerScore1("100");
    frames(1);
    equal("timed names in order", Arrays.asList("猪猪侠", "", "", "🐷 Pinky", "Bob"), Arrays.asList(Probe.list("names")));
    equal("timed scores in order", Arrays.asList(scores), Arrays.asList(Probe.list("scores")));
    equal("moves names", List.of("moves one"), Arrays.asList(Probe.list("names1")));
    equal("moves scores", List.of("100"), Arrays.asList(Probe.list("scores1")));

    HostActivity.nativeClearInfo1();
    frames(1);
    equal("clearing the moves set empties its names", 0, Probe.list("names1").length);
    equal("clearing the moves set empties its scores", 0, Probe.list("scores1").length);
    equal("clearing the moves set leaves the timed set", 5, Probe.list("names").length);
    HostActivity.nativeClearInfo();
    HostActivity.nativeSendPlayerName(bigText());
    frames(1);
    equal("a cleared list holds only what came after", 1, Probe.list("names").length);
    sameCharacters("a 1 MB name", bigText(), Probe.list("names")[0]);
    noProblems("leaderboard lists");
  }

  private static void messagesAndSignIn() {
    Probe.takeMessages();
    for (String text : new String[] {"refresh", null, "刷新🐷"}) HostActivity.nativeSendMessage(text);
    frames(1);
    equal("frush notifications", List.of("main:refresh", "main:", "main:刷新🐷"), Arrays.asList(Probe.takeMessages()));

    Probe.takeSignIns();
    HostActivity.nativeShowSignIn();
    HostActivity.nativeShowSignOut();
    frames(1);
    equal("sign-in state reaches the registered display", List.of("in", "out"), Arrays.asList(Probe.takeSignIns()));
    Probe.unregisterSignInDisplay();
    HostActivity.nativeShowSignIn();
    frames(1);
    equal("with no display registered nothing happens", 0, Probe.takeSignIns().length);
    noProblems("messages and sign-in");
  }

  private static void callbacksFromEightThreads() throws InterruptedException {
    HostActivity.nativeClearInfo();
    HostActivity.nativeClearInfo1();
    Probe.takeMessages();
    frames(1);
    CountDownLatch start = new CountDownLatch(1);
    List<Thread> threads = new ArrayList<>();
    for (int t = 0; t < THREADS; ++t) {
      final int thread = t;
      Thread worker = new Thread(() -> {
        try {
          start.await();
        } catch (InterruptedException e) {
          return;
        }
        for (int i = 0; i < CALLS_PER_THREAD; ++i) {
          String row = thread + ":" + i;
          HostActivity.nativeSendPlayerName(row);
          HostActivity.nativeSendPlayerScore1(row);
          if (i % 100 == 0) HostActivity.nativeSendMessage(row);
        }
      }, "host-" + t);
      threads.add(worker);
      worker.start();
    }
    start.countDown();
    for (Thread worker : threads) worker.join();

    equal("nothing reaches the game off its main thread", 0, Probe.list("names").length);
    int queued = Probe.pendingOnMainThread();
    equal("every callback waits for the main thread", THREADS * CALLS_PER_THREAD * 2 + THREADS * 5, queued);
    frames(1);
    inOrderPerThread("names", Probe.list("names"));
    inOrderPerThread("scores1", Probe.list("scores1"));
    String[] messages = Probe.takeMessages();
    equal("every message arrived", THREADS * 5, messages.length);
    check("every message arrived on the main thread",
        Arrays.stream(messages).allMatch(m -> m.startsWith("main:")));
    noProblems("callbacks from eight threads");
  }

  private static void inOrderPerThread(String list, String[] rows) {
    equal(list + ": nothing lost", THREADS * CALLS_PER_THREAD, rows.length);
    int[] next = new int[THREADS];
    for (String row : rows) {
      String[] parts = row.split(":");
      int thread = Integer.parseInt(parts[0]);
      int index = Integer.parseInt(parts[1]);
      if (index != next[thread]) {
        check(list + ": thread " + thread + " row " + index + " arrived where " + next[thread] + " was due", false);
        return;
      }
      ++next[thread];
    }
    check(list + ": in order per thread", true);
  }

  private static void lifecycle() throws InterruptedException {
    // The host's lifecycle events come from its own thread; the engine must take them on its main thread.
    Thread pause = new Thread(HostActivity::nativeOnPause, "host-lifecycle");
    pause.start();
    pause.join();
    frames(2);
    Thread resume = new Thread(HostActivity::nativeOnResume, "host-lifecycle");
    resume.start();
    resume.join();
    frames(2);
    HostActivity.nativeSendRank("after resume");
    frames(1);
    equal("callbacks arrive after a pause and resume", "after resume", Probe.text("rank"));
    HostActivity.nativeBackKey();
    frames(1);
    check("a second start changes nothing", HostActivity.nativeInit("", "", "en", 1, 1, true));
    frames(1);
    noProblems("lifecycle");
  }

  // --- helpers ----------------------------------------------------------------------

  private static void frames(int count) {
    for (int i = 0; i < count; ++i) {
      HostActivity.nativeAdvanceClock(FRAME);
      HostActivity.nativeRender();
    }
  }

  private static String bigTextCache;

  /** 1 MB of mixed text: ASCII, Chinese, emoji (surrogate pairs) and NUL characters. */
  private static String bigText() {
    if (bigTextCache == null) {
      StringBuilder text = new StringBuilder(ONE_MEGABYTE);
      String[] pieces = {"pig ", "猪", "🐷", "\u0000", "é"};
      for (int i = 0; text.length() < ONE_MEGABYTE; ++i) text.append(pieces[i % pieces.length]);
      bigTextCache = text.toString();
    }
    return bigTextCache;
  }

  private static String describe(String text) {
    if (text == null) return "null";
    if (text.length() > 100) return text.length() + "-character";
    return "\"" + text.replace("\u0000", "\\0") + "\"";
  }

  private static void check(String what, boolean ok) {
    ++checks;
    if (!ok) failures.add(what);
  }

  private static void equal(String what, Object expected, Object got) {
    check(what + ": expected " + expected + ", got " + got, expected.equals(got));
  }

  private static void sameCharacters(String what, String expected, String got) {
    if (got == null) {
      check(what + ": got null", false);
      return;
    }
    int length = Math.min(expected.length(), got.length());
    for (int i = 0; i < length; ++i) {
      if (expected.charAt(i) != got.charAt(i)) {
        check(String.format("%s: character %d is U+%04X, expected U+%04X", what, i, (int) got.charAt(i),
            (int) expected.charAt(i)), false);
        return;
      }
    }
    check(what + ": length " + got.length() + ", expected " + expected.length(), expected.length() == got.length());
  }

  private static void missingLogged(String what) {
    String[] problems = Probe.takeProblems();
    check(what + " logs " + MISSING + " once: got " + Arrays.toString(problems),
        Arrays.stream(problems).filter(MISSING::equals).count() == 1);
  }

  private static void noProblems(String what) {
    String[] problems = Probe.takeProblems();
    check(what + " left no problem lines: got " + Arrays.toString(problems), problems.length == 0);
  }
}
