package snoutdash.jnitest;

/** A class of the app that nothing looks up before a native thread does. */
final class AppOnlyClass {
  private AppOnlyClass() {}

  static int answer() { return 42; }
}
