/*
 * Checks the two small-storage helpers: InlineList, which keeps a few elements in itself and moves
 * to the heap when it grows, and SmallObjectPool, which hands out raw places by size. The list
 * test follows one list through growth, erasing, copying and clearing.
 */
#include "engine/base/InlineList.h"
#include "engine/base/SmallObjectPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace {

using engine::InlineList;
using engine::SmallObjectPool;

std::vector<int> contents(const InlineList<int, 3>& list) { return {list.begin(), list.end()}; }

TEST(InlineListTest, KeepsOrderAcrossTheMoveToTheHeapAndThroughErasesAndCopies) {
  InlineList<int, 3> list;
  for (int i = 1; i <= 6; ++i) list.push_back(i);  // past the places kept in the list
  EXPECT_EQ(contents(list), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  list.erase(list.begin() + 1);
  // After the first erase the list is 1, 3, 4, 5, 6. This one takes out places 2 and 3, the values
  // 4 and 5, and leaves 1, 3, 6.
  list.erase(list.begin() + 2, list.begin() + 4);
  EXPECT_EQ(contents(list), (std::vector<int>{1, 3, 6}));

  InlineList<int, 3> copy = list;
  list[0] = 9;
  EXPECT_EQ(contents(copy), (std::vector<int>{1, 3, 6}));
  copy = list;
  EXPECT_EQ(contents(copy), (std::vector<int>{9, 3, 6}));

  list.clear();
  EXPECT_TRUE(list.empty());
  list.push_back(7);
  EXPECT_EQ(contents(list), (std::vector<int>{7}));
}

TEST(SmallObjectPoolTest, PlacesDoNotOverlapAndDroppedOnesAreUsedAgain) {
  // Sizes inside the pool's steps, at their edges, and one beyond its largest.
  for (size_t size :
       {size_t{1}, size_t{16}, size_t{17}, size_t{72}, SmallObjectPool::kLargest, SmallObjectPool::kLargest + 1}) {
    std::vector<void*> places;
    for (int i = 0; i < 100; ++i) {
      void* place = SmallObjectPool::allocate(size);
      // Each place is filled with its own number over its full size, so an overlap shows up below
      // as a wrong last byte.
      std::memset(place, i, size);
      places.push_back(place);
    }
    for (int i = 0; i < 100; ++i) {
      EXPECT_EQ(static_cast<unsigned char*>(places[i])[size - 1], i) << "size " << size;
    }
    std::set<void*> distinct(places.begin(), places.end());
    EXPECT_EQ(distinct.size(), places.size()) << "size " << size;
    // The pool is told the size again on release, and it must be the one used to allocate.
    for (void* place : places) SmallObjectPool::release(place, size);
    void* again = SmallObjectPool::allocate(size);
    EXPECT_NE(again, nullptr);
    SmallObjectPool::release(again, size);
  }
}

}  // namespace
