// The shared screen pieces: the banner's rank and percentage, the target
// checklist, the layout choice by frame size, menuMaker's button, the coin tip.

#include "LevelTarget.h"
#include "ScreenKit.h"
#include "engine/data/PlistReader.h"
#include "engine/scene/Menu.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using testing_support::ScreenTest;

// Adds a ranking table with known steps, and a way to put a different one where
// kit::readRankingTable() reads it.
class ScreenKitTest : public ScreenTest {
 protected:
  /// 50 entries: 10000, 9800, …, 200.
  static std::vector<int> table() {
    // Steps of 200 leave room for totals between two entries, such as 7900 between 8000 and 7800.
    std::vector<int> out;
    for (int i = 0; i < 50; ++i) out.push_back(10000 - 200 * i);
    return out;
  }

  // Takes engine values rather than ints, so that a test can also write entries that are not
  // numbers.
  void writeTable(const engine::ValueVector& entries) {
    engine::writePlistFile((contentDir_ / "BoardList0.plist").string(), engine::Value(entries));
  }
};

TEST_F(ScreenKitTest, RankAndPercentAgainstTheTable) {
  struct Case {
    int total;
    kit::BannerCounting counting;
    const char* rank;
    const char* percent;
  };
  using enum kit::BannerCounting;
  // Inside the table the map's percentage is (10 + 50 - rank) / 60: rank 11 gives 49 / 60 =
  // 81.67%, rank 50 gives 10 / 60 = 16.67%. Below the table the divisions by 20 drop the
  // remainder, so 150 / 20 is 7 and 7 / 500 gives 1.40%, not 1.50%. A total of 0 reads "0" for
  // both, without a percent sign.
  const Case cases[] = {
      {0, kMap, "0", "0"},
      {10000, kMap, "1", "98.33%"},      // (10 + 50 - 1) / (10 + 50)
      {12000, kMap, "1", "98.33%"},      // above the top entry
      {8000, kMap, "11", "81.67%"},      // equal to entry 10
      {7900, kMap, "12", "80.00%"},      // between entries 10 and 11
      {200, kMap, "50", "16.67%"},       // equal to the last entry
      {150, kMap, "53", "1.40%"},        // below the table: 50 + (200 - 150) / 20 + 1
      {100, kMap, "56", "1.00%"},        // (100 / 20) / (10000 / 20)
      {8000, kChooser, "11", "80.00%"},  // the chooser reads the share of the top score
      {12000, kChooser, "1", "100.00%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    std::string rank, percent;
    kit::rankAndPercent(c.total, table(), c.counting, rank, percent);
    EXPECT_EQ(rank, c.rank);
    EXPECT_EQ(percent, c.percent);
  }
}

// What the reader returns for a bad table is left open. The test asks only that it logs one line
// and that the figures worked out from its result stay usable.
TEST_F(ScreenKitTest, ABadRankingTableGivesSaneFiguresAndOneLogLine) {
  struct Case {
    const char* name;
    engine::ValueVector entries;
  };
  // A top entry of 0 matters because percentages divide by the top score, which could print "nan"
  // or "inf".
  engine::ValueVector zeroTop{"0", "0", "0"};
  engine::ValueVector shortTable{"5000", "3000", "1000"};
  engine::ValueVector withText{"5000", "lots", "1000"};
  const Case cases[] = {{"top entry 0", zeroTop}, {"three entries", shortTable}, {"a word", withText}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    problems_.clear();
    writeTable(c.entries);
    std::vector<int> read = kit::readRankingTable();
    EXPECT_EQ(problems_.size(), 1u);
    // Against the three-entry table these totals fall below the last entry (0, 10, 999), on it
    // (1000), between two entries (4000) and above the top (6000).
    for (int total : {0, 10, 999, 1000, 4000, 6000}) {
      std::string rank, percent;
      kit::rankAndPercent(total, read, kit::BannerCounting::kMap, rank, percent);
      EXPECT_FALSE(rank.empty());
      EXPECT_EQ(percent.find("nan"), std::string::npos) << percent;
      EXPECT_EQ(percent.find("inf"), std::string::npos) << percent;
      // std::stoi throws when the text does not start with a number, so this line also fails on a
      // rank that is not one.
      EXPECT_GE(std::stoi(rank), 0);
    }
  }
  // An empty table is passed in directly, without the reader, and must give rank 0 even for a
  // total above 0.
  std::string rank, percent;
  kit::rankAndPercent(500, {}, kit::BannerCounting::kMap, rank, percent);
  EXPECT_EQ(rank, "0");
}

TEST_F(ScreenKitTest, TheShippedRankingTableRanksPlayersSensibly) {
  std::vector<int> shipped = kit::readRankingTable();
  ASSERT_EQ(shipped.size(), 50u);
  EXPECT_TRUE(problems_.empty());
  // Reading backwards in rising order means the table runs from highest to lowest; equal
  // neighbours are allowed.
  EXPECT_TRUE(std::is_sorted(shipped.rbegin(), shipped.rend()));
  // A beginner: one star on each of the first five levels.
  int beginner = 0, goodPlayer = 0;
  for (int level = 1; level <= 20; ++level) {
    engine::Value target = engine::readPlistFile("level" + std::to_string(level) + ".plist").at("target");
    if (level <= 5) beginner += target.at("score").asInt();
    goodPlayer += target.at("score2").asInt();
  }
  goodPlayer *= 6;  // twenty levels' worth, six times over
  std::string rank, percent;
  kit::rankAndPercent(beginner, shipped, kit::BannerCounting::kMap, rank, percent);
  // A band, not an exact rank, so that small changes to the levels do not break the test. Ranks
  // above 50 belong to totals below the last entry, so a beginner may land just inside the table
  // or just under it.
  EXPECT_GE(std::stoi(rank), 45);
  EXPECT_LE(std::stoi(rank), 60);
  kit::rankAndPercent(goodPlayer, shipped, kit::BannerCounting::kMap, rank, percent);
  EXPECT_LE(std::stoi(rank), 10);
}

TEST_F(ScreenKitTest, ChecklistRowsScoreFirstThenTheLevelsTargetsInOrder) {
  engine::ValueMap target{{"score", 1500}, {"pink", 4}, {"red", 9},           {"combo", 3},
                          {"props2", 1},   {"blue", 0}, {"amount_number", 6}, {"amount_color", 3}};
  // With no LevelTarget to compare against, no row counts as met.
  std::vector<kit::ChecklistRow> rows = kit::checklistRows(engine::Value(target), nullptr);
  std::vector<std::string> keys, icons;
  for (auto& row : rows) {
    keys.push_back(row.key);
    icons.push_back(row.icon);
    EXPECT_FALSE(row.met);
  }
  // Eight entries give six rows. Blue has a target of 0 and gets none, and amount_color only picks
  // the picture of the amount_number row: colour 3 gives tip3.png. Red comes before pink although
  // the map above names pink first.
  EXPECT_EQ(keys, (std::vector<std::string>{"score", "red", "pink", "combo", "props2", "amount_number"}));
  EXPECT_EQ(icons, (std::vector<std::string>{"score_tip.png", "tip1.png", "tip5.png", "targetcombo.png", "prop2.png",
                                             "tip3.png"}));
  EXPECT_EQ(rows[1].value, 9);

  EXPECT_EQ(kit::checklistRows(engine::Value(engine::ValueMap{{"score", 900}}), nullptr).size(), 1u);
}

TEST_F(ScreenKitTest, TheChecklistFillsTheRadiosOfMetTargetsAndShowsFullTargets) {
  engine::ValueMap target{{"score", 1500}, {"red", 9}, {"green", 5}};
  useLevel(1, engine::Value(engine::ValueMap{{"mode", engine::ValueMap{{"move", 20}}},
                                             {"alpha", engine::ValueMap{{"x", 0}, {"y", 0}}},
                                             {"target", target}}));
  LevelTarget* met = LevelTarget::sharedInstance();
  // Nine updates of colour 1 reach red's target of 9 exactly, while score and green stay unmet.
  for (int i = 0; i < 9; ++i) met->updateColors(1);  // red met; green not
  engine::Node* parent = engine::Node::create();
  int drawn = kit::addTargetChecklist(parent, kit::checklistRows(engine::Value(target), met), "Lose_Position.plist");
  EXPECT_EQ(drawn, 3);
  // Each of the three rows has an empty radio, and a met row has the filled one as well, so the
  // counts are 3 and 1.
  EXPECT_EQ(showing(parent, "target_radio.png").size(), 3u);
  EXPECT_EQ(showing(parent, "target_radio_f.png").size(), 1u);
  // Rows are tagged kChecklistRowTag plus their index. Score is row 0, so red is row 1.
  EXPECT_EQ(showing(parent->getChildByTag(kit::kChecklistRowTag + 1), "target_radio_f.png").size(), 1u);
  EXPECT_TRUE(contains(texts(parent), "9")) << "the full target, not what is left";
  delete met;

  // A layout with fewer places than rows draws what fits and says so.
  engine::writePlistFile((contentDir_ / "Lose_Position.plist").string(),
                         engine::Value(engine::ValueVector{engine::ValueMap{{"x", 40}, {"y", 200}}}));
  problems_.clear();
  engine::Node* small = engine::Node::create();
  EXPECT_EQ(kit::addTargetChecklist(small, kit::checklistRows(engine::Value(target), nullptr), "Lose_Position.plist"),
            1);
  // Two of the three rows found no place, yet one line is logged for the whole checklist, not one
  // for each row.
  EXPECT_EQ(problems_.size(), 1u);
}

TEST_F(ScreenKitTest, LayoutFilesFollowTheFrameSize) {
  struct Case {
    engine::Size frame;
    const char* file;
  };
  // The strings stand in for file names and show which argument was picked. Frames about 1.63 to
  // 1.67 times as tall as wide take the third, and those near 1.78 take the first. 480x856 takes
  // the second, though 480x854, only two pixels shorter, takes the first.
  const Case cases[] = {{{480, 856}, "5"},   {{720, 1184}, "1"}, {{600, 976}, "1"},  {{480, 800}, "1"},
                        {{1080, 1920}, "0"}, {{540, 960}, "0"},  {{720, 1280}, "0"}, {{480, 854}, "0"}};
  for (const Case& c : cases) {
    director().setFrameSize(c.frame);
    EXPECT_EQ(kit::layoutFileFor("0", "5", "1"), c.file) << c.frame.width << "x" << c.frame.height;
  }
}

TEST_F(ScreenKitTest, EveryShippedLayoutHoldsEveryRowInsideTheScreenOnEveryFrame) {
  const char* files[] = {"Begin_Position.plist",  "Begin_Position1.plist", "Begin_Position5.plist",
                         "Lose_Position.plist",   "retry_position.plist",  "retry_position1.plist",
                         "retry_position2.plist", "Pause_Position.plist"};
  const engine::Size frames[] = {{480, 800},  {480, 854},   {480, 856},   {600, 976},   {640, 960},  {720, 1184},
                                 {720, 1280}, {1080, 1920}, {1080, 2340}, {1080, 2400}, {1440, 3200}};
  for (const char* file : files) {
    for (const engine::Size& frame : frames) {
      // Set before the places are read, so that they and the window size they are held against
      // belong to the same frame.
      director().setFrameSize(frame);
      std::vector<engine::Vec2> places = kit::checklistPlaces(file);
      // addTargetChecklist() draws no more rows than a layout has places, so a shorter layout
      // would drop targets from a long list.
      EXPECT_GE(places.size(), 11u) << file;
      for (const engine::Vec2& at : places) {
        EXPECT_GT(at.x, 0);
        EXPECT_LT(at.x, director().getWinSize().width);
        EXPECT_GT(at.y, 0);
        EXPECT_LT(at.y, director().getWinSize().height);
      }
    }
  }
  // Checked once after all 88 pairs of file and frame, so a line logged for any of them fails the
  // test.
  EXPECT_TRUE(problems_.empty());
}

TEST_F(ScreenKitTest, AMenuMakerButtonOfALoosePictureIsFoundScaledAndPressed) {
  engine::Layer* screen = engine::Layer::create();
  // The layer has to be running before the tap below can reach its menu.
  runLayer(screen);
  int presses = 0;
  engine::Menu* menu = kit::menuMaker(
      screen, "game.png", "game.png", [&presses] { ++presses; }, {100, 200}, 0, kit::kModalButtonPriority, 806);
  EXPECT_EQ(screen->getChildByTag(806), menu);
  engine::MenuItem* item = kit::itemOf(menu);
  ASSERT_NE(item, nullptr);
  // Both states use the same picture, and findAll() does not look at visibility, so the pressed
  // sprite is counted along with the normal one.
  EXPECT_EQ(showing(item, "game.png").size(), 2u) << "normal and pressed";
  // Shrunk after it was made, the button must still take a tap at the position it was given.
  item->setScale(0.7f);
  tap(100, 200);
  frame();
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(kit::itemOf(nullptr), nullptr);
  EXPECT_TRUE(problems_.empty());
}

TEST_F(ScreenKitTest, TheCoinTipShowsBrieflyInTheDevicesLanguage) {
  engine::Layer* screen = engine::Layer::create();
  runLayer(screen);
  kit::showNotEnoughCoins(screen, {160, 100});
  kit::showNotEnoughCoins(screen, {160, 100});  // a second press replaces the tip
  // Counts every node with the tag, because getChildByTag() returns a single node and would hide a
  // second tip.
  EXPECT_EQ(findAll(screen, [](engine::Node* n) { return n->getTag() == kit::kCoinTipTag; }).size(), 1u);
  EXPECT_EQ(showing(screen, "nocoins_en.png").size(), 1u) << "the notice board with its English words";
  EXPECT_EQ(screen->getChildByTag(kit::kCoinTipTag)->getPosition(), engine::Vec2(160, 100));
  // Steps just past the tip's time, after which it must have removed itself from the screen.
  step(kit::kCoinTipSeconds + 0.1f);
  EXPECT_EQ(screen->getChildByTag(kit::kCoinTipTag), nullptr);

  // The English tip is gone by now, so the next one is made afresh in the new language. The
  // fixture's english_ member puts the earlier language back when the test ends.
  engine::Device::setLanguage(engine::LanguageType::Chinese);
  kit::showNotEnoughCoins(screen, {160, 100});
  EXPECT_EQ(showing(screen, "nocoins_cn.png").size(), 1u);
  EXPECT_TRUE(problems_.empty()) << "both pictures exist";
}

}  // namespace
