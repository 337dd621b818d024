/*
 * Exercises how sprites take their size, name and drawn quad from pictures and sheet frames, and
 * what they become when content is missing. A typical test loads a sheet into the shared frame
 * cache, makes or changes a sprite, then reads its getters or passes it to draw(), which returns
 * what a recording renderer received. Rectangles inside a texture are in pixels while sizes and
 * quads are in points, so at a scale of 2 a 60 x 80 picture measures 30 x 40. Logged problems
 * gather in problems_, and problemsNaming() counts those that mention a given name.
 */
#include "engine/scene/Sprite.h"

#include "engine/runtime/Director.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture.h"
#include "engine/scene/picture_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::SpriteFrameCache;
using testing_support::RecordingRenderer;

constexpr const char* kSheet = "sheet.plist";

using SpriteTest = testing_support::DrawingTest;

TEST_F(SpriteTest, ContentSizeIsTheUntrimmedSizeInPoints) {
  struct Case {
    const char* name;
    bool fromSheet;
    float scale;
    Size size;
  };
  const Case cases[] = {
      {"pig.png", false, 2.0f, {30, 40}},    {"pig.png", false, 1.0f, {60, 80}},   {"plain.png", true, 2.0f, {20, 30}},
      {"trimmed.png", true, 2.0f, {20, 20}}, {"turned.png", true, 2.0f, {15, 25}}, {"turned.png", true, 1.0f, {30, 50}},
  };
  // The sheet is loaded once, before the scale changes. turned.png must still give 15 x 25 at
  // scale 2 and 30 x 50 at scale 1, so a size in points cannot be fixed for good when the sheet is
  // read.
  SpriteFrameCache::shared().addSpriteFramesWithFile(kSheet);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(c.scale));
    // The scale has to be in force before the sprite is made, because the sprite works out its
    // content size in points from it.
    director().setContentScaleFactor(c.scale);
    Sprite* sprite = c.fromSheet ? Sprite::createWithSpriteFrameName(c.name) : Sprite::create(c.name);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), c.size);
    EXPECT_EQ(sprite->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getDisplayName(), c.name);
  }
  EXPECT_TRUE(problems_.empty());
}

TEST_F(SpriteTest, RotatedFramesKeepTheirUprightRectangle) {
  SpriteFrameCache::shared().addSpriteFramesWithFile(kSheet);
  engine::SpriteFrame* frame = SpriteFrameCache::shared().spriteFrameByName("turned.png");
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->region().rotated);
  // A rotated frame keeps its width and height as they are when upright, here 30 x 50 pixels, and
  // leaves the turn to the rotated flag. The size in points below is the same pair halved, 15 x
  // 25, with no swap of the two sides.
  EXPECT_EQ(frame->region().rect, Rect(0, 60, 30, 50));
  EXPECT_EQ(frame->region().texture, engine::TextureCache::shared().textureForName("sheet.png").path);
  EXPECT_EQ(frame->getRectSize(), Size(15, 25));
}

// Whatever is missing, game code gets a sprite it can place and use.
TEST_F(SpriteTest, MissingContentMakesAnEmptySpriteAndOneLogLine) {
  struct Case {
    const char* what;
    std::string name;
    std::function<Sprite*(const std::string&)> make;
  };
  // The last case starts from a sprite that already shows pig.png. Asking for a missing frame has
  // to clear that picture and its 30 x 40 size rather than leave the old ones in place.
  const Case cases[] = {
      {"missing picture", "nowhere.png", [](const std::string& n) { return Sprite::create(n); }},
      {"unreadable picture", "not_a_picture.png", [](const std::string& n) { return Sprite::create(n); }},
      {"missing frame", "nowhere_frame.png", [](const std::string& n) { return Sprite::createWithSpriteFrameName(n); }},
      {"missing frame shown later", "later_frame.png",
       [](const std::string& n) {
         Sprite* sprite = Sprite::create("pig.png");
         sprite->setDisplayFrameWithName(n);
         return sprite;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The second attempt repeats the same request, so the count of 1 after the loop proves that a
    // missing name is logged once and not on each use.
    for (int attempt = 0; attempt < 2; ++attempt) {
      Sprite* sprite = c.make(c.name);
      ASSERT_NE(sprite, nullptr);
      EXPECT_EQ(sprite->getContentSize(), Size());
      // The sprite keeps the name that was asked for although nothing was found, so the getter and
      // inspect() both still tell which content is missing.
      EXPECT_EQ(sprite->getDisplayName(), c.name);
      engine::NodeInspection seen;
      sprite->inspect(seen);
      EXPECT_EQ(seen.frame, c.name);
      EXPECT_TRUE(draw(sprite).quads.empty());
    }
    EXPECT_EQ(problemsNaming(c.name), 1);
  }
}

TEST_F(SpriteTest, SheetsLoadOnceAndMissingPartsAreReported) {
  SpriteFrameCache& cache = SpriteFrameCache::shared();
  cache.addSpriteFramesWithFile(kSheet);
  // Loading the same sheet again must be harmless: its frames stay available and no problem is
  // logged, for instance about frames that already exist.
  cache.addSpriteFramesWithFile(kSheet);
  EXPECT_TRUE(cache.hasFrame("plain.png"));
  EXPECT_TRUE(problems_.empty());

  cache.addSpriteFramesWithFile("no_such_sheet.plist");
  EXPECT_EQ(problemsNaming("no_such_sheet.plist"), 1);

  // A sheet whose picture is missing still lays out, but draws nothing.
  cache.addSpriteFramesWithFile("sheet_without_picture.plist");
  EXPECT_EQ(problemsNaming("no_such_picture.png"), 1);
  Sprite* sprite = Sprite::createWithSpriteFrameName("lost_plain.png");
  // The size comes from the sheet's own data and not from the picture, so 40 x 60 pixels still
  // become 20 x 30 points without a texture.
  EXPECT_EQ(sprite->getContentSize(), Size(20, 30));
  EXPECT_TRUE(draw(sprite).quads.empty());
}

TEST_F(SpriteTest, RemovingASheetKeepsFramesThatSpritesShow) {
  SpriteFrameCache& cache = SpriteFrameCache::shared();
  cache.addSpriteFramesWithFile(kSheet);
  Sprite* sprite = Sprite::createWithSpriteFrameName("plain.png");
  // The sprite has no parent to keep it alive, so this reference carries it across the drain of
  // the autorelease pool below. The release at the end of the test balances it.
  sprite->retain();
  cache.removeSpriteFramesFromFile(kSheet);
  EXPECT_FALSE(cache.hasFrame("plain.png"));
  EXPECT_EQ(cache.spriteFrameByName("plain.png"), nullptr);
  EXPECT_EQ(problemsNaming("plain.png"), 1);
  // Draining drops references that were only waiting in the pool. If the sprite did not hold its
  // frame itself, the frame could be gone by the time of the draw that follows.
  engine::AutoreleasePool::current().drain();
  EXPECT_EQ(draw(sprite).quads.size(), 1u);
  sprite->release();
}

TEST_F(SpriteTest, DrawPlacesTheTrimmedRectangleByItsOffset) {
  SpriteFrameCache::shared().addSpriteFramesWithFile(kSheet);
  Sprite* sprite = Sprite::createWithSpriteFrameName("trimmed.png");
  sprite->setColor({10, 20, 30});
  sprite->setOpacity(128);
  // Content 20 x 20, trimmed 10 x 10, offset (3, -2) points.
  struct Case {
    bool flipX, flipY;
    Rect quad;
  };
  // The trimmed part is centred at the content's centre plus the offset: (10 + 3, 10 - 2) = (13,
  // 8), so its corner is (8, 3). A flip mirrors the quad within the 20 x 20 content and makes its
  // extent negative: x becomes 20 - 8 = 12 with width -10, covering 2 to 12, and y becomes 20 - 3
  // = 17 with height -10, covering 7 to 17.
  const Case cases[] = {
      {false, false, Rect(8, 3, 10, 10)},
      {true, false, Rect(12, 3, -10, 10)},
      {false, true, Rect(8, 17, 10, -10)},
      {true, true, Rect(12, 17, -10, -10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
    sprite->setFlipX(c.flipX);
    sprite->setFlipY(c.flipY);
    const RecordingRenderer& drawn = draw(sprite);
    ASSERT_EQ(drawn.quads.size(), 1u);
    EXPECT_EQ(drawn.quads[0].quad, c.quad);
    // Flipping changes the quad alone. The region stays the same 20 x 20 pixels of the sheet in
    // all four cases.
    EXPECT_EQ(drawn.quads[0].region.rect, Rect(40, 0, 20, 20));
    EXPECT_EQ(drawn.quads[0].tint, (engine::Color4B{10, 20, 30, 128}));
  }
}

TEST_F(SpriteTest, ChangingTheFrameOrPictureResizesTheSprite) {
  SpriteFrameCache& cache = SpriteFrameCache::shared();
  cache.addSpriteFramesWithFile(kSheet);
  Sprite* sprite = Sprite::createWithSpriteFrameName("plain.png");
  sprite->setDisplayFrame(cache.spriteFrameByName("turned.png"));
  EXPECT_EQ(sprite->getContentSize(), Size(15, 25));
  EXPECT_TRUE(sprite->isFrameDisplayed(cache.spriteFrameByName("turned.png")));
  sprite->setDisplayFrameWithName("trimmed.png");
  EXPECT_EQ(sprite->getContentSize(), Size(20, 20));
  // Switching from a sheet frame to a whole picture must also replace the texture region. A
  // leftover trimmed rectangle or offset would show in the quad and region checked below.
  sprite->setTexture("pig.png");
  EXPECT_EQ(sprite->getContentSize(), Size(30, 40));
  EXPECT_EQ(sprite->getDisplayName(), "pig.png");
  const RecordingRenderer& drawn = draw(sprite);
  ASSERT_EQ(drawn.quads.size(), 1u);
  EXPECT_EQ(drawn.quads[0].quad, Rect(0, 0, 30, 40));
  EXPECT_EQ(drawn.quads[0].region.rect, Rect(0, 0, 60, 80));
}

// The name reported is the one asked for, whether or not it is the shown frame's own name.
TEST_F(SpriteTest, TheDisplayNameFollowsEveryChangeOfFrame) {
  SpriteFrameCache& cache = SpriteFrameCache::shared();
  cache.addSpriteFramesWithFile(kSheet);
  const std::string longName = "a_frame_name_longer_than_a_short_string.png";
  // The same frame object is now cached under two names, while the frame's own name stays
  // plain.png. That lets the steps below tell the requested name from the frame's name.
  cache.addSpriteFrame(cache.spriteFrameByName("plain.png"), "alias.png");
  cache.addSpriteFrame(engine::SpriteFrame::create(longName, "", Rect(0, 0, 4, 4), false, {}, {}), longName);
  struct Step {
    std::function<void(Sprite&)> change;
    std::string name;
  };
  // The steps run in order on one sprite, so each starts from the state the previous one left.
  // Setting a frame by name reports the requested name, alias.png, while setting the same frame by
  // pointer reports the frame's own name, plain.png. A null frame without a name clears the name.
  // The last step passes the sprite's current name back to it with a null frame, and the name has
  // to survive that.
  const Step steps[] = {
      {[](Sprite& s) { s.setDisplayFrameWithName("alias.png"); }, "alias.png"},
      {[&](Sprite& s) { s.setDisplayFrame(cache.spriteFrameByName("alias.png")); }, "plain.png"},
      {[&](Sprite& s) { s.setDisplayFrameWithName(longName); }, longName},
      {[](Sprite& s) { s.setDisplayFrameWithName("missing_one_with_a_long_name.png"); },
       "missing_one_with_a_long_name.png"},
      {[](Sprite& s) { s.setTexture("pig.png"); }, "pig.png"},
      {[](Sprite& s) { s.setDisplayFrame(nullptr); }, ""},
      {[](Sprite& s) { s.setDisplayFrameWithName("turned.png"); }, "turned.png"},
      {[](Sprite& s) { s.setDisplayFrame(nullptr, s.getDisplayName()); }, "turned.png"},
  };
  Sprite* sprite = Sprite::createWithSpriteFrameName("trimmed.png");
  EXPECT_EQ(sprite->getDisplayName(), "trimmed.png");
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change(*sprite);
    EXPECT_EQ(sprite->getDisplayName(), step.name);
    engine::NodeInspection seen;
    sprite->inspect(seen);
    EXPECT_EQ(seen.frame, step.name);
  }
}

TEST_F(SpriteTest, BatchNodeRemembersItsPictureAndDrawsItsChildren) {
  SpriteFrameCache::shared().addSpriteFramesWithFile(kSheet);
  auto* batch = engine::SpriteBatchNode::create("sheet.png");
  batch->addChild(Sprite::createWithSpriteFrameName("plain.png"));
  batch->addChild(Sprite::createWithSpriteFrameName("turned.png"));
  EXPECT_EQ(batch->getTextureFile(), "sheet.png");
  // One quad per child is expected, and the rotated frame counts like the upright one.
  EXPECT_EQ(draw(batch).quads.size(), 2u);

  engine::SpriteBatchNode::create("absent_sheet.png");
  EXPECT_EQ(problemsNaming("absent_sheet.png"), 1);
}

}  // namespace
