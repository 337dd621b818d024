package com.snoutdash.game;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/** A stand-in for the host's time utility: fixed answers, and a record of who asked from which thread. */
public class TimeUtil {
  public static final List<String> calls = Collections.synchronizedList(new ArrayList<>());

  public static volatile int week = 3;
  public static volatile int hour = 21;
  public static volatile int minute = 7;
  public static volatile int second = 59;
  public static volatile int weekDay = 4;
  public static volatile boolean hourThrows = false;
  /** Off for benchmarks, where a growing record would be measured too. */
  public static volatile boolean recording = true;

  private static int answer(String method, int value) {
    if (recording) calls.add(method + "@" + Thread.currentThread().getName());
    return value;
  }

  public static int getCurrentWeek() { return answer("getCurrentWeek", week); }

  public static int getCurrentHour() {
    if (hourThrows) throw new IllegalStateException("the clock is broken");
    return answer("getCurrentHour", hour);
  }

  public static int getCurrentMinute() { return answer("getCurrentMinute", minute); }

  public static int getCurrentSecond() { return answer("getCurrentSecond", second); }

  public static int getWeekDay() { return answer("getWeekDay", weekDay); }
}
