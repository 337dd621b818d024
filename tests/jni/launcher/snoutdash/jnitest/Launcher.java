package snoutdash.jnitest;

import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Path;
import java.util.Arrays;

/**
 * Runs the host test in a class loader of its own, as a phone runs an app: the app's classes
 * are not on the system class path, so the game library must find them through what it kept
 * when the host started it, never through the system's class lookup.
 * Arguments: the folder of the host's classes, the main class, then the main class's arguments.
 */
public final class Launcher {
  private Launcher() {}

  public static void main(String[] args) throws Exception {
    URL classes = Path.of(args[0]).toUri().toURL();
    try (URLClassLoader app = new URLClassLoader(new URL[] {classes}, ClassLoader.getPlatformClassLoader())) {
      Thread.currentThread().setContextClassLoader(app);
      Method main = app.loadClass(args[1]).getMethod("main", String[].class);
      main.invoke(null, (Object) Arrays.copyOfRange(args, 2, args.length));
    }
  }
}
