/*
 * Runs particle systems on a live layer and judges them by the squares that reach a recording
 * renderer. Time moves only through step() and frame(), and the random generator is seeded before
 * each test, so runs repeat. Systems come either from a settings file, for emission and lifetime,
 * or from a hand-built single particle whose path can be worked out on paper. The recorder keeps
 * one frame at a time, so squares have to be read before the next one is drawn.
 */
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/services/Renderer.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::ParticleConfig;
using engine::ParticlePositionType;
using engine::ParticleSystem;
using engine::Vec2;

const std::string kBurstFile = std::string(SNOUTDASH_TEST_DATA) + "/particles/burst.plist";
const std::string kSparkPicture = std::string(SNOUTDASH_TEST_DATA) + "/particles/spark.png";

/// Notes every particle square as drawn on the screen.
class ParticleRecorder : public engine::NullRenderer {
 public:
  struct Square {
    Vec2 centre;  // design points on the screen
    float size;
    engine::Color4B tint;
    std::string texture;
  };
  // Drops the previous frame, so the number of squares equals the number of particles drawn in the
  // latest one.
  void beginFrame(const engine::Size&) override { squares.clear(); }
  void drawTexture(const engine::TextureRegion& region, const engine::Rect& quad, const engine::AffineTransform& world,
                   const engine::Color4B& tint) override {
    // The centre goes through the world transform, but the size is the quad's own width, without
    // any scaling from parent nodes.
    squares.push_back({world.apply({quad.midX(), quad.midY()}), quad.size.width, tint, region.texture});
  }
  std::vector<Square> squares;
};

/// One particle at a time that lives long: `speed` points per second at `angle` degrees.
ParticleConfig singleParticle(float angle, float speed, Vec2 gravity) {
  ParticleConfig config;
  config.loaded = true;
  config.duration = ParticleSystem::kDurationInfinity;
  // The cap of one combined with a rate of 1000 a second fills the single slot almost at once, and
  // keeps it filled without adding a second particle.
  config.maxParticles = 1;
  config.emissionRate = 1000;
  config.particleLifespan = 10;
  config.angle = angle;
  config.speed = speed;
  config.gravity = gravity;
  config.startParticleSize = 10;
  config.finishParticleSize = 110;  // grows 10 points a second
  config.startColor = {1, 0, 0, 1};
  config.finishColor = {0, 0, 1, 0};
  config.textureFileName = kSparkPicture;
  return config;
}

class ParticleTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Particle settings may vary at random; a fixed seed gives every run the same values.
    engine::Random::shared().seed(1);
    director().setRenderer(&renderer_);
    layer_ = engine::Layer::create();
    runLayer(layer_);
  }
  void TearDown() override {
    // The director holds a plain pointer to renderer_, so it is detached before the rest of the
    // tear-down and before the member is destroyed.
    director().setRenderer(nullptr);
    EngineTest::TearDown();
  }

  ParticleRecorder renderer_;
  engine::Layer* layer_ = nullptr;
};

TEST_F(ParticleTest, FileSystemEmitsByItsSettingsAndDrawsTintedSquares) {
  ParticleSystem* system = ParticleSystem::create(kBurstFile);
  ASSERT_NE(system, nullptr);
  system->setPosition(100, 200);
  layer_->addChild(system);
  EXPECT_TRUE(system->isActive());
  EXPECT_EQ(system->getTotalParticles(), 30u);

  step(0.05f);  // 100 a second
  // 0.05 s at 100 a second is 5 particles; one either way allows for how emission falls across
  // frames.
  EXPECT_GE(system->getParticleCount(), 4u);
  EXPECT_LE(system->getParticleCount(), 6u);
  ASSERT_EQ(renderer_.squares.size(), system->getParticleCount());
  for (const auto& square : renderer_.squares) {
    EXPECT_NE(square.texture.find("particles/spark.png"), std::string::npos);
    EXPECT_EQ(square.tint.r, 255);
    // Green runs from 0.8 x 255 = 204 down to 0.2 x 255 = 51, so a living particle is still above
    // 51.
    EXPECT_GT(square.tint.g, 51);  // on its way from 0.8 to 0.2 green
    EXPECT_GT(square.tint.a, 0);
    EXPECT_LT(square.centre.distance({100, 200}), 10.0f);  // within 0.05 s at up to 100 points a second
  }
  EXPECT_TRUE(problems_.empty());
}

TEST_F(ParticleTest, ParticleFollowsAngleSpeedGravitySizeAndColour) {
  ParticleSystem* system = ParticleSystem::createWithConfig(singleParticle(90, 100, {0, -200}));
  system->setPosition(100, 100);
  layer_->addChild(system);

  step(0.5f);
  ASSERT_EQ(renderer_.squares.size(), 1u);
  const auto& square = renderer_.squares[0];
  // Straight up at 100 points a second, pulled down at 200: about 25 points up after half a second.
  EXPECT_NEAR(square.centre.x, 100, 0.01);
  // Rise 100 x 0.5 = 50, minus fall 200 x 0.5 x 0.5 / 2 = 25, leaves 25 above the start at 100.
  // The leeway of 1.5 covers motion that is summed frame by frame.
  EXPECT_NEAR(square.centre.y, 125, 1.5);
  // Starting at 10 and growing 10 a second, it measures 15 after half a second.
  EXPECT_NEAR(square.size, 15, 0.1);
  // A twentieth of the way from red to transparent blue.
  EXPECT_NEAR(square.tint.r, 242, 1);
  // Half a second of a 10 second life is 0.05: blue is 0.05 x 255, about 13, while red and alpha
  // are 0.95 x 255, about 242.
  EXPECT_NEAR(square.tint.b, 13, 1);
  EXPECT_NEAR(square.tint.a, 242, 1);

  // It stops with the director.
  Vec2 before = square.centre;
  director().pause();
  step(0.5f);
  // Frames are still drawn during the pause, which clears and refills the list. The old `square`
  // reference can't be relied on, so the position was copied and the square is looked up again.
  EXPECT_EQ(renderer_.squares.at(0).centre, before);
  director().resume();

  // Without an end it keeps going, one particle at a time.
  step(2.0f);
  EXPECT_TRUE(system->isActive());
  // Only 2.5 s of the particle's 10 have been simulated, so this is still the first one, and the
  // high emission rate has not pushed past the cap.
  EXPECT_EQ(system->getParticleCount(), 1u);
}

TEST_F(ParticleTest, FinishesAndRemovesItselfOnceTheLastParticleIsGone) {
  for (bool autoRemove : {true, false}) {
    SCOPED_TRACE(autoRemove ? "removes itself" : "stays");
    // The reference keeps the system alive after it leaves the layer; otherwise the checks below
    // could read a destroyed object.
    engine::RefPtr<ParticleSystem> system = ParticleSystem::create(kBurstFile);
    system->setAutoRemoveOnFinish(autoRemove);
    layer_->addChild(system.get());

    step(0.15f);  // past its 0.1 s of emission, before its particles' 0.15..0.25 s of life
    EXPECT_FALSE(system->isActive());
    EXPECT_GT(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getParent(), layer_);

    // 0.65 s in total, well beyond the latest possible death at 0.1 + 0.25 = 0.35 s.
    step(0.5f);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getParent(), autoRemove ? nullptr : layer_);

    if (!autoRemove) {
      // A finished system that stayed on the layer can be started again, and a single frame is
      // enough for new particles. stopSystem() then ends emission at once.
      system->resetSystem();
      frame();
      EXPECT_TRUE(system->isActive());
      EXPECT_GT(system->getParticleCount(), 0u);
      system->stopSystem();
      EXPECT_FALSE(system->isActive());
      system->removeFromParent();
    }
  }
}

TEST_F(ParticleTest, MissingFileEmitsNothingAndFinishesAtOnce) {
  ParticleSystem* system = ParticleSystem::create("no_such_effect.plist");
  ASSERT_NE(system, nullptr);
  EXPECT_FALSE(system->isActive());
  ASSERT_EQ(problems_.size(), 1u);
  EXPECT_NE(problems_[0].find("no_such_effect.plist"), std::string::npos);

  system->setAutoRemoveOnFinish(true);
  layer_->addChild(system);
  frame();
  // Asks the layer and not `system`, since nothing here holds a reference that would keep it alive
  // after its removal.
  EXPECT_EQ(layer_->getChildrenCount(), 0u);
  EXPECT_TRUE(renderer_.squares.empty());
  // Still the one report from creation: running and removing the empty system adds no other.
  EXPECT_EQ(problems_.size(), 1u);
}

TEST_F(ParticleTest, PositionTypeDecidesWhomParticlesFollow) {
  struct Case {
    const char* name;
    ParticlePositionType type;
    bool moveParent;  // else the emitter moves
    float expectedShift;
  };
  const Case cases[] = {
      {"free: the emitter moves away", ParticlePositionType::Free, false, 0},
      {"free: the parent moves away", ParticlePositionType::Free, true, 0},
      {"relative: the emitter moves away", ParticlePositionType::Relative, false, 0},
      {"relative: the parent carries it", ParticlePositionType::Relative, true, 50},
      {"grouped: the emitter carries it", ParticlePositionType::Grouped, false, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Node* parent = engine::Node::create();
    parent->setPosition(20, 20);
    layer_->addChild(parent);
    // With no speed and no gravity the particle never moves by itself, so any shift on the screen
    // comes from the node that carries it.
    ParticleSystem* system = ParticleSystem::createWithConfig(singleParticle(0, 0, {}));
    system->setPositionType(c.type);
    system->setPosition(100, 100);
    parent->addChild(system);
    // The particle has to be born before anything moves; the type then decides whether the later
    // move takes it along.
    frame();
    ASSERT_EQ(renderer_.squares.size(), 1u);
    Vec2 before = renderer_.squares[0].centre;

    engine::Node* moved = c.moveParent ? parent : system;
    moved->setPosition(moved->getPosition() + Vec2(50, 0));
    frame();
    ASSERT_EQ(renderer_.squares.size(), 1u);
    // For example, moving the parent by 50 shifts a Relative particle by 50 and leaves a Free one
    // where it was.
    EXPECT_NEAR(renderer_.squares[0].centre.x - before.x, c.expectedShift, 0.01);
    EXPECT_NEAR(renderer_.squares[0].centre.y, before.y, 0.01);
    // Otherwise this case's particle would still be drawn in the next one, which expects exactly
    // one square.
    parent->removeFromParent();
  }
}

}  // namespace
