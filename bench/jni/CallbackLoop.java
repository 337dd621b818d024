import com.snoutdash.game.HostActivity;

/** Calls the game's callbacks from Java in a loop, as a host sending a leaderboard would. */
public final class CallbackLoop {
  private CallbackLoop() {}

  public static void sendRanks(int count, String text) {
    for (int i = 0; i < count; ++i) HostActivity.nativeSendRank(text);
  }

  /** The same from a thread of the host's own; the callbacks wait in the main thread's queue. */
  public static void sendRanksFromHostThread(int count, String text) throws InterruptedException {
    Thread sender = new Thread(() -> sendRanks(count, text), "host-sender");
    sender.start();
    sender.join();
  }
}
