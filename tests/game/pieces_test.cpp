/*
 * Puts pigs, boosters, stones and a booster toggle on a bare layer, drives them with touches or
 * direct calls, and checks what they report, show and play. PiecesTest holds the layer and a
 * Receiver; place() makes the Receiver the delegate, so swipes and taps end up in two lists that
 * the case loops empty before each drag. The sprite sheet must be loaded before a piece is created
 * from it, which SetUp does for the piece sheet. Blinks and falls are checked by moving time
 * forward with step() and frame().
 */
#include "Pig.h"
#include "PigTouchDelegate.h"
#include "Props.h"
#include "PropsButton.h"
#include "Stone.h"
#include "board_fixture.h"
#include "engine/base/Random.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SpriteFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::GameTest;

/// Records what the pieces report.
struct Receiver : PigTouchDelegate {
  // Only the direction is kept; the sender is ignored, so a test with several pieces could not
  // tell from this list which one swiped.
  void adjudgePigPoint(engine::Ref*, int direction) override { swipes.push_back(direction); }
  void propsEffect(int tag, engine::Node*) override { taps.push_back(tag); }
  std::vector<int> swipes;
  std::vector<int> taps;
};

// Both where a piece stands and where drag() puts the finger down, so every drag starts on the
// piece.
constexpr engine::Vec2 kSpot{100.0f, 100.0f};

class PiecesTest : public GameTest {
 protected:
  // The base goes first because the lines after it use the store. The fixed seed makes the random
  // blinking repeat from run to run, and "sound" is switched on for the tests that count sounds.
  void SetUp() override {
    GameTest::SetUp();
    engine::Random::shared().seed(7);
    store().setBoolForKey("sound", true);
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("AnimtNode1.plist");
    stage_ = engine::Layer::create();
    runLayer(stage_);
  }

  /// Puts `piece` on the stage at the test spot with the receiver as delegate.
  template <typename T>
  T* place(T* piece, int tag) {
    // The tag is set before the piece joins the running layer, because whether a pig blinks
    // depends on its tag and is settled by the time this returns.
    piece->setTag(tag);
    piece->setPosition(kSpot);
    piece->setDelegate(&receiver_);
    stage_->addChild(piece);
    return piece;
  }

  /// Down at the spot, one move by (dx, dy), up there.
  void drag(float dx, float dy) {
    touch(engine::TouchPhase::Began, kSpot.x, kSpot.y);
    touch(engine::TouchPhase::Moved, kSpot.x + dx, kSpot.y + dy);
    touch(engine::TouchPhase::Ended, kSpot.x + dx, kSpot.y + dy);
  }

  engine::Layer* stage_ = nullptr;
  Receiver receiver_;
};

struct DragCase {
  float dx, dy;
  int direction;  // 0: none
};

TEST_F(PiecesTest, APigSwipesPastFivePointsWithinABandOfTwentyFour) {
  // A direction needs more than 5 points along its axis and less than 25 across it: 5.0 gives
  // nothing, and 24.9 across is still inside. Sideways is tried first, so (6, 6) is right. (5.1,
  // 25.0) fails sideways but passes upwards with 5.1 across. (25, 25) fails both ways.
  const DragCase cases[] = {
      // Past the band sideways the vertical tests still apply.
      {5.0f, 0.0f, 0},           {5.1f, 24.9f, Pig::kRight}, {5.1f, 25.0f, Pig::kUp},   {-5.1f, -24.9f, Pig::kLeft},
      {0.0f, 5.1f, Pig::kUp},    {0.5f, -5.1f, Pig::kDown},  {6.0f, 6.0f, Pig::kRight}, {24.9f, -5.1f, Pig::kRight},
      {-24.9f, 30.0f, Pig::kUp}, {25.0f, 25.0f, 0},
  };
  Pig* pig = place(Pig::createWithSpriteFrameName(Pig::frameForColour(3)), 3);
  ASSERT_GT(pig->getContentSize().width, 0) << "the piece sheet must be generated";
  for (const DragCase& c : cases) {
    SCOPED_TRACE("drag " + std::to_string(c.dx) + ", " + std::to_string(c.dy));
    receiver_.swipes.clear();
    drag(c.dx, c.dy);
    std::vector<int> expected;
    // 0 means no swipe, which works because none of the direction constants used in the table is
    // 0.
    if (c.direction) expected.push_back(c.direction);
    EXPECT_EQ(receiver_.swipes, expected);
  }
}

TEST_F(PiecesTest, ATouchSwipesOnceAndMayStillSwipeAfterLeavingTheBand) {
  place(Pig::createWithSpriteFrameName(Pig::frameForColour(1)), 1);
  touch(engine::TouchPhase::Began, kSpot.x, kSpot.y);
  touch(engine::TouchPhase::Moved, kSpot.x + 30, kSpot.y + 30);  // outside both bands
  EXPECT_TRUE(receiver_.swipes.empty());
  // 8 and 10 are past the limit on both axes and inside both bands, and sideways is tried first,
  // so this is a right swipe.
  touch(engine::TouchPhase::Moved, kSpot.x + 8, kSpot.y + 10);  // back inside
  touch(engine::TouchPhase::Moved, kSpot.x, kSpot.y - 30);      // a second direction is ignored
  touch(engine::TouchPhase::Ended, kSpot.x, kSpot.y - 30);
  EXPECT_EQ(receiver_.swipes, std::vector<int>{Pig::kRight});
  EXPECT_TRUE(soundsPlayed().empty()) << "a swipe ends without the touch sound";
}

TEST_F(PiecesTest, ATapOnAPigPlaysTheTouchSoundOnceAndATouchBesideItIsNotTaken) {
  place(Pig::createWithSpriteFrameName(Pig::frameForColour(1)), 1);
  drag(0, 0);
  EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"pig_touch.m4a"});
  // The touch starts 30 points from the centre, off the pig. Its 30 points of travel would be a
  // right swipe if the pig had taken it.
  touch(engine::TouchPhase::Began, kSpot.x + 30, kSpot.y);
  touch(engine::TouchPhase::Moved, kSpot.x + 60, kSpot.y);
  touch(engine::TouchPhase::Ended, kSpot.x + 60, kSpot.y);
  EXPECT_TRUE(receiver_.swipes.empty());
  // Empty although the tap above did sound, because reading the list also clears it.
  EXPECT_TRUE(soundsPlayed().empty());
}

TEST_F(PiecesTest, ABoosterSlidesPastTenPointsWithinNineteenAndFiresOnATap) {
  struct Case {
    float dx, dy;
    int direction;
    bool fires;
  };
  // Same order of tests as for a pig, but with limits of more than 10 along and less than 20
  // across. Exactly 10 is still a tap and fires. (10.5, 20.0) is too far across for right and
  // becomes up. A slide never fires as well.
  const Case cases[] = {
      {10.0f, 0.0f, 0, true},
      {8.0f, 3.0f, 0, true},
      {10.5f, 19.9f, Pig::kRight, false},
      {10.5f, 20.0f, Pig::kUp, false},
      {0.0f, -10.5f, Pig::kDown, false},
      {11.0f, 0.0f, Pig::kRight, false},
      {-11.0f, 0.0f, Pig::kLeft, false},
  };
  Props* props = place(Props::createWithSpriteFrameName(Props::frameForNumber(2)), 9);
  for (const Case& c : cases) {
    SCOPED_TRACE("drag " + std::to_string(c.dx) + ", " + std::to_string(c.dy));
    receiver_.swipes.clear();
    receiver_.taps.clear();
    // Read only to empty the list, so that sounds from the case before are not counted.
    soundsPlayed();
    drag(c.dx, c.dy);
    EXPECT_EQ(receiver_.swipes, c.direction ? std::vector<int>{c.direction} : std::vector<int>{});
    EXPECT_EQ(receiver_.taps, c.fires ? std::vector<int>{9} : std::vector<int>{});
    // The press sounds, and a tap that fires sounds again.
    EXPECT_EQ(soundsPlayed().size(), c.fires ? 2u : 1u);
    EXPECT_FALSE(props->isPressed());
  }
}

TEST_F(PiecesTest, ABoosterReleasedOffItselfDoesNotFire) {
  place(Props::createWithSpriteFrameName(Props::frameForNumber(1)), 8);
  touch(engine::TouchPhase::Began, kSpot.x, kSpot.y);
  // Too far for a slide in either direction and also off the booster, so the lift reports neither
  // a swipe nor a tap.
  touch(engine::TouchPhase::Moved, kSpot.x + 25, kSpot.y + 25);  // outside both bands: no slide
  touch(engine::TouchPhase::Ended, kSpot.x + 25, kSpot.y + 25);
  EXPECT_TRUE(receiver_.taps.empty());
  EXPECT_TRUE(receiver_.swipes.empty());
}

TEST_F(PiecesTest, StonesShowOneHitLessUntilTheLastHitRemovesThem) {
  for (int hits = 1; hits <= Stone::kMostHits; ++hits) {
    SCOPED_TRACE("stone of " + std::to_string(hits));
    Stone* stone = Stone::createWithSpriteFrameName(Stone::frameForHits(hits));
    stone->setBreakTimes(hits);
    stage_->addChild(stone);
    std::vector<std::string> pictures;
    // Stops one hit short of the last. A stone of 3 shows stone2.png and then stone1.png; a stone
    // of 1 skips this loop and goes with its first hit.
    for (int hit = 1; hit < hits; ++hit) {
      stone->breakStone();
      pictures.push_back(stone->getDisplayName());
    }
    std::vector<std::string> expected;
    for (int left = hits - 1; left >= 1; --left) expected.push_back("stone" + std::to_string(left) + ".png");
    EXPECT_EQ(pictures, expected);
    EXPECT_EQ(stone->getParent(), stage_);
    stone->breakStone();
    EXPECT_EQ(stone->getParent(), nullptr) << "the last hit removes the stone";
  }
}

TEST_F(PiecesTest, BindingsAndNosesAreOverlaysFoundByTag) {
  Pig* pig = place(Pig::createWithSpriteFrameName(Pig::frameForColour(2)), 2);
  auto overlay = [pig](int tag) {
    auto* sprite = dynamic_cast<engine::Sprite*>(pig->getChildByTag(tag));
    return sprite ? sprite->getDisplayName() : std::string("<none>");
  };
  pig->chainPig(Pig::kChained);
  EXPECT_EQ(overlay(Pig::kBindingTag), "chain.png");
  // Chain and rope share one tag, and the new binding replaces the old one, which is why the pig
  // still has a single child.
  pig->chainPig(Pig::kRoped);
  EXPECT_EQ(overlay(Pig::kBindingTag), "rope.png");
  EXPECT_EQ(pig->getChildrenCount(), 1u);
  pig->chainPig(Pig::kChained);
  pig->chainPig(Pig::kFreed);
  EXPECT_EQ(overlay(Pig::kBindingTag), "<none>");
  pig->changeNose(15);
  pig->changeNose(14);
  EXPECT_EQ(overlay(Pig::kNoseTag), "bizi14.png");
  // The one child is the nose: the binding went when the pig was freed, and nose 14 took the place
  // of nose 15.
  EXPECT_EQ(pig->getChildrenCount(), 1u);
  EXPECT_EQ(pig->getChildByTag(Pig::kNoseTag)->getPosition(),
            engine::Vec2(pig->getContentSize().width / 2, pig->getContentSize().height / 2));
}

TEST_F(PiecesTest, OnlyPlainColourPigsBlinkAndABlinkReturnsToTheRestingPicture) {
  struct Case {
    int tag;
    int level;
    bool booster;
    bool blinks;
  };
  const Case cases[] = {{3, Pig::kPlain, false, true},
                        {5, Pig::kPlain, false, true},
                        {3, Pig::kRoped, false, false},
                        {3, Pig::kChained, false, false},
                        {Pig::kWhite, Pig::kPlain, false, false},
                        {8, Pig::kPlain, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("tag " + std::to_string(c.tag) + " level " + std::to_string(c.level));
    Pig* pig = c.booster ? Props::createWithSpriteFrameName(Props::frameForNumber(1))
                         : Pig::createWithSpriteFrameName(Pig::frameForColour(c.tag));
    // The level comes before place() for the same reason as the tag: it must be known when the
    // piece enters the stage.
    pig->setLevel(c.level);
    place(pig, c.tag);
    EXPECT_EQ(pig->isScheduled(&Pig::pigAnimt), c.blinks);
    // Freeing a pig later does not make it blink.
    pig->setLevel(Pig::kPlain);
    EXPECT_EQ(pig->isScheduled(&Pig::pigAnimt), c.blinks);
  }

  Pig* pig = place(Pig::createWithSpriteFrameName(Pig::frameForColour(3)), 3);
  int calls = 0;
  // The scheduled callback is called by hand until chance makes it blink. The limit of 1000 keeps
  // the loop from running forever if it never does.
  while (pig->numberOfRunningActions() == 0 && calls < 1000) {
    pig->pigAnimt(0);
    ++calls;
  }
  ASSERT_EQ(pig->numberOfRunningActions(), 1u) << "about 5 of 42 calls blink";
  // Each frame lasts 0.15 s, so at 0.2 s the second one is showing. At 1.0 s the 0.9 s blink is
  // over and the resting picture is back.
  step(0.2f);
  EXPECT_EQ(pig->getDisplayName(), "pig_animt3_2.png");
  step(0.8f);
  EXPECT_EQ(pig->getDisplayName(), "pig_animt3_1.png");
  EXPECT_EQ(pig->numberOfRunningActions(), 0u);
}

/// Calls the blink of `pig` until it blinks (5 of 42 calls do).
void blinkNow(Pig* pig) {
  for (int calls = 0; pig->numberOfRunningActions() == 0 && calls < 1000; ++calls) pig->pigAnimt(0);
  // A failed ASSERT returns from this helper only, which is why it has to be void; the calling
  // test carries on.
  ASSERT_EQ(pig->numberOfRunningActions(), 1u);
}

TEST_F(PiecesTest, EveryColourBlinksItsThreeFramesTwiceAtPointFifteenSecondsEachAndRestsAgain) {
  for (int colour = 1; colour <= 5; ++colour) {
    SCOPED_TRACE("colour " + std::to_string(colour));
    const std::string resting = "pig_animt" + std::to_string(colour) + "_1.png";
    // Two pigs of a colour blinking at once, the second a frame later, each show the whole blink.
    Pig* first = place(Pig::createWithSpriteFrameName(resting), colour);
    Pig* second = place(Pig::createWithSpriteFrameName(resting), colour);
    blinkNow(first);
    // The one frame offset makes the two blinks overlap without being in step, so a blink that
    // disturbed the other would show up.
    frame();
    blinkNow(second);
    const std::string frames[] = {"_1", "_2", "_3", "_1", "_2", "_3"};
    // Moves the reading points inside the frames and off the changes. Pictures change every 0.15
    // s, and the checks fall at about 0.05, 0.20, 0.35 and so on up to 0.80.
    step(0.05f);
    for (const std::string& k : frames) {
      const std::string expected = "pig_animt" + std::to_string(colour) + k + ".png";
      EXPECT_EQ(first->getDisplayName(), expected);
      EXPECT_EQ(second->getDisplayName(), expected);
      step(0.15f);
    }
    // About 1.05 s after the start, when both blinks of 6 x 0.15 = 0.9 s have ended, the later one
    // included.
    step(0.1f);
    for (Pig* pig : {first, second}) {
      EXPECT_EQ(pig->getDisplayName(), resting);
      // Compares the frame itself with the one in the cache, not just its name.
      EXPECT_EQ(pig->displayFrame(), engine::SpriteFrameCache::shared().spriteFrameByName(resting));
      EXPECT_EQ(pig->numberOfRunningActions(), 0u);
      pig->removeFromParent();
    }
  }
}

TEST_F(PiecesTest, ABlinkShowsTheFramesOfTheSheetAsItIsLoadedNow) {
  engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
  Pig* pig = place(Pig::createWithSpriteFrameName(Pig::frameForColour(2)), 2);
  blinkNow(pig);
  // Lets the first blink finish. Otherwise blinkNow would find an action already running and
  // return without starting a new one.
  step(1.0f);
  // The sheet goes and comes back as new frames: the next blink shows those.
  cache.removeSpriteFrames();
  cache.addSpriteFramesWithFile("AnimtNode1.plist");
  blinkNow(pig);
  step(0.2f);
  EXPECT_EQ(pig->getDisplayName(), "pig_animt2_2.png");
  // The name is the same before and after the reload, so only comparing with the cache's present
  // frame shows that no old frame was kept.
  EXPECT_EQ(pig->displayFrame(), cache.spriteFrameByName("pig_animt2_2.png"));
}

TEST_F(PiecesTest, APigFallsItsRowsInATenthOfASecond) {
  Pig* pig = place(Pig::createWithSpriteFrameName(Pig::frameForColour(1)), 1);
  pig->setX(2);
  pig->setY(5);
  pig->down(3);
  step(0.1f);
  // Three rows make 135 points, so a row is 45 points high. All of it is covered within the single
  // 0.1 s step.
  EXPECT_EQ(pig->getPosition(), engine::Vec2(kSpot.x, kSpot.y - 135));
  EXPECT_EQ(pig->getY(), 5) << "the cell is the grid's business";
}

TEST_F(PiecesTest, ABoosterToggleKeepsItsChoiceInTheStore) {
  // The toggle's pictures are on a different sheet from the one SetUp loads.
  engine::SpriteFrameCache::shared().addSpriteFramesWithFile("EnterLayer.plist");
  PropsButton* button = PropsButton::createWithSpriteFrameName("props2.png");
  // The type picks the store key: type 2 is kept under "props2".
  button->setType(2);
  button->setPosition(kSpot);
  stage_->addChild(button);
  // The lookup goes by the delegate's address, so the button is cast to that base class; with
  // several base classes the addresses can differ.
  EXPECT_EQ(director().touchDispatcher().priorityOf(static_cast<engine::TargetedTouchDelegate*>(button)),
            PropsButton::kTouchPriority);
  tap(kSpot.x, kSpot.y);
  EXPECT_TRUE(button->isSelected());
  EXPECT_TRUE(store().getBoolForKey("props2"));
  ASSERT_NE(button->getChildByTag(PropsButton::kFrameTag), nullptr);
  EXPECT_EQ(dynamic_cast<engine::Sprite*>(button->getChildByTag(PropsButton::kFrameTag))->getDisplayName(),
            "props_frame.png");
  tap(kSpot.x + 200, kSpot.y);
  EXPECT_TRUE(button->isSelected()) << "a tap beside the button changes nothing";
  // A second tap on the button undoes the first completely: the stored choice goes back to false
  // and the frame sprite is taken off.
  tap(kSpot.x, kSpot.y);
  EXPECT_FALSE(button->isSelected());
  EXPECT_FALSE(store().getBoolForKey("props2"));
  EXPECT_EQ(button->getChildByTag(PropsButton::kFrameTag), nullptr);
}

}  // namespace
