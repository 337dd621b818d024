/*
 * Checks that an Array owns a reference to what it holds, gives it back when an object leaves or
 * the array dies, and puts up with bad indices and null. Probes write their names into gone_ when
 * destroyed, so the tests can see when and in what order objects die. Draining the pool drops the
 * creation references and leaves the array as an owner whose releases become visible.
 */
#include "engine/base/Array.h"

#include "base_probes.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using base_testing::Probe;
using engine::Array;
using engine::RefPtr;
using Names = std::vector<std::string>;

class ArrayTest : public ::testing::Test {
 protected:
  /// A probe whose only owner will be whoever takes it next (the pool holds the creation reference).
  Probe* probe(const std::string& name) {
    auto* p = Probe::make(name, &gone_);
    p->autorelease();
    return p;
  }
  Names gone_;  // outlives the pool, which fills it when it goes
  engine::AutoreleasePool pool_;
};

TEST_F(ArrayTest, RetainsWhatItHoldsAndReleasesWhatLeaves) {
  RefPtr<Array> array = Array::create();
  Probe* a = probe("a");
  Probe* b = probe("b");
  Probe* c = probe("c");
  array->addObject(a);
  array->addObject(b);
  array->addObject(c);
  // Each probe had two references, the pool's and the array's. From here on the array is the sole
  // owner, so a removal destroys the object at once.
  pool_.drain();
  EXPECT_TRUE(gone_.empty()) << "the array keeps them";
  array->removeObject(b);
  EXPECT_EQ(gone_, Names{"b"});
  array->removeObjectAtIndex(0);
  EXPECT_EQ(gone_, (Names{"b", "a"}));
  array->removeAllObjects();
  EXPECT_EQ(gone_, (Names{"b", "a", "c"}));
  EXPECT_EQ(array->count(), 0u);
}

TEST_F(ArrayTest, DestroyedArrayReleasesItsObjectsButNotThoseHeldElsewhere) {
  Probe* shared = probe("shared");
  // This reference must be taken before the drain. The shared probe then has four owners, three
  // after the drain, and one once both arrays are gone.
  RefPtr<Probe> keep(shared);
  {
    RefPtr<Array> first = Array::create();
    RefPtr<Array> second = Array::createWithCapacity(10);
    EXPECT_GE(second->capacity(), 10u);
    first->addObject(probe("only in first"));
    first->addObject(shared);
    second->addObject(shared);
    pool_.drain();
  }
  EXPECT_EQ(gone_, Names{"only in first"});
  EXPECT_EQ(shared->referenceCount(), 1u);
}

TEST_F(ArrayTest, IndicesInsertionAndLookups) {
  RefPtr<Array> array = Array::create();
  // The pool is not drained in this test, so the raw pointers stay valid even after the array has
  // released them.
  Probe* a = probe("a");
  Probe* b = probe("b");
  Probe* c = probe("c");
  array->addObject(a);
  array->insertObject(c, 99);  // past the end: appended
  array->insertObject(b, 1);
  array->addObject(nullptr);  // ignored
  array->insertObject(nullptr, 0);
  ASSERT_EQ(array->count(), 3u);
  EXPECT_EQ(array->objectAtIndex(0), a);
  EXPECT_EQ(array->objectAtIndex(1), b);
  EXPECT_EQ(array->objectAtIndex(2), c);
  EXPECT_EQ(array->objectAtIndex(3), nullptr);
  EXPECT_EQ(array->lastObject(), c);
  EXPECT_EQ(array->indexOfObject(c), 2u);
  EXPECT_TRUE(array->containsObject(b));
  array->addObject(a);  // twice: removeObject takes the first
  // The array goes from a, b, c, a to b, c, a, which is why the first object is now b and the last
  // is a.
  array->removeObject(a);
  EXPECT_EQ(array->objectAtIndex(0), b);
  EXPECT_EQ(array->lastObject(), a);
  array->removeObjectAtIndex(42);  // out of range: nothing
  EXPECT_EQ(array->count(), 3u);
  array->removeObject(probe("stranger"));
  EXPECT_EQ(array->count(), 3u);
  EXPECT_EQ(Array::create()->lastObject(), nullptr);
}

}  // namespace
