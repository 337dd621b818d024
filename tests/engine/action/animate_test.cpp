/*
 * Plays Animate actions on sprites one frame at a time and compares the display name after each
 * frame with the one the timing predicts. AnimateTest loads a sheet into the shared sprite frame
 * cache and starts a scene; animationOf builds the animation from cached names, and
 * namesOverFrames drives the frames and records what was shown. The search paths and caches are
 * shared objects that outlive a test, so SetUp and TearDown both clear the caches, and TearDown
 * puts the paths back.
 */
#include "engine/action/Actions.h"
#include "engine/action/Animation.h"
#include "engine/data/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Animate;
using engine::Animation;
using engine::Sprite;
using engine::SpriteFrameCache;
using testing_support::kFrame;

constexpr float kDelay = 0.1f;  // six frames of 1/60 s

/// A running scene with the frames of tests/data/scene/sheet.plist loaded.
class AnimateTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Kept before they are replaced, because the shared FileUtils carries its paths into the next
    // test unless TearDown hands these back.
    savedPaths_ = engine::FileUtils::shared().searchPaths();
    engine::FileUtils::shared().setSearchPaths({std::string(SNOUTDASH_TEST_DATA) + "/scene"});
    // Empties the caches before loading, so no texture or frame left from earlier answers for a
    // name. The sheet's name is relative, so the search path has to be set before it is loaded.
    clearCaches();
    SpriteFrameCache::shared().addSpriteFramesWithFile("sheet.plist");
    scene_ = engine::Scene::create();
    director().runWithScene(scene_);
  }
  void TearDown() override {
    clearCaches();
    engine::FileUtils::shared().setSearchPaths(savedPaths_);
    EngineTest::TearDown();
  }
  static void clearCaches() {
    engine::TextureCache::shared().removeAll();
    SpriteFrameCache::shared().removeSpriteFrames();
  }

  // Every sprite made here starts on pig.png, a name none of the animations contains. Seeing it
  // later therefore means that the animation has not begun yet or that the original was restored.
  Sprite* addSprite() {
    Sprite* sprite = Sprite::create("pig.png");
    scene_->addChild(sprite);
    return sprite;
  }

  // Looks the names up in the sprite frame cache, so it needs the sheet that SetUp loads. Each
  // name takes one slot of kDelay per loop: two names played twice last 2 * 2 * 0.1 = 0.4 s, or 24
  // frames.
  static Animation* animationOf(const std::vector<std::string>& names, unsigned loops) {
    Animation* animation = Animation::create();
    for (const auto& name : names) animation->addSpriteFrameWithName(name);
    animation->setDelayPerUnit(kDelay);
    animation->setLoops(loops);
    return animation;
  }

  /// Runs `count` frames and returns the name shown after each.
  std::vector<std::string> namesOverFrames(Sprite* sprite, int count) {
    // Index i holds the name after frame i + 1, so names[5] is what the sixth frame left on show.
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
      frame();
      names.push_back(sprite->getDisplayName());
    }
    return names;
  }

  engine::Scene* scene_ = nullptr;

 private:
  std::vector<std::string> savedPaths_;
};

TEST_F(AnimateTest, EachFrameShowsFromItsBoundaryAndTheEndRestoresWhenAsked) {
  for (bool restore : {false, true}) {
    SCOPED_TRACE(restore ? "restoring" : "keeping the last frame");
    Sprite* sprite = addSprite();
    Animation* animation = animationOf({"plain.png", "trimmed.png"}, 2);
    animation->setRestoreOriginalFrame(restore);
    EXPECT_FLOAT_EQ(animation->getDuration(), 4 * kDelay);
    auto* animate = Animate::create(animation);
    EXPECT_FLOAT_EQ(animate->getDuration(), 4 * kDelay);
    sprite->runAction(animate);

    // One frame more than the 24 the action takes, to see that the final picture also stays once
    // the action is gone.
    std::vector<std::string> names = namesOverFrames(sprite, 25);
    // Frames 1..5 plain, 6..11 trimmed, 12..17 plain, 18..23 trimmed; the action ends on frame 24.
    const std::vector<std::pair<int, std::string>> expected = {{1, "plain.png"},
                                                               {5, "plain.png"},
                                                               {6, "trimmed.png"},
                                                               {11, "trimmed.png"},
                                                               {12, "plain.png"},
                                                               {17, "plain.png"},
                                                               {18, "trimmed.png"},
                                                               {23, "trimmed.png"},
                                                               {24, restore ? "pig.png" : "trimmed.png"},
                                                               {25, restore ? "pig.png" : "trimmed.png"}};
    for (const auto& [frameNumber, name] : expected) {
      EXPECT_EQ(names[static_cast<size_t>(frameNumber - 1)], name) << "after frame " << frameNumber;
    }
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
    // The size has to follow the frame: 30 by 40 belongs to pig.png, 20 by 20 to the last
    // animation frame. Restoring the name alone would fail here.
    EXPECT_EQ(sprite->getContentSize(), restore ? engine::Size(30, 40) : engine::Size(20, 20));
    sprite->removeFromParent();
  }
}

TEST_F(AnimateTest, TheEndRestoresTheNameTheSpriteShowedEvenWhenItIsNotItsFramesOwn) {
  // make builds a sprite whose display name comes about in its own way, and shown is the name that
  // must be back after the animation.
  struct Case {
    const char* what;
    std::function<Sprite*()> make;
    const char* shown;
  };
  // In the second case the cache has no such frame, yet the sprite reports the name it was asked
  // for. In the third the frame of plain.png is shown as alias.png, so a restore that took the
  // name from the frame would give the wrong one.
  const Case cases[] = {
      {"a sheet frame", [] { return Sprite::createWithSpriteFrameName("turned.png"); }, "turned.png"},
      {"a missing frame", [] { return Sprite::createWithSpriteFrameName("absent.png"); }, "absent.png"},
      {"a frame under another name",
       [] {
         Sprite* sprite = Sprite::create();
         sprite->setDisplayFrame(SpriteFrameCache::shared().spriteFrameByName("plain.png"), "alias.png");
         return sprite;
       },
       "alias.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sprite* sprite = c.make();
    scene_->addChild(sprite);
    // Taken before the action starts; the pointer comparison at the end asks for this very frame
    // object, not just an equal name.
    engine::SpriteFrame* before = sprite->displayFrame();
    Animation* animation = animationOf({"trimmed.png"}, 1);
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(animation));
    // The single slot of 0.1 s ends on frame 6, so eight frames run past the restore.
    std::vector<std::string> names = namesOverFrames(sprite, 8);
    EXPECT_EQ(names[0], "trimmed.png");
    EXPECT_EQ(names[7], c.shown);
    EXPECT_EQ(sprite->displayFrame(), before);
    sprite->removeFromParent();
  }
}

TEST_F(AnimateTest, AMissingFrameKeepsItsSlotAndIsLoggedOnce) {
  Sprite* sprite = addSprite();
  // Three slots of six frames make 18 frames a loop, and three loops make the 54 frames run below.
  sprite->runAction(Animate::create(animationOf({"plain.png", "absent.png", "turned.png"}, 3)));
  std::vector<std::string> names = namesOverFrames(sprite, 54);
  // The missing frame's slot starts on frame 6 and turned.png follows on frame 12. In the second
  // loop the missing slot starts at 18 + 6 = 24, which is index 23. A skipped slot would shift all
  // of these.
  EXPECT_EQ(names[5], "absent.png");
  EXPECT_EQ(names[11], "turned.png");
  EXPECT_EQ(names[23], "absent.png");
  EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
  int lines = 0;
  // The missing slot comes round three times, once in each loop, but may leave only one line
  // naming it.
  for (const auto& line : problems_) lines += line.find("absent.png") != std::string::npos ? 1 : 0;
  EXPECT_EQ(lines, 1);
}

// The run-off effect's shape: wait, play the frames a few times, then call.
TEST_F(AnimateTest, RunsInASequenceAndClonesForAnotherSprite) {
  Sprite* first = addSprite();
  Sprite* second = addSprite();
  int calls = 0;
  auto* animate = Animate::create(animationOf({"plain.png", "trimmed.png"}, 1));
  // The delay moves the animation back by six frames: pig.png still shows after frame 5, plain.png
  // after frame 7 and trimmed.png after frame 13. The whole sequence takes 18 frames, so the call
  // has run once by frame 20.
  first->runAction(engine::Sequence::create(
      {engine::DelayTime::create(kDelay), animate, engine::CallFunc::create([&calls] { ++calls; })}));
  // The copy is taken from an action already placed in the sequence, and it runs without the
  // delay. Its 12 frames are over well before frame 20, leaving trimmed.png because no restore was
  // asked for.
  second->runAction(animate->clone());
  std::vector<std::string> names = namesOverFrames(first, 20);
  EXPECT_EQ(names[4], "pig.png");
  EXPECT_EQ(names[6], "plain.png");
  EXPECT_EQ(names[12], "trimmed.png");
  EXPECT_EQ(second->getDisplayName(), "trimmed.png");
  EXPECT_EQ(calls, 1);
}

TEST_F(AnimateTest, OnANodeThatIsNotASpriteItOnlyWaits) {
  engine::Node* node = engine::Node::create();
  scene_->addChild(node);
  // One slot played twice lasts 12 frames, the most the loop below allows. The action must keep
  // its full length although there is no sprite to show anything on.
  node->runAction(Animate::create(animationOf({"plain.png"}, 2)));
  for (int i = 0; i < 12 && node->numberOfRunningActions() > 0; ++i) frame();
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
  // Counted before the call with a null animation, so a line from that call could not disturb the
  // number.
  EXPECT_EQ(problems_.size(), 1u);
  EXPECT_EQ(Animate::create(nullptr), nullptr);
}

}  // namespace
