// The level map driven through the store, the director and the touch dispatcher.

#include "BeginLayer.h"
#include "LevelEnter.h"
#include "MapScene.h"
#include "ScreenKit.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

namespace {

using testing_support::ScreenTest;

// Drives the level map from its entry keys. A test writes the store first and then opens the map,
// because nodes, marker, clouds and dialog are settled by those keys on entry; the static helpers
// then read the strip back.
class MapSceneTest : public ScreenTest {
 protected:
  MapScene* openMap() {
    show(MapScene::scene());
    return runningLayer<MapScene>();
  }

  // Nodes are picked out by type, as the strip also holds pictures, labels and the marker. Sorting
  // by level makes front() the lowest and back() the highest level shown, whatever order they were
  // added in.
  static std::vector<LevelEnter*> nodes(MapScene* map) {
    std::vector<LevelEnter*> out;
    for (engine::Node* child : map->getStrip()->getChildren()) {
      if (auto* node = dynamic_cast<LevelEnter*>(child)) out.push_back(node);
    }
    std::sort(out.begin(), out.end(), [](LevelEnter* a, LevelEnter* b) { return a->getLevel() < b->getLevel(); });
    return out;
  }

  // Null when the strip has no node for the level. Callers that use the result directly must ask
  // for a level inside the revealed groups.
  static LevelEnter* node(MapScene* map, int level) {
    for (LevelEnter* n : nodes(map)) {
      if (n->getLevel() == level) return n;
    }
    return nullptr;
  }

  /// Where the marker stands, if there is one.
  static std::optional<engine::Vec2> marker(MapScene* map) {
    // An absent marker becomes nullopt, so one comparison can check both whether it exists and
    // where it stands.
    engine::Node* head = map->getStrip()->getChildByTag(MapScene::kMarkerTag);
    if (!head) return std::nullopt;
    return head->getPosition();
  }

  /// The number labels on the strip, by text.
  static std::vector<std::string> numbers(MapScene* map) {
    std::vector<std::string> out;
    for (engine::Node* child : map->getStrip()->getChildren()) {
      if (auto* label = dynamic_cast<engine::LabelAtlas*>(child)) out.push_back(label->getString());
    }
    return out;
  }

  /// The progress banner at the top, in either language.
  static engine::Node* banner(MapScene* map) {
    // Tries both languages and returns null if neither picture shows.
    for (const char* picture : {"cloud_en.png", "cloud_cn.png"}) {
      std::vector<engine::Node*> found = showing(map, picture);
      if (!found.empty()) return found.front();
    }
    return nullptr;
  }

  // Writes the five keys that decide the part and the marker. A currentLevel of 0 means "same as
  // level", so a test that needs a stored 0 has to write it afterwards. The other entry keys, such
  // as "win_next" and "retry", are left to the test.
  void setFlags(int level, int part, bool move, bool noMove, int currentLevel = 0) {
    store().setIntegerForKey("level", level);
    store().setIntegerForKey("current_level", currentLevel ? currentLevel : level);
    store().setIntegerForKey("start_level", part == 1 ? 1 : 7);
    store().setBoolForKey("move", move);
    store().setBoolForKey("no_move", noMove);
  }
};

TEST_F(MapSceneTest, NodesAreRevealedInGroupsOfFiveWithTheirFramesAndNumbers) {
  struct Case {
    int level, part, first, last;
  };
  // The group holding the reached level is shown whole: 6 lies in 6 to 10, so nodes 1 to 10
  // appear, while 75 closes its own group. The part limits the range as well: level 75 seen in
  // part one stops at 60, and in part two starts at 61.
  const Case cases[] = {{1, 1, 1, 5},   {6, 1, 1, 10},   {60, 1, 1, 60},
                        {75, 1, 1, 60}, {75, 2, 61, 75}, {120, 2, 61, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " part " + std::to_string(c.part));
    director().reset();
    setFlags(c.level, c.part, false, false);
    MapScene* map = openMap();
    std::vector<LevelEnter*> shown = nodes(map);
    ASSERT_EQ(static_cast<int>(shown.size()), c.last - c.first + 1);
    EXPECT_EQ(shown.front()->getLevel(), c.first);
    EXPECT_EQ(shown.back()->getLevel(), c.last);
    for (LevelEnter* n : shown) {
      // The reached level, the passed ones and the locked ones each have their own picture. In
      // part one at level 75 the reached level is not on the strip, so all 60 nodes take the
      // passed picture.
      const char* expected = n->getLevel() == c.level  ? "shitou2.png"
                             : n->getLevel() < c.level ? "shitou3.png"
                                                       : "shitou1.png";
      EXPECT_EQ(n->getDisplayName(), expected) << "node " << n->getLevel();
    }
    // Numbers only on unlocked nodes.
    std::vector<std::string> shownNumbers = numbers(map);
    // For level 6 this is min(6, 10) - 1 + 1 = 6 numbers on 10 nodes. For level 75 in part one,
    // min(75, 60) keeps it at 60.
    int unlocked = std::min(c.level, c.last) - c.first + 1;
    EXPECT_EQ(static_cast<int>(shownNumbers.size()), unlocked);
    EXPECT_TRUE(contains(shownNumbers, std::to_string(c.first)));
  }
  EXPECT_TRUE(problems_.empty()) << problems_.front();
}

TEST_F(MapSceneTest, StarsHangBelowTheirNode) {
  store().setIntegerForKey("level", 6);
  // Nodes read "star_num" plus the level, a different key from the "star_" plus level that the
  // banner adds up.
  store().setIntegerForKey("star_num1", 1);
  store().setIntegerForKey("star_num2", 3);
  store().setIntegerForKey("star_num3", 7);  // not a star count: nothing
  MapScene* map = openMap();
  EXPECT_EQ(showing(node(map, 1), "star1.png").size(), 1u);
  EXPECT_EQ(showing(node(map, 2), "star3.png").size(), 1u);
  // The number label is a child of the strip and not of the node, so a node without stars has no
  // children at all.
  EXPECT_EQ(node(map, 3)->getChildrenCount(), 0u);
  engine::Node* stars = node(map, 2)->getChildren().front();
  EXPECT_FLOAT_EQ(stars->getPositionX(), node(map, 2)->getContentSize().width / 2);
  // Measured in the node's own coordinates, where 0 is its lower edge, so the stars sit 5 points
  // under it.
  EXPECT_FLOAT_EQ(stars->getPositionY(), -5);
}

TEST_F(MapSceneTest, TheMarkerFollowsItsRules) {
  struct Case {
    const char* name;
    int level, part, currentLevel;
    bool move, noMove;
    // nullopt stands for no marker at all.
    std::optional<int> startsAt;  // the node the marker stands on at first
    std::optional<int> endsAt;    // after 3.5 seconds
    bool noMoveAfter;
  };
  // A walk needs "move", a chosen level equal to the reached one, and a level other than 61, whose
  // predecessor lies in part one. It then goes from level - 1 to level: 11 to 12, or 119 to 120.
  // With "no_move" set, a part without the reached level gets no marker and the flag stays set; a
  // part that holds it shows the marker and clears the flag.
  const Case cases[] = {
      {"plain entry", 12, 1, 12, false, false, 12, 12, false},
      {"chooser, part holds the level", 12, 1, 12, false, true, 12, 12, false},
      {"chooser, level in the other part", 75, 1, 75, false, true, std::nullopt, std::nullopt, true},
      {"chooser, part two before it opens", 12, 2, 12, false, true, std::nullopt, std::nullopt, true},
      {"new level reached and chosen: the walk", 12, 1, 12, true, false, 11, 12, false},
      {"new level reached, another chosen: no walk", 12, 1, 5, true, false, 12, 12, false},
      {"first level of part two does not walk", 61, 2, 61, true, false, 61, 61, false},
      {"last level", 120, 2, 120, true, false, 119, 120, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    director().reset();
    setFlags(c.level, c.part, c.move, c.noMove, c.currentLevel);
    MapScene* map = openMap();
    // Turns a level into its node's position and passes nullopt through, so it can be compared
    // with marker() directly. The level must be one of the nodes shown; for level 12 these are 1
    // to 15.
    auto at = [&](std::optional<int> level) -> std::optional<engine::Vec2> {
      if (!level) return std::nullopt;
      return node(map, *level)->getPosition();
    };
    EXPECT_EQ(marker(map), at(c.startsAt));
    // Just short of the one second wait, so a marker that set off early would already have moved.
    step(0.9f);
    EXPECT_EQ(marker(map), at(c.startsAt)) << "the walk waits a second";
    // Brings the total to 3.5 s, by when a walk has ended.
    step(2.6f);
    EXPECT_EQ(marker(map), at(c.endsAt));
    EXPECT_EQ(store().getBoolForKey("no_move"), c.noMoveAfter);
  }
}

TEST_F(MapSceneTest, CoversWindmillSmokeAndTheRockingMarkerAreDecorationButTheMarkersWalkIsNot) {
  // Level 12 reached and chosen: covers over pictures 3 to 6, the windmill and the smoke, and the walk from 11.
  setFlags(12, 1, true, false, 12);
  MapScene* map = openMap();
  // The upper pictures arrive a frame after the map opens, so some time has to pass before the
  // strip is searched.
  step(0.1f);
  for (const char* picture : {"cover.png", "windmill.png", "smoke.png"}) {
    SCOPED_TRACE(picture);
    std::vector<engine::Node*> found = showing(map->getStrip(), picture);
    ASSERT_FALSE(found.empty());
    for (engine::Node* decoration : found) EXPECT_TRUE(drawnAsDecoration(decoration));
  }
  // Nodes must not count as decoration, and neither must the map pictures checked next.
  for (LevelEnter* n : nodes(map)) EXPECT_FALSE(drawnAsDecoration(n)) << "node " << n->getLevel();
  for (int picture = 1; picture <= 6; ++picture) {
    for (engine::Node* shown : showing(map->getStrip(), "map" + std::to_string(picture) + ".png"))
      EXPECT_FALSE(drawnAsDecoration(shown)) << "picture " << picture;
  }
  // The same marker is checked in three states, because its answer changes with what it is doing:
  // it counts as decoration only once nothing but the rocking is left.
  engine::Node* marker = map->getStrip()->getChildByTag(MapScene::kMarkerTag);
  ASSERT_NE(marker, nullptr);
  EXPECT_FALSE(drawnAsDecoration(marker)) << "before the walk";
  // 1.6 s in all: past the one second wait and before the arrival.
  step(1.5f);
  EXPECT_FALSE(drawnAsDecoration(marker)) << "walking";
  step(2.0f);
  EXPECT_EQ(marker->getPosition(), node(map, 12)->getPosition());
  EXPECT_TRUE(drawnAsDecoration(marker)) << "arrived, it only rocks";

  director().reset();
  setFlags(12, 1, false, false);
  map = openMap();
  EXPECT_TRUE(drawnAsDecoration(map->getStrip()->getChildByTag(MapScene::kMarkerTag))) << "no walk: it only rocks";
}

TEST_F(MapSceneTest, EntryFlagsDecideWhatOpensAndWhen) {
  // After next level from 11, which unlocked 12: centred on 11, the walk, then the dialog at 3.2 s.
  setFlags(12, 1, true, false, 12);
  store().setBoolForKey("win_next", true);
  store().setBoolForKey("next_press", true);
  store().setBoolForKey("hastouch", true);
  // 538.5 is the value a built map stores itself. With 0 the scroll limits would hold the strip at
  // offset 0, and centring on a node could not show.
  store().setFloatForKey("max_offset", 538.5f);
  MapScene* map = openMap();
  // Opening the map uses up all four entry flags, so a later entry does not act on them again.
  EXPECT_FALSE(store().getBoolForKey("hastouch"));
  EXPECT_FALSE(store().getBoolForKey("win_next"));
  EXPECT_FALSE(store().getBoolForKey("next_press"));
  EXPECT_FALSE(store().getBoolForKey("move"));
  // The offset that brings node 11 to mid-screen: in a window 480 high, a node at 700 would need
  // 240 - 700 = -460. Both the stored offset and the scroll view must hold it.
  float centre = director().getWinSize().height / 2 - node(map, 11)->getPositionY();
  EXPECT_FLOAT_EQ(store().getFloatForKey("offset"), centre);
  EXPECT_FLOAT_EQ(map->getScrollView()->getContentOffset().y, centre);
  // While this child is present it stands for the ban on taps; it has to be gone once the dialog
  // opens.
  ASSERT_NE(map->getChildByTag(MapScene::kBanTag), nullptr);
  tapOn(node(map, 5));
  EXPECT_EQ(map->getChildByTag(MapScene::kStartDialogTag), nullptr) << "taps are swallowed during the walk";
  // The two steps bracket the 3.2 s: still nothing after 3.0, and the dialog by 3.25.
  step(3.0f);
  EXPECT_EQ(map->getChildByTag(MapScene::kStartDialogTag), nullptr);
  step(0.25f);
  EXPECT_NE(map->getChildByTag(MapScene::kStartDialogTag), nullptr);
  EXPECT_EQ(map->getChildByTag(MapScene::kBanTag), nullptr);
  // The dialog is for level 12; the swallowed tap on node 5 left no trace in the store.
  EXPECT_EQ(store().getIntegerForKey("current_level"), 12);

  // Next level onto a level passed before: the dialog on the next frame, no walk.
  director().reset();
  // Level 6 is chosen while 12 is reached and "move" is off, so there is no walk to wait for.
  setFlags(12, 1, false, false, 6);
  store().setBoolForKey("win_next", true);
  store().setBoolForKey("next_press", true);
  map = openMap();
  frame();
  EXPECT_NE(map->getChildByTag(MapScene::kStartDialogTag), nullptr);

  // Retry: no clouds, the dialog at once, the flag used up.
  director().reset();
  setFlags(12, 1, false, false, 9);
  store().setBoolForKey("retry", true);
  map = openMap();
  // Checked with no frame() in between, unlike the case before, since a retry has its dialog as
  // soon as the map is open.
  EXPECT_NE(map->getChildByTag(MapScene::kStartDialogTag), nullptr);
  EXPECT_EQ(map->getChildByTag(MapScene::kCloudBatchTag), nullptr);
  EXPECT_FALSE(store().getBoolForKey("retry"));

  // A plain entry: the clouds part to the sides and leave the screen.
  director().reset();
  setFlags(12, 1, false, false);
  map = openMap();
  engine::Node* clouds = map->getChildByTag(MapScene::kCloudBatchTag);
  ASSERT_NE(clouds, nullptr);
  step(1.5f);
  engine::Node* left = clouds->getChildByTag(MapScene::kLeftCloudTag);
  engine::Node* right = clouds->getChildByTag(MapScene::kRightCloudTag);
  // The left cloud's right edge has to reach the screen's left side, and the right cloud's left
  // edge the other side; half a point is allowed for rounding.
  EXPECT_LE(left->boundingBox().maxX(), 0.5f);
  EXPECT_GE(right->boundingBox().minX(), director().getWinSize().width - 0.5f);
}

TEST_F(MapSceneTest, ANodeTapOpensTheDialogUnlessItDraggedOrIsLocked) {
  struct Case {
    const char* name;
    int level;     // tapped
    float travel;  // finger travel before the lift
    bool opens;
  };
  // The limit lies between the second and third cases: a travel of 3.5 still opens the dialog, and
  // 4 no longer does. With level 1 reached, node 3 is locked but present, as the first five nodes
  // are shown together.
  const Case cases[] = {{"still tap", 1, 0, true},
                        {"3 points is still a tap", 1, 3.5f, true},
                        {"4 points is a drag", 1, 4, false},
                        {"locked node", 3, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    director().reset();
    setFlags(1, 1, false, false);
    // Written directly because setFlags turns a 0 into the level. A 0 left at the end shows that
    // no level was chosen.
    store().setIntegerForKey("current_level", 0);
    MapScene* map = openMap();
    step(1.5f);  // the clouds have parted
    LevelEnter* target = node(map, c.level);
    // The node sits on a scrolled strip, so its anchor is converted to world coordinates before
    // the finger is placed there.
    engine::Vec2 at = target->convertToWorldSpace(target->getAnchorPointInPoints());
    // The touch is sent phase by phase, with a frame after each, so that the finger can travel
    // before it lifts.
    touch(engine::TouchPhase::Began, at.x, at.y);
    frame();
    touch(engine::TouchPhase::Moved, at.x + c.travel, at.y);
    frame();
    touch(engine::TouchPhase::Ended, at.x + c.travel, at.y);
    frame();
    EXPECT_EQ(map->getChildByTag(MapScene::kStartDialogTag) != nullptr, c.opens);
    EXPECT_EQ(store().getIntegerForKey("current_level"), c.opens ? c.level : 0);
  }
}

TEST_F(MapSceneTest, TapsDuringTheFirstSecondAfterAWalkEntryAreSwallowed) {
  // "move" is set but level 3 is chosen while 6 is reached, so the marker does not walk. Taps are
  // held back all the same, though only for the first second and not for the 3.2 s of a real walk.
  setFlags(6, 1, true, false, 3);
  MapScene* map = openMap();
  tapOn(node(map, 2));
  EXPECT_EQ(map->getChildByTag(MapScene::kStartDialogTag), nullptr);
  // Just past that second, the same tap on the same node is accepted.
  step(1.1f);
  tapOn(node(map, 2));
  EXPECT_NE(map->getChildByTag(MapScene::kStartDialogTag), nullptr);
  EXPECT_EQ(store().getIntegerForKey("current_level"), 2);
}

TEST_F(MapSceneTest, TheBackKeyClosesTheDialogFirstThenLeavesForTheMenu) {
  // A retry entry opens the dialog by itself, which gives the back key something to close without
  // any tap.
  store().setBoolForKey("retry", true);
  MapScene* map = openMap();
  ASSERT_NE(map->getChildByTag(MapScene::kStartDialogTag), nullptr);
  director().dispatchBackKey();
  frame();
  EXPECT_EQ(map->getChildByTag(MapScene::kStartDialogTag), nullptr);
  // The first press is spent on the dialog and must not leave the map as well.
  EXPECT_EQ(runningScreen(), "MapScene");
  director().dispatchBackKey();
  frame();
  EXPECT_EQ(runningScreen(), "MainMenu");
}

TEST_F(MapSceneTest, ScrollLimitsPerFrameSize) {
  struct Case {
    engine::Size frame;
    float maxOffset;
    float lowest;
  };
  const Case cases[] = {
      {{720, 1280}, 538.5f, -2692},
      {{768, 1184}, 538.5f, -2722},
      {{480, 856}, 538.5f, -2662},
      // First visit: "max_offset" not written yet; the highest bound wins.
      {{480, 856}, 0, 0},
      {{720, 1280}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.frame.width) + "x" + std::to_string(c.frame.height) + " max " +
                 std::to_string(c.maxOffset));
    // The window is 320 points wide and its height follows the frame's shape: 720 by 1280 gives
    // about 568.9, and 768 by 1184 gives about 493.3. That height is the third argument.
    EXPECT_NEAR(MapScene::lowestOffset(c.maxOffset, c.frame, 320 * c.frame.height / c.frame.width), c.lowest, 0.01f);
  }

  // Each adjustment settles at once: never above 0, never below the lowest.
  for (float maxOffset : {0.0f, 538.5f}) {
    director().reset();
    director().setFrameSize({480, 856});
    store().setFloatForKey("max_offset", maxOffset);
    store().setFloatForKey("offset", 0);
    MapScene* map = openMap();
    // Building the map stores its own "max_offset", so the value under test is put back before the
    // offsets are set.
    store().setFloatForKey("max_offset", maxOffset);  // as the test wants it, whatever the build wrote
    engine::ScrollView* view = map->getScrollView();
    // 50 lies above the upper limit and -5000 far below the lower one. Both are read back with no
    // frame in between, so the limit must act inside the call.
    view->setContentOffset({0, 50});
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 0);
    view->setContentOffset({0, -5000});
    EXPECT_FLOAT_EQ(view->getContentOffset().y, maxOffset == 0 ? 0 : -2662);
  }

  // A screen taller than the strip leaves room for stops the strip where its
  // top picture's upper edge meets the banner's lower edge.
  director().reset();
  // At 320 points wide this frame makes a window about 711 points high.
  director().setFrameSize({1080, 2400});
  MapScene* map = openMap();
  frame();  // the upper pictures come one frame later
  store().setFloatForKey("max_offset", 538.5f);
  map->getScrollView()->setContentOffset({0, -5000});
  std::vector<engine::Node*> top = showing(map->getStrip(), "map6.png");
  ASSERT_EQ(top.size(), 1u);
  ASSERT_NE(banner(map), nullptr);
  // The picture's upper left corner and the banner's lower left corner are both taken to world
  // coordinates, since the two have different parents and only the strip scrolls.
  const float pictureTop = top.front()->convertToWorldSpace({0, top.front()->getContentSize().height}).y;
  const float bannerBottom = banner(map)->convertToWorldSpace({0, 0}).y;
  EXPECT_NEAR(pictureTop, bannerBottom, 0.5f);
  // Rules out the edges meeting somewhere above the visible window.
  EXPECT_LT(bannerBottom, director().getWinSize().height);
}

TEST_F(MapSceneTest, PicturesCoversAndMaxOffset) {
  store().setIntegerForKey("level", 5);
  MapScene* map = openMap();
  EXPECT_FLOAT_EQ(store().getFloatForKey("max_offset"), 538.5f);
  frame();  // the four upper pictures come one frame later
  for (int m = 1; m <= 6; ++m) {
    SCOPED_TRACE(m);
    std::vector<engine::Node*> picture = showing(map->getStrip(), "map" + std::to_string(m) + ".png");
    ASSERT_EQ(picture.size(), 1u);
    // The pictures are stacked 533.5 apart, the first at half that height: picture 1 is at 266.75,
    // picture 2 at 800.25 and picture 6 at 2934.25.
    EXPECT_FLOAT_EQ(picture.front()->getPositionY(), 266.75f + 533.5f * static_cast<float>(m - 1));
  }
  // Level 5 leaves pictures 2 to 6 covered.
  EXPECT_EQ(showing(map->getStrip(), "cover.png").size(), 5u);
  EXPECT_EQ(showing(map->getStrip(), "windmill.png").size(), 1u);
  EXPECT_EQ(showing(map->getStrip(), "smoke.png").size(), 1u);
  EXPECT_TRUE(problems_.empty()) << problems_.front();
}

TEST_F(MapSceneTest, APositionFileWithoutALevelPlacesNoNodeAndSaysSo) {
  engine::ValueMap positions;
  // Five entries are enough: a store without a reached level shows only the first group, so levels
  // from 6 on are not looked up.
  for (int level = 1; level <= 5; ++level) {
    if (level == 3) continue;
    positions[std::to_string(level)] = engine::ValueMap{{"x", "100"}, {"y", std::to_string(60 * level)}};
  }
  // The file has to be in place before the map opens, because the nodes are placed from it while
  // the map is built.
  engine::writePlistFile((contentDir_ / "MapList.plist").string(), engine::Value(positions));
  MapScene* map = openMap();
  EXPECT_EQ(nodes(map).size(), 4u);
  EXPECT_EQ(node(map, 3), nullptr);
  // Exactly one report: the levels that are present cause none. It is an ASSERT because the next
  // line takes front().
  ASSERT_EQ(problems_.size(), 1u);
  EXPECT_NE(problems_.front().find("level 3"), std::string::npos) << problems_.front();
}

TEST_F(MapSceneTest, TheBannerCountsPassedLevels) {
  store().setIntegerForKey("level", 4);
  // Three passed levels give 3 x 1000 = 3000 points and 3 x 2 = 6 stars. Had level 4 been counted,
  // the score would be 8000.
  for (int level = 1; level <= 3; ++level) {
    store().setIntegerForKey("best_score_" + std::to_string(level), 1000);
    store().setIntegerForKey("star_" + std::to_string(level), 2);
  }
  store().setIntegerForKey("best_score_4", 5000);  // not passed yet: not counted
  MapScene* map = openMap();
  ASSERT_NE(banner(map), nullptr);
  // The banner's own labels, apart from the node numbers on the strip.
  auto figure = [&](int tag) { return texts(banner(map)->getChildByTag(tag)); };
  EXPECT_EQ(figure(kit::kBannerPassedTag), std::vector<std::string>{"3"});
  EXPECT_EQ(figure(kit::kBannerScoreTag), std::vector<std::string>{"3000"});
  EXPECT_EQ(figure(kit::kBannerStarsTag), std::vector<std::string>{"6"});
}

}  // namespace
