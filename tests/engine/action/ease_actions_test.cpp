/*
 * Wraps a move of 100 units in one second in different eases and reads the node's x at a chosen
 * time, so x is the eased progress in percent. A second step then checks that the ease still ends
 * on time and at the full distance.
 */
#include "action_fixture.h"
#include "engine/action/EaseActions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using EaseActionsTest = action_testing::ActionTest;
using engine::ActionInterval;
using engine::Node;

ActionInterval* moveRight() { return engine::MoveBy::create(1, {100, 0}); }

TEST_F(EaseActionsTest, EasesReshapeProgressButKeepTheDuration) {
  struct Case {
    std::string name;
    std::function<ActionInterval*()> make;
    float at;  // seconds
    float x;   // where the node is then
  };
  // Easing in raises the time to the rate: 0.5² = 0.25. Easing out takes the root: sqrt(0.25) =
  // 0.5. In-out eases the doubled time and halves the result, (2 * 0.25)² / 2 = 0.125, and mirrors
  // that in the second half. The clone uses rate 3, so 0.5³ = 0.125 also shows that the rate was
  // copied.
  const Case cases[] = {
      {"in, rate 2, half way", [] { return engine::EaseIn::create(moveRight(), 2); }, 0.5f, 25},
      {"in, rate 1 is linear", [] { return engine::EaseIn::create(moveRight(), 1); }, 0.25f, 25},
      {"out, rate 2, a quarter in", [] { return engine::EaseOut::create(moveRight(), 2); }, 0.25f, 50},
      {"in-out, a quarter in", [] { return engine::EaseInOut::create(moveRight(), 2); }, 0.25f, 12.5f},
      {"in-out, half way", [] { return engine::EaseInOut::create(moveRight(), 2); }, 0.5f, 50},
      {"in-out, three quarters in", [] { return engine::EaseInOut::create(moveRight(), 2); }, 0.75f, 87.5f},
      {"a clone eases the same", [] { return engine::EaseIn::create(moveRight(), 3)->clone(); }, 0.5f, 12.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* node = addNode();
    ActionInterval* ease = c.make();
    EXPECT_FLOAT_EQ(ease->getDuration(), 1.0f);
    node->runAction(ease);
    frame(c.at);
    EXPECT_NEAR(node->getPositionX(), c.x, 1e-3f);
    // Takes up exactly the rest of the second, so this step must both reach the end and finish.
    frame(1.0f - c.at);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
  }
}

TEST_F(EaseActionsTest, EaseOfNothingIsNullAndLogged) {
  EXPECT_EQ(engine::EaseIn::create(nullptr, 2), nullptr);
  EXPECT_EQ(engine::EaseOut::create(nullptr, 2), nullptr);
  EXPECT_EQ(engine::EaseInOut::create(nullptr, 2), nullptr);
  EXPECT_EQ(problems_.size(), 3u);
}

}  // namespace
