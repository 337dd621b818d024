#include "engine/base/AutoreleasePool.h"

#include "engine/base/Ref.h"

#include <algorithm>

namespace engine {
namespace {

// Never destroyed, like the process-wide pool it holds: objects released
// during static destruction may still reach it.
std::vector<AutoreleasePool*>& poolStack() {
  static auto* stack = new std::vector<AutoreleasePool*>();
  return *stack;
}

}  // namespace

AutoreleasePool::AutoreleasePool() { poolStack().push_back(this); }

AutoreleasePool::~AutoreleasePool() {
  // A pool that goes must leave nothing behind, including what its drains add.
  while (!objects_.empty()) drain();
  auto& stack = poolStack();
  stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

AutoreleasePool& AutoreleasePool::current() {
  auto& stack = poolStack();
  if (stack.empty()) {
    // The process-wide pool; it is never destroyed so that statics may still autorelease.
    new AutoreleasePool();
  }
  return *stack.back();
}

void AutoreleasePool::add(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::drain() {
  // Releasing may delete objects whose destructors autorelease others; those
  // land in the fresh vector and wait for the next drain, so that a chain of
  // them cannot hold up the frame.
  std::vector<Ref*> draining;
  draining.swap(objects_);
  for (Ref* object : draining) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
  return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
