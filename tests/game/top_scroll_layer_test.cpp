/*
 * Checks the rank and best score that the daily board reports to its lobby, and the rows it shows.
 * Each test saves the player's best, then openLobby() fixes the week day, puts the layer into a
 * FakeLobby and runs it. The layer answers by two routes: it calls addLocalInfo(), whose strings
 * the lobby keeps, and it places its table under the lobby's frame node, where the tests find it
 * by tag.
 */
#include "LoadPhotoDelegate.h"
#include "TopScrollLayer.h"
#include "engine/data/PlistReader.h"
#include "engine/scene/Label.h"
#include "engine/services/HostOverrides.h"
#include "engine/services/Services.h"
#include "game_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using testing_support::GameTest;

/// Stands in for the lobby: holds the board frame and records the player's row.
class FakeLobby : public engine::Layer, public LoadPhotoDelegate {
 public:
  ENGINE_CREATE_FUNC(FakeLobby)
  bool init() override {
    if (!engine::Layer::init()) return false;
    addChild(engine::Node::create(), 0, TopScrollLayer::kBoardFrameTag);
    return true;
  }
  void addLocalInfo(const std::string& rank, const std::string& best) override {
    this->rank = rank;
    this->best = best;
  }
  // Both stay empty until the layer reports, so a layer that never calls back fails even the test
  // that expects rank "0".
  std::string rank, best;
};

class TopScrollLayerTest : public GameTest {
 protected:
  /// A lobby on week day `day` with the table `layer` in it, 0.1 second on.
  FakeLobby* openLobby(TopScrollLayer* layer, int day) {
    auto host = std::make_unique<engine::OverridingHost>(nullptr);
    host->setAnswer("getWeekDay", day);
    // The layer was created by the caller before this point, so the day set here reaches it only
    // if it asks for the day later, once it is in the lobby.
    engine::Services::setHost(std::move(host));
    FakeLobby* lobby = FakeLobby::create();
    lobby->addChild(layer, 0, 9);
    runLayer(lobby);
    step(0.15f);
    return lobby;
  }

  // A null node or one of another class gives an empty string, so a missing label shows up as a
  // failed comparison.
  static std::string textOf(engine::Node* node) {
    auto* label = dynamic_cast<engine::LabelTTF*>(node);
    return label ? label->getString() : "";
  }
};

TEST_F(TopScrollLayerTest, ShowsTheDaysTenWithThePlayerMergedIn) {
  store().setIntegerForKey("mode2_best", 999999);
  FakeLobby* lobby = openLobby(TopScrollLayer::create(), 2);
  EXPECT_EQ(lobby->rank, "1");
  EXPECT_EQ(lobby->best, "999999");

  auto* table = dynamic_cast<engine::TableView*>(
      lobby->getChildByTag(TopScrollLayer::kBoardFrameTag)->getChildByTag(TopScrollLayer::kTableTag));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->getPosition(), (engine::Vec2{36, 166}));
  engine::TableViewCell* first = table->cellAtIndex(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(textOf(first->getChildByTag(TopScrollLayer::kNameTag)), WeeklyTable::kPlayerName);
  EXPECT_EQ(textOf(first->getChildByTag(TopScrollLayer::kScoreTag)), "999999");
}

TEST_F(TopScrollLayerTest, APlayerBelowTheTenthRanksByTheModesOwnBestAndGap) {
  // Every day's board is the same ten, the tenth with 1045 points.
  engine::ValueVector roster, day, week;
  // Scores fall by 100 a row, from 1945 down to 1945 - 900 = 1045, while the day's entries run
  // from "1" to "10".
  for (int i = 0; i < 10; ++i) {
    engine::ValueMap entry;
    entry["name"] = engine::Value("player " + std::to_string(i));
    entry["score"] = engine::Value(std::to_string(1945 - 100 * i));
    roster.emplace_back(std::move(entry));
    day.emplace_back(std::to_string(i + 1));
  }
  for (int d = 0; d < 7; ++d) week.emplace_back(day);
  engine::writePlistFile((contentDir_ / "BoardWeek.plist").string(), engine::Value(week));
  // Both lists get the same roster, so the two modes can differ only in the saved best they read
  // and the gap they divide by.
  for (const char* file : {"BoardList.plist", "BoardList2.plist"})
    engine::writePlistFile((contentDir_ / file).string(), engine::Value(roster));

  struct Case {
    const char* mode;
    bool moves;
    const char* rank;
  };
  // 45 points below the tenth: 10 + 45 / 20 + 1 in the timed mode, 10 + 45 / 50 + 1 in the moves mode.
  for (const Case& c : {Case{"timed", false, "13"}, Case{"moves", true, "11"}}) {
    SCOPED_TRACE(c.mode);
    // The other mode's best would place the player first.
    store().setIntegerForKey("mode2_best", c.moves ? 999999 : 1000);
    store().setIntegerForKey("mode3_best", c.moves ? 1000 : 999999);
    TopScrollLayer* layer = c.moves ? TopScrollLayer1::create() : TopScrollLayer::create();
    FakeLobby* lobby = openLobby(layer, 5);
    EXPECT_EQ(lobby->rank, c.rank);
    EXPECT_EQ(lobby->best, "1000");
    // Lets go of this pass's lobby before the next mode opens its own.
    director().reset();
  }
}

TEST_F(TopScrollLayerTest, AWeekDayOutsideTheWeekShowsAnEmptyTable) {
  FakeLobby* lobby = openLobby(TopScrollLayer::create(), 0);
  EXPECT_EQ(lobby->rank, "0");
  auto* table = dynamic_cast<engine::TableView*>(
      lobby->getChildByTag(TopScrollLayer::kBoardFrameTag)->getChildByTag(TopScrollLayer::kTableTag));
  // The table must still exist on such a day; it just has no rows.
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->visibleCells().empty());
}

}  // namespace
