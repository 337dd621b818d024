// The starting board: every shipped level, from any seed, deals a board on
// which some swipe is accepted; a level whose own cells box the alpha piece in
// is built the same for a seed and logged.

#include "BoardBuilder.h"
#include "LevelFile.h"
#include "PigContainer.h"
#include "board_fixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/data/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"
#include "game_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using testing_support::GameTest;
using testing_support::Picture;

constexpr int kLastLevel = 120;
constexpr uint32_t kSeeds = 1000;

/// Builds starting boards the way a level does, without a scene: a bare
/// layer and batch node stand in for the game layer's.
class StartingBoards {
 public:
  StartingBoards() {
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("AnimtNode1.plist");
    layer_ = engine::RefPtr<engine::Node>(engine::Node::create());
    batch_ = engine::RefPtr<engine::Node>(engine::Node::create());
  }
  ~StartingBoards() { clear(); }

  /// The board of `level` dealt from `seed`.
  const PigContainer& build(const Value& level, uint32_t seed) {
    clear();
    engine::Random::shared().seed(seed);
    BoardBuilder(board_, *layer_, *batch_, nullptr).buildLevel(level, "level.plist");
    return board_;
  }

  static bool hasAcceptedSwipe(const PigContainer& board) {
    return !PigContainer::acceptedSwipes([&board](int x, int y) { return board.tagAt(x, y); }).empty();
  }

 private:
  void clear() {
    board_.removeAllObjects();
    layer_->removeAllChildrenWithCleanup(true);
    batch_->removeAllChildrenWithCleanup(true);
    engine::AutoreleasePool::current().drain();
  }

  PigContainer board_;
  engine::RefPtr<engine::Node> layer_;
  engine::RefPtr<engine::Node> batch_;
};

ValueMap cell(int x, int y) { return ValueMap{{"x", x}, {"y", y}}; }

class BoardBuilderTest : public GameTest {};

TEST_F(BoardBuilderTest, EveryShippedLevelStartsWithAnAcceptedSwipeFromEverySeed) {
  StartingBoards boards;
  int shipped = 0;
  for (int level = 1; level <= kLastLevel; ++level) {
    if (engine::FileUtils::shared().fullPathForFilename(LevelFile::nameFor(level)).empty()) continue;
    ++shipped;
    Value file = LevelFile::load(level);
    int boxedIn = 0;
    uint32_t firstBoxedIn = 0;
    for (uint32_t seed = 0; seed < kSeeds; ++seed) {
      if (StartingBoards::hasAcceptedSwipe(boards.build(file, seed))) continue;
      if (boxedIn++ == 0) firstBoxedIn = seed;
    }
    EXPECT_EQ(boxedIn, 0) << "level " << level << " starts boxed in from " << boxedIn << " of " << kSeeds
                          << " seeds, the first " << firstBoxedIn;
  }
  EXPECT_EQ(shipped, kLastLevel);
  for (const std::string& line : problems_) EXPECT_EQ(line.find("boxes the alpha piece in"), std::string::npos) << line;
}

TEST_F(BoardBuilderTest, RandomFencesThatBoxTheAlphaPieceInAreDrawnAgainTheSameWayForASeed) {
  // Alpha in the corner and 30 random fences in rows 0..6: many draws box it in.
  ValueMap level{{"alpha", cell(0, 0)}, {"fence", ValueVector(30, Value(cell(-1, 0)))}};
  StartingBoards boards;
  for (uint32_t seed = 0; seed < 50; ++seed) {
    SCOPED_TRACE(seed);
    Picture first = testing_support::pictureOf(boards.build(Value(level), seed));
    EXPECT_TRUE(StartingBoards::hasAcceptedSwipe(boards.build(Value(level), seed)));
    EXPECT_EQ(testing_support::pictureOf(boards.build(Value(level), seed)), first) << "one seed, one board";
  }
  EXPECT_TRUE(problems_.empty()) << problems_.front();
}

TEST_F(BoardBuilderTest, ALevelWhoseOwnFencesBoxTheAlphaPieceInIsLoggedAndBuilt) {
  ValueMap level{{"alpha", cell(5, 0)}, {"fence", ValueVector{Value(cell(4, 0)), Value(cell(5, 1))}}};
  StartingBoards boards;
  const PigContainer& board = boards.build(Value(level), 7);
  EXPECT_FALSE(StartingBoards::hasAcceptedSwipe(board));
  EXPECT_EQ(board.tagAt(5, 0), PigContainer::kAlphaTag);
  ASSERT_EQ(problems_.size(), 1u);
  EXPECT_NE(problems_[0].find("boxes the alpha piece in"), std::string::npos) << problems_[0];
}

}  // namespace
