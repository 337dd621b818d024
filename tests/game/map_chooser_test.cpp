// The map chooser: its counts, the banner's differences, and the tap rules.

#include "MapChooseScene.h"
#include "ScreenKit.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using testing_support::ScreenTest;

// The inherited helpers are made public because the lambdas in the last test call them through a
// MapChooserTest reference, from outside the class itself.
class MapChooserTest : public ScreenTest {
 public:
  using ScreenTest::director;
  using ScreenTest::step;
  using ScreenTest::store;
  using ScreenTest::tapOn;

  // Keys that a test cares about go into the store before this call, since the counts are read
  // straight after it.
  MapChooseScene* openChooser() {
    show(MapChooseScene::scene());
    return runningLayer<MapChooseScene>();
  }
  engine::Node* part(MapChooseScene* chooser, int tag) { return chooser->getChildByTag(tag); }
};

TEST_F(MapChooserTest, EachPartCountsItsPassedLevelsAndStars) {
  struct Case {
    int level;
    bool unlocked;
    const char* firstPassed;
    const char* secondPassed;  // "" when the part is locked
  };
  // "level" is the level reached, so passed is one less: 59 gives 58/60, and 61 gives 60/60 and
  // 0/60. The last level of a part is the exception, as no further one shows that it was passed:
  // 60 while the second part is locked gives 60/60, and 120 gives 60/60 there too.
  const Case cases[] = {{1, false, "0/60", ""},      {59, false, "58/60", ""},      {60, false, "60/60", ""},
                        {61, true, "60/60", "0/60"}, {119, true, "60/60", "58/60"}, {120, true, "60/60", "60/60"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    director().reset();
    store().setIntegerForKey("level", c.level);
    store().setBoolForKey("unlock_map", c.unlocked);
    // One starred level in each part, with different counts, shows that the sums are kept apart.
    // Stars count whatever level is reached: the first case has level 1 and still expects 3/180,
    // where 180 is 60 levels of three stars.
    store().setIntegerForKey("star_5", 3);
    store().setIntegerForKey("star_70", 2);
    MapChooseScene* chooser = openChooser();
    std::vector<std::string> first = texts(part(chooser, MapChooseScene::kFirstPartTag));
    EXPECT_EQ(first, (std::vector<std::string>{c.firstPassed, "3/180"}));
    engine::Node* second = part(chooser, MapChooseScene::kSecondPartTag);
    if (c.unlocked) {
      EXPECT_EQ(texts(second), (std::vector<std::string>{c.secondPassed, "2/180"}));
      EXPECT_TRUE(showing(second, "map_lock.png").empty());
    } else {
      EXPECT_TRUE(texts(second).empty());
      EXPECT_EQ(showing(second, "map_lock.png").size(), 1u);
      // The tip is searched for from the chooser, while the lock is searched for inside the part.
      EXPECT_EQ(showing(chooser, "unlock_tip_en.png").size(), 1u);
    }
  }
  // The message is evaluated only when the expectation fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(problems_.empty()) << problems_.front();
}

TEST_F(MapChooserTest, TheBannerCountsTheFirstPartOnly) {
  store().setIntegerForKey("level", 75);
  store().setBoolForKey("unlock_map", true);
  store().setIntegerForKey("best_score_10", 1200);
  store().setIntegerForKey("best_score_70", 9000);
  store().setIntegerForKey("star_10", 1);
  store().setIntegerForKey("star_70", 3);
  MapChooseScene* chooser = openChooser();
  std::vector<engine::Node*> banner = showing(chooser, "cloud_en.png");
  ASSERT_EQ(banner.size(), 1u);
  auto label = [&](int tag) {
    return dynamic_cast<engine::LabelTTF*>(banner.front()->getChildByTag(tag))->getString();
  };
  // The passed figure is simply 75 - 1 and so runs on into the second part. Score and stars are
  // the figures that leave level 70 out: with it they would be 10200 and 4.
  EXPECT_EQ(label(kit::kBannerPassedTag), "74");
  EXPECT_EQ(label(kit::kBannerScoreTag), "1200");
  EXPECT_EQ(label(kit::kBannerStarsTag), "1");
}

TEST_F(MapChooserTest, AnAcceptedTapClosesTheCloudsAndASecondTapChangesNothing) {
  store().setIntegerForKey("level", 80);
  store().setBoolForKey("unlock_map", true);
  MapChooseScene* chooser = openChooser();
  tapOn(part(chooser, MapChooseScene::kSecondPartTag));
  // The second part stores 7 and the first stores 1, so the later tap on the first part would show
  // up as a change from 7 to 1.
  EXPECT_EQ(store().getIntegerForKey("start_level"), 7);
  EXPECT_TRUE(store().getBoolForKey("hastouch"));
  EXPECT_TRUE(store().getBoolForKey("no_move"));
  tapOn(part(chooser, MapChooseScene::kFirstPartTag));
  EXPECT_EQ(store().getIntegerForKey("start_level"), 7);
  step(0.5f);
  EXPECT_EQ(runningScreen(), "MapChooseScene");
  // 0.5 s is still inside the closing of the clouds; by 1.2 s in all the map has replaced the
  // chooser.
  step(0.7f);
  EXPECT_EQ(runningScreen(), "MapScene");
  EXPECT_FALSE(store().getBoolForKey("hastouch")) << "the map clears the guard";
}

TEST_F(MapChooserTest, TapsOnTheLockedPartOrBesideThePartsDoNothing) {
  MapChooseScene* chooser = openChooser();
  tapOn(part(chooser, MapChooseScene::kSecondPartTag));
  tap(5, 5);
  // Longer than the 1.2 s an accepted tap needs to bring up the map, so a wrongly taken tap would
  // be seen.
  step(1.5f);
  EXPECT_EQ(runningScreen(), "MapChooseScene");
  EXPECT_FALSE(store().getBoolForKey("hastouch"));
  director().dispatchBackKey();
  frame();
  EXPECT_EQ(runningScreen(), "MainMenu");
}

TEST_F(MapChooserTest, AGuardLeftByAnEarlierChooserNeverLocksTheNextOne) {
  const struct {
    const char* how;
    std::function<void(MapChooserTest&)> leaveAGuardBehind;
  } cases[] = {
      {"the back key during the clouds",
       [](MapChooserTest& t) {
         MapChooseScene* chooser = t.openChooser();
         t.tapOn(t.part(chooser, MapChooseScene::kFirstPartTag));
         // Half a second leaves the chooser after the tap was accepted but before the map has come
         // to clear the guard.
         t.step(0.5f);
         t.director().dispatchBackKey();
         // This runs past the moment the map was due, so the menu must still be there afterwards.
         t.step(1.0f);
         EXPECT_EQ(testing_support::runningScreen(), "MainMenu");
       }},
      {"a run that ended during the clouds", [](MapChooserTest& t) { t.store().setBoolForKey("hastouch", true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    director().reset();
    c.leaveAGuardBehind(*this);
    director().reset();
    // Starting from 7 makes the 1 expected below proof that the tap on the first part was taken.
    store().setIntegerForKey("start_level", 7);
    MapChooseScene* chooser = openChooser();
    tapOn(part(chooser, MapChooseScene::kFirstPartTag));
    EXPECT_EQ(store().getIntegerForKey("start_level"), 1);
    step(1.2f);
    EXPECT_EQ(runningScreen(), "MapScene");
  }
}

}  // namespace
