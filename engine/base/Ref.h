#pragma once

#include <cstdint>

namespace engine {

/// Base of every reference-counted engine object.
///
/// An object starts with a count of 1, owned by whoever constructed it.
/// `create()` functions hand that first reference to the autorelease pool, so
/// the object lives until the end of the frame unless someone retains it.
class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  /// Adds one owner.
  void retain() { ++referenceCount_; }
  /// Drops one owner; the object is deleted when the last owner goes.
  void release() {
    // Inline for the common case: frames retain and release every node and action they step.
    if (referenceCount_ > 1) {
      --referenceCount_;
      return;
    }
    releaseLast();
  }
  /// Hands one reference to the current autorelease pool, released when it drains.
  Ref* autorelease();

  uint32_t referenceCount() const { return referenceCount_; }

 protected:
  Ref() = default;

 private:
  void releaseLast();
  uint32_t referenceCount_ = 1;
};

}  // namespace engine
