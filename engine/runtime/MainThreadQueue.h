#pragma once

#include <cstddef>
#include <functional>

namespace engine {

/// Work handed to the engine's main thread from anywhere. The director runs
/// what is queued at the start of every frame, in order.
class MainThreadQueue {
 public:
  /// Queues `work`; safe from any thread.
  static void post(std::function<void()> work);
  /// Runs `work` now when called on the main thread, else queues it.
  static void runOnMainThread(std::function<void()> work);
  /// Runs everything queued so far (main thread only).
  static void drain();
  static void clear();
  static size_t pending();
  /// Records the calling thread as the main thread.
  static void markMainThread();
  static bool isMainThread();
};

}  // namespace engine
