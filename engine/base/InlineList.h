#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>

namespace engine {

/// A list of plain values (pointers, numbers) whose first `N` live inside the
/// list itself; only a longer list takes heap storage. A frame that walks many
/// short lists then reads them where their owner is, with no pointer to chase,
/// and making or dropping one allocates nothing.
template <typename T, size_t N>
class InlineList {
  static_assert(std::is_trivially_copyable_v<T>, "values are moved with memcpy");
  static_assert(N > 0);

 public:
  InlineList() = default;
  InlineList(const InlineList& other) { assign(other); }
  InlineList& operator=(const InlineList& other) {
    if (this != &other) assign(other);
    return *this;
  }

  T* data() { return heap_ ? heap_.get() : inline_; }
  const T* data() const { return heap_ ? heap_.get() : inline_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* begin() { return data(); }
  T* end() { return data() + size_; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size_; }
  T& operator[](size_t index) { return data()[index]; }
  const T& operator[](size_t index) const { return data()[index]; }

  void push_back(const T& value) {
    if (size_ == capacity_) grow(capacity_ * 2);
    data()[size_++] = value;
  }
  /// Removes the value at `at`, moving the later ones down.
  T* erase(T* at) { return erase(at, at + 1); }
  /// Removes [first, last), moving the later ones down.
  T* erase(T* first, T* last) {
    T* stop = end();
    std::copy(last, stop, first);
    size_ -= static_cast<size_t>(last - first);
    return first;
  }
  /// Empties the list; heap storage, once taken, is kept for the next use.
  void clear() { size_ = 0; }

 private:
  void grow(size_t capacity) {
    if (capacity <= capacity_) return;
    auto bigger = std::make_unique<T[]>(capacity);
    if (size_ > 0) std::memcpy(bigger.get(), data(), size_ * sizeof(T));
    heap_ = std::move(bigger);
    capacity_ = capacity;
  }
  void assign(const InlineList& other) {
    size_ = 0;
    grow(other.size_);
    if (other.size_ > 0) std::memcpy(data(), other.data(), other.size_ * sizeof(T));
    size_ = other.size_;
  }

  T inline_[N];
  std::unique_ptr<T[]> heap_;
  size_t size_ = 0;
  size_t capacity_ = N;
};

}  // namespace engine
