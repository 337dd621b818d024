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

// Room made at once in each list for a busy frame's autoreleases.
constexpr size_t kReservedObjects = 256;

}  // namespace

AutoreleasePool::AutoreleasePool() {
  objects_.reserve(kReservedObjects);
  spare_.reserve(kReservedObjects);
  poolStack().push_back(this);
}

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
  // land in the other list and wait for the next drain, so that a chain of
  // them cannot hold up the frame. The two lists trade places on every drain
  // and keep their storage, so that a frame's autoreleases allocate nothing
  // once the lists have grown. A drain from inside a release works on a list
  // of its own.
  std::vector<Ref*> draining = std::move(objects_);
  objects_ = std::move(spare_);
  objects_.clear();
  for (Ref* object : draining) object->release();
  draining.clear();
  spare_ = std::move(draining);
}

bool AutoreleasePool::contains(const Ref* object) const {
  return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
