/*
 * Keeps a retained reference for each stored entry and gives it back on removal. An object added
 * twice is retained twice. Null is turned away on the way in, so the release calls need no check.
 */
#include "engine/base/Array.h"

namespace engine {

Array* Array::create() { return createWithCapacity(0); }

Array* Array::createWithCapacity(size_t capacity) {
  auto* array = new Array();
  array->items_.reserve(capacity);
  array->autorelease();
  return array;
}

Array::~Array() { removeAllObjects(); }

void Array::addObject(Ref* object) {
  if (!object) return;
  object->retain();
  items_.push_back(object);
}

void Array::insertObject(Ref* object, size_t index) {
  if (!object) return;
  object->retain();
  // Clamps the index to the size: 9 in a list of three inserts at 3, the end.
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())), object);
}

void Array::removeObject(Ref* object) {
  size_t index = indexOfObject(object);
  if (index != kNotFound) removeObjectAtIndex(index);
}

void Array::removeObjectAtIndex(size_t index) {
  if (index >= items_.size()) return;
  Ref* object = items_[index];
  // The entry goes before the release, which may run a destructor that uses this array again.
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  object->release();
}

void Array::removeAllObjects() {
  std::vector<Ref*> old;
  // The list is already empty when the releases run, so destructors that reach this array cannot
  // disturb the loop.
  old.swap(items_);
  for (Ref* object : old) object->release();
}

size_t Array::indexOfObject(const Ref* object) const {
  auto it = std::find(items_.begin(), items_.end(), object);
  return it == items_.end() ? kNotFound : static_cast<size_t>(it - items_.begin());
}

}  // namespace engine
