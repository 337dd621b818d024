// The score modes' screens: the result screen (what it reads and clears, the
// advertisement spacing, its ways out, which release the finished game) and
// the lobby (booster prices and the one analytics event, back, the countdown,
// the coins, the mode's table).

#include "GameMode2.h"
#include "GameMode3.h"
#include "Mode2OverLayer.h"
#include "ScoreModeGame.h"
#include "ScreenFlow.h"
#include "ScreenKit.h"
#include "StoreKeys.h"
#include "TopScrollLayer.h"
#include "TopTenLayer.h"
#include "engine/services/HostOverrides.h"
#include "engine/services/Recording.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_support::ScreenTest;

// The helpers look up the running scene's nodes afresh on each call, so after another show() they
// read the new screen. Most of them, and the tests, use the found nodes without a null check, so
// the expected screen has to be running first.
class ScoreScreensTest : public ScreenTest {
 protected:
  /// The host answers the time calls with these values (the rest as recorded); none: every call is missing.
  void hostAnswers(const std::map<std::string, int>& answers) {
    auto host = std::make_unique<engine::OverridingHost>(std::make_unique<engine::RecordingHost>(nullptr));
    for (const auto& [method, value] : answers) host->setAnswer(method, value);
    // The answers are set before the move, because afterwards `host` is empty and Services owns
    // the object.
    engine::Services::setHost(std::move(host));
  }

  // The panel is recognised by its picture name among the layer's direct children, so renaming
  // that picture or nesting the panel deeper makes this return null. It is also null while another
  // screen is running.
  engine::Node* panel() {
    auto* layer = runningLayer<Mode2OverLayer>();
    if (!layer) return nullptr;
    for (engine::Node* child : layer->getChildren()) {
      auto* sprite = dynamic_cast<engine::Sprite*>(child);
      if (sprite && sprite->getDisplayName() == "dibanxiao.png") return sprite;
    }
    return nullptr;
  }

  /// The number shown beside the panel's child `tag` (its label child).
  std::string figureOf(int tag) {
    engine::Node* sign = panel() ? panel()->getChildByTag(tag) : nullptr;
    std::vector<std::string> shown = texts(sign);
    // The placeholder can never equal a number, so a sign without text fails its comparison with a
    // readable value instead of reading the front of an empty vector.
    return shown.empty() ? "<none>" : shown.front();
  }

  /// The lobby's countdown labels: days, hours, minutes, seconds.
  std::vector<std::string> countdown() {
    auto* lobby = runningLayer<TopTenLayer>();
    engine::Node* board =
        lobby->getChildByTag(TopTenLayer::kBoardFrameTag)->getChildByTag(TopTenLayer::kLeaderboardTag);
    // The order of the tags here fixes the order of the result, and the expected lists in the
    // countdown test rely on it.
    std::vector<std::string> shown;
    for (int tag : {TopTenLayer::kDaysTag, TopTenLayer::kHoursTag, TopTenLayer::kMinutesTag, TopTenLayer::kSecondsTag})
      shown.push_back(texts(board->getChildByTag(tag)).front());
    return shown;
  }

  /// A result screen pushed over a finished game of `mode`, as the game leaves it.
  void resultOverGame(int mode) {
    store().setIntegerForKey(keys::kMode, mode);
    show(ScreenFlow::build(mode == 2 ? Screen::kTimedGame : Screen::kMovesGame));
    // A failed ASSERT leaves only this helper; the calling test carries on after it.
    ASSERT_TRUE(ScreenFlow::push(Screen::kScoreResult));
    frame();
    // Depth 2 means the game is still alive under the result screen, which is the state that the
    // ways out have to clean up.
    ASSERT_EQ(director().sceneStackDepth(), 2u);
  }
};

// ---------------------------------------------------------------- the result screen

TEST_F(ScoreScreensTest, TheResultShowsTheGamesFiguresAndClearsThePerGameKeys) {
  struct Case {
    int mode;
    int score, best;
    bool newBest;
    const char* title;
    const char* comboShown;
  };
  // A game that set the record has best = score; the others show both apart.
  const Case cases[] = {
      {2, 2300, 2300, true, "rush_en.png", "4"},
      {2, 1900, 4100, false, "rush_en.png", "4"},
      {3, 2300, 5600, false, "puzzle_en.png", "7"},
      {3, 3000, 3000, true, "puzzle_en.png", "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + ", score " + std::to_string(c.score));
    store().setIntegerForKey(keys::kMode, c.mode);
    store().setIntegerForKey(c.mode == 2 ? keys::kScoreMode2 : keys::kScoreMode3, c.score);
    store().setIntegerForKey(c.mode == 2 ? keys::kMode2Best : keys::kMode3Best, c.best);
    store().setBoolForKey(c.mode == 2 ? keys::kNewBest2 : keys::kNewBest3, c.newBest);
    // Both combos are stored in every case with different values, so a screen that read the other
    // mode's key would show 7 instead of 4 or the reverse. It also gives the clearing checks below
    // something to clear in both keys.
    store().setIntegerForKey(keys::kMode2Combo, 4);
    store().setIntegerForKey(keys::kMode3Combo, 7);
    // The counts 10, 20, 30, 40 and 50 all differ, so two swapped colour signs would be noticed.
    for (int colour = 1; colour <= 5; ++colour) store().setIntegerForKey(keys::colourCount(colour), 10 * colour);
    show(Mode2OverLayer::scene());

    engine::Node* title = panel()->getChildByTag(Mode2OverLayer::kTitleTag);
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(title)->getDisplayName(), c.title);
    // The whole list is compared, so the title must carry exactly one text.
    EXPECT_EQ(texts(title), std::vector<std::string>{std::to_string(c.score)}) << "the score under the title";
    EXPECT_EQ(figureOf(Mode2OverLayer::kBestTag), std::to_string(c.best));
    EXPECT_EQ(figureOf(Mode2OverLayer::kComboTag), c.comboShown);
    for (int colour = 1; colour <= 5; ++colour) {
      // Colours count from 1, so the first sign's tag is kColourSignTag + 1.
      EXPECT_EQ(figureOf(Mode2OverLayer::kColourSignTag + colour), std::to_string(10 * colour));
      EXPECT_EQ(store().getIntegerForKey(keys::colourCount(colour)), 0);
    }
    EXPECT_EQ(panel()->getChildByTag(Mode2OverLayer::kNewBestTag) != nullptr, c.newBest) << "the new-best badge";
    EXPECT_FALSE(store().getBoolForKey(keys::kNewBest2));
    EXPECT_FALSE(store().getBoolForKey(keys::kNewBest3));
    EXPECT_EQ(store().getIntegerForKey(keys::kMode2Combo), 0);
    EXPECT_EQ(store().getIntegerForKey(keys::kMode3Combo), 0);

    // Built again, the screen has nothing of the game left to show.
    show(Mode2OverLayer::scene());
    EXPECT_EQ(figureOf(Mode2OverLayer::kComboTag), "0");
    EXPECT_EQ(panel()->getChildByTag(Mode2OverLayer::kNewBestTag), nullptr);
    director().reset();
  }
}

TEST_F(ScoreScreensTest, EveryFourthResultScreenAsksForAnAdvertisement) {
  // The counter is tested as it stood before the screen raised it: 4 asks for an advertisement and
  // leaves 5, then 5, 6 and 7 stay quiet, and 8 asks again and leaves 9. Five values in a row
  // cover one full cycle with both its ends.
  for (int ad = 4; ad <= 8; ++ad) {
    SCOPED_TRACE("AD " + std::to_string(ad));
    store().setIntegerForKey(keys::kAd, ad);
    // The result is dropped on purpose: this discards the calls recorded so far, so the check
    // below sees only those made by building the screen.
    outsideCalls();
    show(Mode2OverLayer::scene());
    EXPECT_EQ(contains(outsideCalls(), "host:showAD"), ad % 4 == 0);
    EXPECT_EQ(store().getIntegerForKey(keys::kAd), ad + 1);
    director().reset();
  }
}

TEST_F(ScoreScreensTest, EachWayOutReleasesTheFinishedGame) {
  // `press` is a pointer to the member function that the button or key runs, so every way out goes
  // through the same steps. `retry` is the value expected in the store right after the press.
  struct Case {
    const char* name;
    int mode;
    void (Mode2OverLayer::*press)();
    const char* next;
    bool retry;
  };
  const Case cases[] = {
      {"retry after a moves game", 3, &Mode2OverLayer::retryPressed, "TopTenLayer", true},
      {"retry after a timed game", 2, &Mode2OverLayer::retryPressed, "TopTenLayer", true},
      {"retry from a level", 1, &Mode2OverLayer::retryPressed, "MapScene", true},
      {"menu", 3, &Mode2OverLayer::backPressed, "MainMenu", false},
      {"the back key", 2, &Mode2OverLayer::keyBackClicked, "MainMenu", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store().setBoolForKey(keys::kRetry, false);
    // Mode 1 has no score game to build, so a moves game is placed under the result screen
    // instead.
    resultOverGame(c.mode == 1 ? 3 : c.mode);
    // This has to follow resultOverGame(), which stores its own mode. For the level case the key
    // goes from 3 back to 1, and the retry is then expected to lead to the map and not to the
    // lobby.
    store().setIntegerForKey(keys::kMode, c.mode);
    (runningLayer<Mode2OverLayer>()->*c.press)();
    // The flag is read before the next frame because the lobby clears it when it comes up.
    EXPECT_EQ(store().getBoolForKey(keys::kRetry), c.retry);
    frame();
    EXPECT_EQ(runningScreen(), c.next);
    // Replacing just the top scene would leave the game underneath and a depth of 2.
    EXPECT_EQ(director().sceneStackDepth(), 1u) << "the finished game is gone";
    director().reset();
  }
}

TEST_F(ScoreScreensTest, TenGamesInARowLeaveAsManyLiveNodesAsOne) {
  store().setIntegerForKey(keys::kMode, 3);
  show(TopTenLayer::scene());
  // Each sample is taken at the same point, with the lobby back on screen. The first one comes
  // after a complete game, so nodes that are created once and then kept are already part of the
  // baseline.
  std::vector<size_t> live;
  for (int game = 0; game < 10; ++game) {
    runningLayer<TopTenLayer>()->playPressed();
    frame();
    auto* layer = runningLayer<GameMode3>();
    ASSERT_NE(layer, nullptr);
    layer->gameOver();
    // The waits add up to 2.7 s: 1.0 s for the end board, 1.6 s until the result screen is pushed,
    // and 0.1 s to spare.
    step(0.5f + 0.5f + 1.6f + 0.1f);
    auto* result = runningLayer<Mode2OverLayer>();
    ASSERT_NE(result, nullptr) << "game " << game;
    result->retryPressed();
    step(0.5f);
    ASSERT_NE(runningLayer<TopTenLayer>(), nullptr);
    EXPECT_EQ(director().sceneStackDepth(), 1u);
    live.push_back(engine::Node::liveCount());
  }
  // Nine games lie between the two samples, so a single node left behind by each game would show
  // as a difference of nine.
  EXPECT_EQ(live.back(), live.front()) << "every game leaves nothing behind";
}

// ---------------------------------------------------------------- the lobby

TEST_F(ScoreScreensTest, PlayChargesTheChosenBoostersAndSendsOneEvent) {
  struct Case {
    const char* name;
    int mode;
    std::vector<int> boosters;
    int coins;
    int coinsAfter;
    std::vector<std::string> events;
    const char* next;
  };
  // The expected coins follow from prices of 1 for the square, 2 for magic and 2 for the cross:
  // all three cost 5, so 10 coins leave 5, while 4 coins are too few and nothing is charged. One
  // event is sent however many boosters are chosen. It is named after the lowest-numbered one,
  // with "Dash" for the timed mode and "Puzzle" for the moves mode.
  const Case cases[] = {
      {"all three with 10 coins", 2, {1, 2, 3}, 10, 5, {"Square_Dash"}, "GameMode2"},
      {"all three with 4 coins", 2, {1, 2, 3}, 4, 4, {}, "TopTenLayer"},
      {"none", 2, {}, 0, 0, {}, "GameMode2"},
      {"magic and cross, timed", 2, {2, 3}, 10, 6, {"Magic_Dash"}, "GameMode2"},
      {"magic and cross, moves", 3, {2, 3}, 10, 6, {"Magic_Puzzle"}, "GameMode3"},
      {"cross, moves", 3, {3}, 2, 0, {"Cross_Puzzle"}, "GameMode3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store().setIntegerForKey(keys::kMode, c.mode);
    store().setIntegerForKey(keys::kCoin, c.coins);
    // A refused purchase leaves the player in the lobby with the boosters still chosen, so without
    // this the choices of one case could be charged in the next.
    kit::clearBoosterChoices();
    for (int booster : c.boosters) store().setBoolForKey(keys::props(booster), true);
    show(TopTenLayer::scene());
    // Discards the calls made while the lobby opened, so only those caused by the play button are
    // compared.
    outsideCalls();
    runningLayer<TopTenLayer>()->playPressed();
    std::vector<std::string> events;
    for (const std::string& call : outsideCalls()) {
      // With position 0, rfind can match only at the start of the string, so this keeps the calls
      // that do not begin with "host:".
      if (call.rfind("host:", 0) != 0) events.push_back(call);
    }
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(store().getIntegerForKey(keys::kCoin), c.coinsAfter);
    // Unchanged coins mark the refused purchase, as with 4 coins for a price of 5. The case
    // without boosters also leaves the coins unchanged, but it has 0 of them and is kept out by
    // the second condition.
    if (c.coinsAfter == c.coins && c.coins > 0) {
      EXPECT_NE(runningLayer<TopTenLayer>()->getChildByTag(kit::kCoinTipTag), nullptr) << "the player is told why";
    }
    frame();
    EXPECT_EQ(runningScreen(), c.next);
    director().reset();
  }
}

TEST_F(ScoreScreensTest, BackDropsTheChosenBoostersAndLeadsToTheMenu) {
  store().setIntegerForKey(keys::kMode, 2);
  show(TopTenLayer::scene());
  auto* lobby = runningLayer<TopTenLayer>();
  engine::Node* squareSlot = lobby->getChildByTag(TopTenLayer::kFirstSlotTag);
  ASSERT_NE(squareSlot, nullptr);
  squareSlot->stopAllActions();  // hold the pulse, so the tap lands where the slot is drawn
  // Stopping the pulse leaves the slot at whatever scale it had reached, so the scale is put back
  // by hand.
  squareSlot->setScale(1);
  tapOn(squareSlot->getChildren().front());
  // This must hold before going back: had the tap missed, the key would be false already and the
  // last check would prove nothing.
  ASSERT_TRUE(store().getBoolForKey("props1")) << "the tap chose the square";
  director().dispatchBackKey();
  frame();
  EXPECT_EQ(runningScreen(), "MainMenu");
  for (int booster = 1; booster <= 3; ++booster) EXPECT_FALSE(store().getBoolForKey(keys::props(booster)));
}

TEST_F(ScoreScreensTest, TheCountdownCountsEachUnitWithoutBorrowing) {
  struct Case {
    const char* name;
    std::map<std::string, int> host;
    std::vector<std::string> shown;
  };
  // Each unit is subtracted on its own: 7 minus the day, 24 minus the hour, 60 minus the minute
  // and 60 minus the second. Day 0 at 10:30:15 therefore gives 7, 14, 30 and 45. Without the time
  // calls each unit counts as 0, which gives the full 7, 24, 60 and 60.
  const Case cases[] = {
      {"10:30:15 on day 0",
       {{"getCurrentWeek", 0}, {"getCurrentHour", 10}, {"getCurrentMinute", 30}, {"getCurrentSecond", 15}},
       {"7", "14", "30", "45"}},
      {"23:59:59 on day 6",
       {{"getCurrentWeek", 6}, {"getCurrentHour", 23}, {"getCurrentMinute", 59}, {"getCurrentSecond", 59}},
       {"1", "1", "01", "01"}},  // minutes and seconds read as a clock's, two digits each
      {"a host without the time calls", {}, {"7", "24", "60", "60"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The answers must be in place before the lobby is built, since the first comparison is made
    // without letting any time pass.
    hostAnswers(c.host);
    store().setIntegerForKey(keys::kMode, 2);
    show(TopTenLayer::scene());
    EXPECT_EQ(countdown(), c.shown);
    // Longer than one refresh interval, so the labels have been rewritten at least once; the
    // host's answers stay fixed, so the text must too.
    step(0.2f);
    EXPECT_EQ(countdown(), c.shown) << "refreshed every 0.1 second";
    director().reset();
  }
}

TEST_F(ScoreScreensTest, TheLobbysPulsesAreDecorationAndItsFiguresAreNot) {
  store().setIntegerForKey(keys::kMode, 2);
  show(TopTenLayer::scene());
  auto* lobby = runningLayer<TopTenLayer>();
  for (int slot = 0; slot < 3; ++slot) {
    engine::Node* pulsing = lobby->getChildByTag(TopTenLayer::kFirstSlotTag + slot);
    ASSERT_NE(pulsing, nullptr);
    EXPECT_TRUE(drawnAsDecoration(pulsing)) << "slot " << slot;
  }
  engine::Node* play = lobby->getChildByTag(TopTenLayer::kPlayTag);
  ASSERT_NE(play, nullptr);
  // The pulse is on the play button's first child, not on the tagged node itself.
  EXPECT_TRUE(drawnAsDecoration(play->getChildren().front()));
  engine::Node* board = lobby->getChildByTag(TopTenLayer::kBoardFrameTag)->getChildByTag(TopTenLayer::kLeaderboardTag);
  for (int tag : {TopTenLayer::kDaysTag, TopTenLayer::kHoursTag, TopTenLayer::kMinutesTag, TopTenLayer::kSecondsTag})
    EXPECT_FALSE(drawnAsDecoration(board->getChildByTag(tag))) << "countdown " << tag;
  EXPECT_FALSE(drawnAsDecoration(lobby->getChildByTag(TopTenLayer::kCoinLabelTag)));
  EXPECT_FALSE(drawnAsDecoration(lobby->getChildByTag(TopTenLayer::kTableLayerTag)));
}

TEST_F(ScoreScreensTest, TheLobbyShowsTheCoinsOnEveryEntryAndClearsRetry) {
  store().setIntegerForKey(keys::kMode, 3);
  store().setBoolForKey(keys::kRetry, true);
  show(TopTenLayer::scene());
  auto* lobby = runningLayer<TopTenLayer>();
  EXPECT_FALSE(store().getBoolForKey(keys::kRetry));
  // This test has stored no coins so far, so 10 is the balance it starts with.
  EXPECT_EQ(texts(lobby->getChildByTag(TopTenLayer::kCoinLabelTag)), std::vector<std::string>{"10"});
  store().setIntegerForKey(keys::kCoin, 37);
  // An empty scene covers the lobby and is then popped. The lobby stays on the stack meanwhile, so
  // `lobby` remains valid, and the new figure must come from entering again, not from a rebuild.
  director().pushScene(engine::Scene::create());
  frame();
  director().popScene();
  frame();
  EXPECT_EQ(texts(lobby->getChildByTag(TopTenLayer::kCoinLabelTag)), std::vector<std::string>{"37"});
}

TEST_F(ScoreScreensTest, TheLobbyShowsTheModesTableAndThePlayersRow) {
  struct Case {
    int mode;
    const char* bestKey;
    bool movesTable;
  };
  for (const Case& c : {Case{2, keys::kMode2Best, false}, Case{3, keys::kMode3Best, true}}) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    hostAnswers({{"getWeekDay", 3}});
    store().setIntegerForKey(keys::kMode, c.mode);
    // A best this high is expected to beat the whole roster, hence rank 1 below.
    store().setIntegerForKey(c.bestKey, 999999);
    show(TopTenLayer::scene());
    step(0.15f);
    auto* lobby = runningLayer<TopTenLayer>();
    engine::Node* table = lobby->getChildByTag(TopTenLayer::kTableLayerTag);
    EXPECT_EQ(dynamic_cast<TopScrollLayer1*>(table) != nullptr, c.movesTable);
    engine::Node* myRow = lobby->getChildByTag(TopTenLayer::kBoardFrameTag)
                              ->getChildByTag(TopTenLayer::kLeaderboardTag)
                              ->getChildByTag(TopTenLayer::kMyRowTag);
    EXPECT_EQ(texts(myRow->getChildByTag(TopTenLayer::kMyBestTag)), std::vector<std::string>{"999999"});
    EXPECT_EQ(texts(myRow->getChildByTag(TopTenLayer::kMyRankTag)), std::vector<std::string>{"1"});
    director().reset();
  }
}

TEST_F(ScoreScreensTest, EveryScoreScreenBuildsWithoutMissingContentInBothLanguages) {
  hostAnswers({{"getWeekDay", 2}});
  for (auto language : {engine::LanguageType::English, engine::LanguageType::Chinese}) {
    engine::Device::setLanguage(language);
    for (int mode : {2, 3}) {
      store().setIntegerForKey(keys::kMode, mode);
      store().setBoolForKey(keys::kNewBest2, true);
      // Chosen again in every round, because gameOver() at the end of the previous round clears
      // the booster choices.
      for (int booster = 1; booster <= 3; ++booster) store().setBoolForKey(keys::props(booster), true);
      show(ScreenFlow::build(Screen::kLobby));
      step(0.2f);
      resultOverGame(mode);  // the game, and the result screen with the new-best badge over it
      director().reset();
      // The end board of each game, and the run-off under it.
      show(ScreenFlow::build(mode == 2 ? Screen::kTimedGame : Screen::kMovesGame));
      // ScoreModeGame is a type both games can be reached through, so one call serves either mode.
      runningLayer<ScoreModeGame>()->gameOver();
      // Long enough for the end board to go after about 1.0 s, and short of the result screen,
      // which follows some 1.6 s later.
      step(1.2f);
      director().reset();
    }
  }
  // The null host lacks every method; anything else is missing content.
  std::vector<std::string> missing;
  // Problems are gathered over all four pairs of language and mode and judged once here.
  for (const std::string& line : problems_) {
    if (line.rfind("jni:", 0) != 0) missing.push_back(line);
  }
  // The streamed message is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(missing.empty()) << missing.size() << " problems, the first: " << missing.front();
}

}  // namespace
