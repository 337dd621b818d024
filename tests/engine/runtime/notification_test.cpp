/*
 * Checks how a notification center hands a posted name and an optional object to the observers
 * registered for that name. Each test registers callbacks that write to a shared journal, posts,
 * and compares the journal. Registrations are told apart by observer address and name together, so
 * one observer can listen to several names.
 */
#include "engine/base/Ref.h"
#include "engine/runtime/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::NotificationCenter;
using engine::Ref;
using Journal = std::vector<std::string>;

class NotificationTest : public ::testing::Test {
 protected:
  NotificationCenter::Callback note(const std::string& who) {
    // `who` is captured by value because the argument is often a temporary that is gone when the
    // callback runs. A post without an object passes null, which leaves the suffix off.
    return [this, who](Ref* object) { journal_.push_back(who + (object ? " with object" : "")); };
  }
  NotificationCenter center_;
  Journal journal_;
  int first_ = 0, second_ = 0, third_ = 0;  // observers are only addresses
};

struct Payload : Ref {};

TEST_F(NotificationTest, PostReachesTheObserversOfThatNameInOrderWithTheObject) {
  center_.addObserver(&first_, "score", note("first"));
  center_.addObserver(&second_, "score", note("second"));
  center_.addObserver(&third_, "coins", note("third"));
  Payload payload;
  center_.postNotification("score", &payload);
  center_.postNotification("nobody listens");
  EXPECT_EQ(journal_, (Journal{"first with object", "second with object"}));
  EXPECT_EQ(center_.observerCount("score"), 2u);
}

TEST_F(NotificationTest, AddingTheSameObserverAndNameAgainKeepsOneRegistration) {
  center_.addObserver(&first_, "score", note("old"));
  center_.addObserver(&first_, "score", note("new"));
  center_.postNotification("score");
  EXPECT_EQ(journal_, Journal{"new"});
}

TEST_F(NotificationTest, RemovedObserversHearNothing) {
  center_.addObserver(&first_, "score", note("first"));
  center_.addObserver(&first_, "coins", note("first coins"));
  center_.addObserver(&second_, "score", note("second"));
  center_.removeObserver(&second_, "score");
  center_.postNotification("score");
  // Drops the "coins" registration as well, although no call names it, so neither of the two posts
  // below adds an entry.
  center_.removeAllObservers(&first_);
  center_.postNotification("score");
  center_.postNotification("coins");
  EXPECT_EQ(journal_, Journal{"first"});
}

TEST_F(NotificationTest, ObserversMayChangeTheListWhileANotificationIsPosted) {
  center_.addObserver(&first_, "score", [&](Ref*) {
    journal_.push_back("first");
    // The callback goes on using its captures after this removal, so its closure has to outlive
    // its own registration until the call returns.
    center_.removeObserver(&first_, "score");   // itself
    center_.removeObserver(&second_, "score");  // one still to come
    center_.addObserver(&third_, "score", note("third"));
  });
  center_.addObserver(&second_, "score", note("second"));
  center_.postNotification("score");
  EXPECT_EQ(journal_, Journal{"first"}) << "an observer added meanwhile waits for the next post";
  center_.postNotification("score");
  EXPECT_EQ(journal_, (Journal{"first", "third"}));
}

}  // namespace
