/*
 * Serves small allocations from per-size free lists, cutting new places from a slab when a list is
 * empty. A dropped place holds the link to the next free one in its own memory, so the lists need
 * no storage besides. Allocation and release apply the same size test, which sends each block back
 * to where it came from.
 */
#include "engine/base/SmallObjectPool.h"

#include <new>

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPassThrough = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPassThrough = true;
#else
constexpr bool kPassThrough = false;
#endif
#else
constexpr bool kPassThrough = false;
#endif

constexpr size_t kGranule = 16;
constexpr size_t kClasses = SmallObjectPool::kLargest / kGranule;
constexpr size_t kSlabBytes = 64 * 1024;

struct FreePlace {
  FreePlace* next;
};

struct SizeClass {
  FreePlace* free = nullptr;
  std::byte* unused = nullptr;  // the current slab's part not yet handed out
  size_t unusedBytes = 0;
};

// Never destroyed: objects may still be dropped while statics are torn down.
SizeClass* sizeClasses() {
  static SizeClass* classes = new SizeClass[kClasses];
  return classes;
}

// Sizes 1 to 16 give class 0, 17 gives 1 and 256 gives 15. Zero would wrap around, so callers rule
// it out first.
size_t classOf(size_t size) { return (size - 1) / kGranule; }

unsigned long handedOutCount = 0;

}  // namespace

void* SmallObjectPool::allocate(size_t size) {
  if (kPassThrough || size == 0 || size > kLargest) return ::operator new(size);
  ++handedOutCount;
  SizeClass& sizeClass = sizeClasses()[classOf(size)];
  if (FreePlace* place = sizeClass.free) {
    sizeClass.free = place->next;
    return place;
  }
  const size_t placeBytes = (classOf(size) + 1) * kGranule;
  // A remainder too small for one place is dropped: 48-byte places fill 65520 of a slab's 65536
  // bytes and leave 16.
  if (sizeClass.unusedBytes < placeBytes) {
    sizeClass.unused = static_cast<std::byte*>(::operator new(kSlabBytes));
    sizeClass.unusedBytes = kSlabBytes;
  }
  void* memory = sizeClass.unused;
  sizeClass.unused += placeBytes;
  sizeClass.unusedBytes -= placeBytes;
  return memory;
}

unsigned long SmallObjectPool::handedOut() { return handedOutCount; }

void SmallObjectPool::release(void* memory, size_t size) {
  if (!memory) return;
  if (kPassThrough || size == 0 || size > kLargest) {
    ::operator delete(memory);
    return;
  }
  // The size alone picks the list, so a wrong one would file the place under another class.
  SizeClass& sizeClass = sizeClasses()[classOf(size)];
  sizeClass.free = new (memory) FreePlace{sizeClass.free};
}

}  // namespace engine
