#pragma once

#include "engine/base/Ref.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

/// An ordered list of `Ref` objects that retains what it holds.
class Array : public Ref {
 public:
  static constexpr size_t kNotFound = static_cast<size_t>(-1);

  static Array* create();
  static Array* createWithCapacity(size_t capacity);
  ~Array() override;

  size_t count() const { return items_.size(); }
  size_t capacity() const { return items_.capacity(); }
  Ref* objectAtIndex(size_t index) const { return index < items_.size() ? items_[index] : nullptr; }
  Ref* lastObject() const { return items_.empty() ? nullptr : items_.back(); }

  void addObject(Ref* object);
  /// Inserts at `index`; an index past the end appends.
  void insertObject(Ref* object, size_t index);
  /// Removes the first occurrence of `object`.
  void removeObject(Ref* object);
  void removeObjectAtIndex(size_t index);
  void removeAllObjects();
  bool containsObject(const Ref* object) const { return indexOfObject(object) != kNotFound; }
  size_t indexOfObject(const Ref* object) const;

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  Array() = default;
  std::vector<Ref*> items_;
};

}  // namespace engine
