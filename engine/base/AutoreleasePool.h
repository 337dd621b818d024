#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

/// Holds references handed over by `Ref::autorelease` and releases them when
/// drained. The director drains the current pool at the end of every frame.
/// Pools nest: constructing a pool makes it current until it is destroyed.
class AutoreleasePool {
 public:
  AutoreleasePool();
  ~AutoreleasePool();
  AutoreleasePool(const AutoreleasePool&) = delete;
  AutoreleasePool& operator=(const AutoreleasePool&) = delete;

  /// The innermost live pool (a process-wide one exists from the start).
  static AutoreleasePool& current();

  void add(Ref* object);
  /// Releases every object added so far; objects added while draining wait for the next drain.
  void drain();
  bool contains(const Ref* object) const;
  size_t size() const { return objects_.size(); }

 private:
  std::vector<Ref*> objects_;
  std::vector<Ref*> spare_;  // empty; the storage of the list drained last
};

}  // namespace engine
