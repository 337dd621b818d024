/*
 * Checks when an AutoreleasePool gives back the references handed to it: on drain(), and when the
 * pool is destroyed. Probes and Chain objects record their destruction in a journal, which is
 * declared before the pool so that it is still there when the pool goes. Chain makes the harder
 * case, where a release adds new objects to the pool.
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
  // A second reference, so the drain takes this object from two to one instead of destroying it.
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
  // Two references for the two releases to come. The pool keeps duplicates and releases once per
  // entry.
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
    // The countdown ends at link 1, so a chain of three needs three rounds of releases.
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
  pool.drain();
  EXPECT_EQ(gone, (Names{"link 3", "link 2"}));
}

TEST(AutoreleasePool, DestroyingAPoolReleasesEverythingItWillEverHold) {
  Names gone;
  {
    AutoreleasePool pool;
    (new Chain(3, &gone))->autorelease();
  }
  // Destroying the pool has to go on until nothing new arrives, whereas a single drain() stops
  // after link 3.
  EXPECT_EQ(gone, (Names{"link 3", "link 2", "link 1"}));
}

}  // namespace
