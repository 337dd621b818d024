/*
 * Ties one reference of a Ref to the lifetime of a pointer object. Copies and raw pointers add an
 * owner through retain(), while moves take over the existing one and leave the source null. Most
 * letting go passes through reset(), the destructor's included.
 */
#pragma once

#include <cstddef>
#include <utility>

namespace engine {

/// A strong pointer to a `Ref`: retains what it points to and releases it when
/// it lets go.
template <typename T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(std::nullptr_t) {}
  RefPtr(T* p) : ptr_(p) {
    if (ptr_) ptr_->retain();
  }
  RefPtr(const RefPtr& o) : RefPtr(o.ptr_) {}
  RefPtr(RefPtr&& o) noexcept : ptr_(std::exchange(o.ptr_, nullptr)) {}
  template <typename U>
  RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
  ~RefPtr() { reset(); }

  RefPtr& operator=(const RefPtr& o) {
    reset(o.ptr_);
    return *this;
  }
  RefPtr& operator=(RefPtr&& o) noexcept {
    if (this != &o) {
      reset();
      ptr_ = std::exchange(o.ptr_, nullptr);
    }
    return *this;
  }
  RefPtr& operator=(T* p) {
    reset(p);
    return *this;
  }

  void reset(T* p = nullptr) {
    // Retaining first matters when p is the object already held: releasing first could delete it
    // at a count of 1. ptr_ changes before the release, so a destructor that runs there sees the
    // new value.
    if (p) p->retain();
    T* old = std::exchange(ptr_, p);
    if (old) old->release();
  }

  T* get() const { return ptr_; }
  T* operator->() const { return ptr_; }
  T& operator*() const { return *ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }
  bool operator==(const RefPtr& o) const { return ptr_ == o.ptr_; }
  bool operator==(const T* p) const { return ptr_ == p; }

 private:
  T* ptr_ = nullptr;
};

}  // namespace engine
