// The tutorial's four board demonstrations, traced every 0.1 s over one round
// and checked against their timelines as the game's rules tell them: where
// each tagged piece stands, whether it shows, and what it shows.

#include "DemoPlayer.h"
#include "HelpLayer.h"
#include "engine/scene/Sprite.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::Vec2;

constexpr float kSample = 0.1f;
constexpr int kFramesPerSample = 6;
/// Samples this close to a jump, a hide or the start of a new piece are not judged: the frame decides.
constexpr float kInstant = 0.05f;
/// While a piece moves, a call-started move may lag one frame behind.
constexpr float kMovingTolerance = 5.0f;
constexpr float kRestingTolerance = 0.5f;

/// A move by `by` points from `from` to `to` seconds, or a jump to a cell at `from`.
struct Motion {
  float from, to;
  Vec2 by;
  std::optional<DemoCell> jumpTo;
};

/// What the rules say one tagged piece does in a round.
struct Track {
  int tag;
  DemoCell start;
  std::vector<Motion> motions;
  float hiddenFrom = 1e9f;            ///< run off, vanished or hidden from then on
  float presentFrom = 0;              ///< a dropped pig exists from then on
  const char* frameBefore = nullptr;  ///< the frame it shows until `frameChangesAt`
  const char* frameAfter = nullptr;
  float frameChangesAt = 1e9f;
};

Motion move(float at, float dx, float dy, float seconds = 0.5f) { return {at, at + seconds, {dx, dy}, std::nullopt}; }
Motion jump(float at, DemoCell cell) { return {at, at, {}, cell}; }

/// A node of an effect that a call of the round puts in the area: a burst
/// ("effect.png"), a running pig ("pig_run_%d_1.png") or a particle effect,
/// where the piece `tag` stands at that moment.
struct Effect {
  float at;
  int tag;
  std::string shows;
};

std::vector<Effect> runOff(float at, std::vector<int> tags, int colour) {
  std::vector<Effect> effects;
  for (int tag : tags) {
    effects.push_back({at, tag, "effect.png"});
    effects.push_back({at, tag, "pig_run_" + std::to_string(colour) + "_1.png"});
  }
  return effects;
}

std::vector<Effect> operator+(std::vector<Effect> a, const std::vector<Effect>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Demo {
  const char* name;
  int page;  ///< index of the page, reached by pressing next that often
  float round;
  std::vector<Track> tracks;
  std::vector<Effect> effects;
};

const std::vector<Demo>& demos() {
  static const std::vector<Demo> all{
      {"page 1: into the gap, a row of three reds",
       0,
       3.0f,
       {{703, {2, 0}, {move(1, 0, 48), jump(1.5f, {3, 0}), move(1.5f, -48, 0)}, 2.0f},
        {702, {2, 0}, {move(1, 0, 48)}},
        {704, {2, 1}, {move(1, 0, -48), move(1.5f, 48, 0)}},
        {1000, {3, 0}, {move(1.5f, -48, 0)}, 2.0f},
        {705, {0, 0}, {}, 2.0f},
        {706, {1, 0}, {}, 2.0f}},
       runOff(2.0f, {1000, 705, 706}, 1)},
      {"page 2: two lines pushed, two runs at once",
       1,
       3.0f,
       {{502, {3, 1}, {move(1, 0, 46)}},
        {504, {3, 2}, {move(1, 0, 46)}},
        {500, {3, 1}, {move(1, 0, 46), jump(1.5f, {0, 1}), move(1.5f, 48, 0)}, 2.0f},
        {704, {3, 3}, {jump(1.3f, {3, 1}), jump(1.6f, {0, 1})}},
        {503, {0, 1}, {move(1.5f, 48, 0)}, 2.0f},
        {505, {1, 1}, {move(1.5f, 48, 0)}, 2.0f},
        {506, {2, 1}, {move(1.5f, 48, 0)}},
        {601, {1, 0}, {}, 2.0f},
        {602, {1, 2}, {}, 2.0f},
        {603, {1, 3}, {}, 2.0f},
        {604, {2, 0}, {}, 2.0f},
        {605, {2, 2}, {}, 2.0f}},
       runOff(2.0f, {601, 503, 602, 603}, 1) + runOff(2.0f, {604, 505, 605}, 3)},
      {"page 3: stones, rope and chain beside a run",
       2,
       2.5f,
       {{703, {3, 0}, {move(1, -48, 0)}, 1.5f},
        {702, {3, 0}, {move(1, -48, 0)}, 1.5f},
        {704, {2, 0}, {move(1, 48, 0)}},
        {800, {2, 1}, {}, 1.5f, 0, "stone1.png"},
        {801, {0, 1}, {}, 1e9f, 0, "stone2.png", "stone1.png", 1.5f},
        {803, {0, 0}, {}, 1.5f, 0, "rope.png"},
        {804, {1, 0}, {}, 1e9f, 0, "chain.png", "rope.png", 1.5f},
        {705, {0, 0}, {}},
        {706, {1, 0}, {}}},
       runOff(1.5f, {702}, 1) + std::vector<Effect>{{1.5f, 800, "ParticleSystem"},
                                                    {1.5f, 801, "ParticleSystem"},
                                                    {1.5f, 705, "ParticleSystem"},
                                                    {1.5f, 706, "ParticleSystem"}}},
      {"page 4: refill from above and the white pig",
       3,
       5.0f,
       {{703, {0, 1}, {move(1, 48, 0)}, 1.5f},
        {1001, {0, 1}, {move(1, 48, 0)}, 2.0f},
        {1002, {1, 1}, {move(1, 48, 0)}, 2.0f},
        {1003, {2, 1}, {move(1, 48, 0)}},
        {1000, {3, 1}, {jump(1.3f, {0, 1})}},
        {1004, {1, 0}, {}, 2.0f},
        {1005, {1, 2}, {}, 2.0f},
        {1006, {1, 3}, {}, 2.0f},
        {1007, {2, 0}, {}, 2.0f},
        {1008, {2, 2}, {}, 2.0f},
        {1100, {2, 3}, {move(2.8f, 0, -138)}, 3.3f, 0, "pig6.png"},
        {1201, {1, 3}, {move(2.8f, 0, -138)}, 1e9f, 2.8f, "pig_animt2_1.png"},
        {1202, {1, 4}, {move(2.8f, 0, -138)}, 1e9f, 2.8f, "pig_animt5_1.png"},
        {1203, {1, 5}, {move(2.8f, 0, -138)}, 1e9f, 2.8f, "pig_animt2_1.png"},
        {1204, {1, 6}, {move(2.8f, 0, -138)}, 1e9f, 2.8f, "pig_animt5_1.png"},
        {1205, {2, 4}, {move(2.8f, 0, -138)}, 1e9f, 2.8f, "pig_animt4_1.png"},
        {1206, {2, 5}, {move(2.8f, 0, -138)}, 1e9f, 2.8f, "pig_animt4_1.png"},
        {1207, {2, 6}, {move(2.8f, 0, -138)}, 1e9f, 2.8f, "pig_animt2_1.png"},
        {705, {0, 0}, {}},
        {702, {3, 0}, {}}},
       runOff(2.0f, {1004, 1001, 1005, 1006}, 1) + runOff(2.0f, {1007, 1002, 1008}, 3) + runOff(3.3f, {1100}, 6)},
  };
  return all;
}

Vec2 centre(DemoCell cell) { return {55.0f + 48.0f * cell.col, 30.0f + 46.0f * cell.row}; }

/// Where the rules put the piece at `t`, and whether it is moving then.
Vec2 expectedAt(const Track& track, float t, bool& moving, bool& nearInstant) {
  Vec2 at = centre(track.start);
  moving = false;
  nearInstant = std::fabs(t - track.presentFrom) < kInstant && track.presentFrom > 0;
  for (const Motion& m : track.motions) {
    if (m.jumpTo) {
      if (std::fabs(t - m.from) < kInstant) nearInstant = true;
      if (t >= m.from) at = centre(*m.jumpTo);
      continue;
    }
    if (t >= m.to) {
      at = at + m.by;
    } else if (t > m.from) {
      at = at + m.by * ((t - m.from) / (m.to - m.from));
      moving = true;
    }
    if (std::fabs(t - m.from) < kInstant || std::fabs(t - m.to) < kInstant) moving = true;
  }
  return at;
}

struct Seen {
  Vec2 at;
  bool shown;
  std::string frame;
};

class HelpDemoTest : public testing_support::GameTest {
 protected:
  void TearDown() override {
    director().reset();
    GameTest::TearDown();
  }

  /// Every tagged piece of the demonstration area now.
  std::map<int, Seen> look(HelpLayer* help) {
    std::map<int, Seen> seen;
    engine::Node* area = help->getChildByTag(HelpLayer::kAreaTag);
    auto note = [&seen](engine::Node* node) {
      if (node->getTag() == engine::Node::kInvalidTag || node->getTag() == DemoPlayer::kBatchTag) return;
      auto* sprite = dynamic_cast<engine::Sprite*>(node);
      seen[node->getTag()] = {node->getPosition(), node->isVisible() && node->getOpacity() > 0,
                              sprite ? sprite->getDisplayName() : ""};
    };
    for (engine::Node* child : area->getChildren()) note(child);
    if (engine::Node* batch = area->getChildByTag(DemoPlayer::kBatchTag)) {
      for (engine::Node* child : batch->getChildren()) note(child);
    }
    return seen;
  }

  /// Effect nodes of the area that show `shows` (a frame, or the class of a particle effect) at `where`.
  static int effectsAt(HelpLayer* help, const std::string& shows, Vec2 where) {
    int n = 0;
    for (engine::Node* child : help->getChildByTag(HelpLayer::kAreaTag)->getChildren()) {
      auto* sprite = dynamic_cast<engine::Sprite*>(child);
      std::string name = sprite ? sprite->getDisplayName() : child->className();
      n += name == shows && std::fabs(child->getPositionX() - where.x) < 0.01f &&
           std::fabs(child->getPositionY() - where.y) < 0.01f;
    }
    return n;
  }

  testing_support::EnglishDevice english_;
};

TEST_F(HelpDemoTest, EachDemonstrationFollowsItsTimelineOverARound) {
  for (const Demo& demo : demos()) {
    SCOPED_TRACE(demo.name);
    director().reset();
    HelpLayer* help = HelpLayer::create();
    ASSERT_NE(help, nullptr);
    runLayer(help);
    for (int press = 0; press < demo.page; ++press) help->nextPressed();
    std::ostringstream trace;
    int samples = static_cast<int>(std::lround(demo.round / kSample));
    for (int k = 0; k < samples; ++k) {
      if (k > 0) {
        for (int f = 0; f < kFramesPerSample; ++f) frame();
      }
      float t = static_cast<float>(k) * kSample;
      std::map<int, Seen> seen = look(help);
      trace << "t=" << t << ":";
      for (auto& [tag, s] : seen) trace << " " << tag << "@" << s.at.x << "," << s.at.y << (s.shown ? "" : "(hidden)");
      trace << "\n";
      for (const Effect& effect : demo.effects) {
        if (std::fabs(t - (effect.at + kSample)) > kInstant) continue;
        SCOPED_TRACE(effect.shows + " of piece " + std::to_string(effect.tag));
        const Track* track = nullptr;
        for (const Track& each : demo.tracks) {
          if (each.tag == effect.tag) track = &each;
        }
        ASSERT_NE(track, nullptr);
        bool moving = false, nearInstant = false;
        Vec2 where = expectedAt(*track, effect.at, moving, nearInstant);
        EXPECT_EQ(effectsAt(help, effect.shows, where), 1) << "at " << where.x << "," << where.y;
      }
      for (const Track& track : demo.tracks) {
        SCOPED_TRACE("piece " + std::to_string(track.tag) + " at t=" + std::to_string(t));
        auto it = seen.find(track.tag);
        if (t < track.presentFrom - kInstant) {
          EXPECT_EQ(it, seen.end()) << "not yet dropped in";
          continue;
        }
        bool moving = false, nearInstant = false;
        Vec2 expected = expectedAt(track, t, moving, nearInstant);
        if (nearInstant) continue;
        ASSERT_NE(it, seen.end()) << "missing\n" << trace.str();
        const Seen& s = it->second;
        float tolerance = moving ? kMovingTolerance : kRestingTolerance;
        EXPECT_NEAR(s.at.x, expected.x, tolerance) << trace.str();
        EXPECT_NEAR(s.at.y, expected.y, tolerance) << trace.str();
        if (t < track.hiddenFrom - kInstant) {
          EXPECT_TRUE(s.shown) << trace.str();
        }
        if (t > track.hiddenFrom + kInstant) {
          EXPECT_FALSE(s.shown) << trace.str();
        }
        if (track.frameBefore && t < track.frameChangesAt - kInstant) {
          EXPECT_EQ(s.frame, track.frameBefore);
        }
        if (track.frameAfter && t > track.frameChangesAt + kInstant) {
          EXPECT_EQ(s.frame, track.frameAfter);
        }
      }
    }
    // The next round starts from the starting board again.
    for (int f = 0; f < kFramesPerSample + 1; ++f) frame();
    std::map<int, Seen> again = look(help);
    for (const Track& track : demo.tracks) {
      SCOPED_TRACE("piece " + std::to_string(track.tag) + " in the next round");
      if (track.presentFrom > 0) {
        EXPECT_EQ(again.count(track.tag), 0u) << "a dropped pig stays";
        continue;
      }
      ASSERT_EQ(again.count(track.tag), 1u);
      EXPECT_TRUE(again[track.tag].shown);
      if (track.frameBefore) {
        EXPECT_EQ(again[track.tag].frame, track.frameBefore);
      }
    }
    EXPECT_TRUE(problems_.empty()) << problems_.front();
  }
}

}  // namespace
