#include "engine/runtime/MainThreadQueue.h"

#include <deque>
#include <mutex>
#include <thread>

namespace engine {
namespace {

struct QueueState {
  std::mutex mutex;
  std::deque<std::function<void()>> work;
  std::thread::id mainThread = std::this_thread::get_id();
};

QueueState& state() {
  static QueueState* s = new QueueState();
  return *s;
}

}  // namespace

void MainThreadQueue::post(std::function<void()> work) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.work.push_back(std::move(work));
}

void MainThreadQueue::runOnMainThread(std::function<void()> work) {
  if (isMainThread()) {
    work();
  } else {
    post(std::move(work));
  }
}

void MainThreadQueue::drain() {
  auto& s = state();
  {
    // Even an empty deque allocates: most frames have no work, and make none.
    std::lock_guard lock(s.mutex);
    if (s.work.empty()) return;
  }
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(s.mutex);
    batch.swap(s.work);
  }
  // Work queued by this work runs next frame, so a loop of posts cannot hang a frame.
  for (auto& work : batch) work();
}

void MainThreadQueue::clear() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.work.clear();
}

size_t MainThreadQueue::pending() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.work.size();
}

void MainThreadQueue::markMainThread() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.mainThread = std::this_thread::get_id();
}

bool MainThreadQueue::isMainThread() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.mainThread == std::this_thread::get_id();
}

}  // namespace engine
