#pragma once

#include <cstddef>

namespace engine {

/// Storage for the many small objects a scene makes and drops by the
/// thousand (actions). Each size (in steps of 16 bytes, up to `kLargest`) has
/// its own list of free places cut from large slabs: making one is a pop,
/// dropping one a push, and a scene's teardown leaves the C heap no chunks to
/// merge. Slabs are kept for reuse, never handed back. Main thread only, as
/// the objects it serves. Sanitizer builds pass everything to the C heap, so
/// that use after free and leaks of these objects are still caught.
class SmallObjectPool {
 public:
  static constexpr size_t kLargest = 256;

  static void* allocate(size_t size);
  /// `size` is the one `allocate` was given.
  static void release(void* memory, size_t size);
  /// Objects handed out from the pool's own places since the program started
  /// (what passes to the C heap is not counted here): benchmarks count them
  /// beside the heap's allocations.
  static unsigned long handedOut();
};

}  // namespace engine
