/*
 * Checks when an AutoreleasePool gives up the references handed to it, using objects that write to
 * a journal as they are destroyed. autorelease() adds an object to the current pool, the innermost
 * one alive, so each test puts a pool on the stack and reads the journal after a drain or after
 * the pool's end. The journal is declared before the pool because the pool's destructor may still
 * destroy objects that write to it.
 */
#include "base_probes.h"
#include "engine/base/AutoreleasePool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using base_testing::Probe;
using engine::AutoreleasePool;
using Names = std::vector<std::string>;

TEST(AutoreleasePool, DrainReleasesOnlyThePoolsReference) {
  Names gone;
  AutoreleasePool pool;
  Probe* dropped = Probe::make("dropped", &gone);
  Probe* kept = Probe::make("kept", &gone);
  dropped->autorelease();
  kept->autorelease();
  // Raises the count to 2, so the drain's release leaves 1 and the probe lives until the explicit
  // release.
  kept->retain();
  EXPECT_EQ(pool.size(), 2u);
  pool.drain();
  EXPECT_EQ(gone, Names{"dropped"});
  EXPECT_EQ(pool.size(), 0u);
  EXPECT_EQ(kept->referenceCount(), 1u);
  kept->release();
  EXPECT_EQ(gone, (Names{"dropped", "kept"}));
}

TEST(AutoreleasePool, AnObjectAutoreleasedTwiceIsReleasedTwice) {
  Names gone;
  AutoreleasePool pool;
  Probe* probe = Probe::make("p", &gone);
  // Each autorelease gives away one reference, so two of them need a count of 2. The drain takes
  // it to 0 and the probe is journalled once.
  probe->retain();
  probe->autorelease();
  probe->autorelease();
  pool.drain();
  EXPECT_EQ(gone, Names{"p"});
}

TEST(AutoreleasePool, PoolsNestAndAnInnerPoolDrainsWhenItGoes) {
  Names gone;
  AutoreleasePool outer;
  EXPECT_EQ(&AutoreleasePool::current(), &outer);
  Probe::make("outer", &gone)->autorelease();
  {
    AutoreleasePool inner;
    EXPECT_EQ(&AutoreleasePool::current(), &inner);
    Probe* probe = Probe::make("inner", &gone);
    probe->autorelease();
    EXPECT_TRUE(inner.contains(probe));
    EXPECT_FALSE(outer.contains(probe));
  }
  EXPECT_EQ(gone, Names{"inner"});
  EXPECT_EQ(&AutoreleasePool::current(), &outer);
  outer.drain();
  EXPECT_EQ(gone, (Names{"inner", "outer"}));
}

// An object whose destruction hands another object to the pool.
class Chain : public engine::Ref {
 public:
  Chain(int links, Names* gone) : links_(links), gone_(gone) {}
  ~Chain() override {
    gone_->push_back("link " + std::to_string(links_));
    // Chain(3) leaves link 2 in the pool, which leaves link 1, which adds nothing. Each link needs
    // another release to go.
    if (links_ > 1) (new Chain(links_ - 1, gone_))->autorelease();
  }

 private:
  int links_;
  Names* gone_;
};

TEST(AutoreleasePool, ObjectsAddedWhileDrainingWaitForTheNextDrain) {
  Names gone;
  AutoreleasePool pool;
  (new Chain(3, &gone))->autorelease();
  pool.drain();
  EXPECT_EQ(gone, Names{"link 3"});
  EXPECT_EQ(pool.size(), 1u);
  // Link 1 is now in the pool and goes only when the pool is destroyed, after the last check.
  pool.drain();
  EXPECT_EQ(gone, (Names{"link 3", "link 2"}));
}

// An object whose destruction hands one more object to its pool and drains it again.
class Drainer : public engine::Ref {
 public:
  Drainer(AutoreleasePool* pool, Names* gone) : pool_(pool), gone_(gone) {}
  ~Drainer() override {
    gone_->push_back("drainer");
    Probe::make("inner", gone_)->autorelease();
    // Runs while the outer drain is still releasing its objects. It must take only the probe just
    // added, not the ones the outer drain has yet to reach.
    pool_->drain();
  }

 private:
  AutoreleasePool* pool_;
  Names* gone_;
};

TEST(AutoreleasePool, ADrainFromInsideADrainReleasesWhatCameMeanwhileAndTheOuterOneGoesOn) {
  Names gone;
  AutoreleasePool pool;
  // Again and again, as frames drain the same pool.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    gone.clear();
    Probe::make("before", &gone)->autorelease();
    (new Drainer(&pool, &gone))->autorelease();
    Probe::make("after", &gone)->autorelease();
    pool.drain();
    // "inner" comes before "after" because the nested drain finishes before the outer one moves
    // on.
    EXPECT_EQ(gone, (Names{"before", "drainer", "inner", "after"}));
    EXPECT_EQ(pool.size(), 0u);
  }
}

TEST(AutoreleasePool, DestroyingAPoolReleasesEverythingItWillEverHold) {
  Names gone;
  {
    AutoreleasePool pool;
    (new Chain(3, &gone))->autorelease();
  }
  // A single drain would stop after link 3; the destructor goes on until nothing new arrives.
  EXPECT_EQ(gone, (Names{"link 3", "link 2", "link 1"}));
}

}  // namespace
