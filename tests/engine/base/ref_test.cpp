/*
 * Checks the reference counting that the engine's objects rest on: a Ref starts with one
 * reference, which belongs to its creator, and is destroyed when the last is released. RefPtr is
 * tested as an owner that adds a reference of its own and drops it on reset, reassignment or
 * leaving scope. A Probe's journal shows the moment of destruction.
 */
#include "engine/base/Ref.h"

#include "base_probes.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using base_testing::Probe;
using engine::RefPtr;
using Names = std::vector<std::string>;

TEST(Ref, LivesUntilItsLastOwnerLetsGo) {
  Names gone;
  Probe* probe = Probe::make("p", &gone);
  EXPECT_EQ(probe->referenceCount(), 1u);
  probe->retain();
  EXPECT_EQ(probe->referenceCount(), 2u);
  probe->release();
  EXPECT_TRUE(gone.empty());
  probe->release();
  EXPECT_EQ(gone, Names{"p"});
}

TEST(Ref, AutoreleaseHandsOneReferenceToThePool) {
  Names gone;
  engine::AutoreleasePool pool;
  Probe* probe = Probe::make("p", &gone);
  EXPECT_EQ(probe->autorelease(), probe);
  EXPECT_TRUE(pool.contains(probe));
  EXPECT_EQ(probe->referenceCount(), 1u) << "the pool's reference is the creator's";
  pool.drain();
  EXPECT_EQ(gone, Names{"p"});
}

TEST(RefPtr, RetainsWhileHoldingAndReleasesWhenLettingGo) {
  Names gone;
  Probe* probe = Probe::make("p", &gone);
  {
    RefPtr<Probe> a(probe);
    EXPECT_EQ(probe->referenceCount(), 2u);
    RefPtr<Probe> copy = a;
    EXPECT_EQ(probe->referenceCount(), 3u);
    RefPtr<Probe> moved = std::move(copy);
    EXPECT_EQ(probe->referenceCount(), 3u) << "a move hands the reference over";
    EXPECT_FALSE(copy);
    EXPECT_TRUE(moved == probe);
    RefPtr<engine::Ref> base = moved;  // from a pointer to a derived class
    EXPECT_EQ(probe->referenceCount(), 4u);
  }
  // The pointers a, moved and base each gave one reference back, from four to one. The emptied
  // copy had none to give.
  EXPECT_EQ(probe->referenceCount(), 1u);
  probe->release();
  EXPECT_EQ(gone, Names{"p"});
}

TEST(RefPtr, ReassignmentReleasesTheOldObjectAfterTakingTheNew) {
  Names gone;
  RefPtr<Probe> ptr(Probe::make("a", &gone));
  ptr->release();  // the RefPtr is now the only owner
  ptr = Probe::make("b", &gone);
  EXPECT_EQ(gone, Names{"a"});
  // Drops the creation reference, leaving a count of one, so a release before the retain in either
  // assignment below would destroy the object.
  ptr->release();
  ptr = ptr;  // self-assignment keeps it
  EXPECT_TRUE(gone.size() == 1u);
  ptr = ptr.get();
  EXPECT_EQ(gone, Names{"a"}) << "assigning what it already holds keeps it alive";
  ptr.reset();
  EXPECT_EQ(gone, (Names{"a", "b"}));
  EXPECT_EQ(ptr.get(), nullptr);
}

}  // namespace
