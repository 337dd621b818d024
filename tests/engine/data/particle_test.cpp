/*
 * Checks how a particle configuration is read from a plist, always through
 * engine::readParticleFile. A fixture gives the full set of fields, small plists written into a
 * temporary folder reach cases the fixture doesn't, and paths that hold no usable dictionary show
 * the failure result. A ProblemLog beside most of the reads shows whether anything was reported,
 * so a test can tell a clean read from one that only looks right.
 */
#include "data_test_support.h"
#include "engine/data/ParticleConfig.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using data_test::fixture;
using data_test::ProblemLog;
using data_test::TempDir;
using engine::Color4F;
using engine::ParticleConfig;
using engine::Vec2;

TEST(ParticleFile, ReadsTheEmitterSettings) {
  ProblemLog log;
  ParticleConfig config = engine::readParticleFile(fixture("sparkle.plist"));
  ASSERT_TRUE(config.loaded);
  EXPECT_FLOAT_EQ(config.duration, -1);
  EXPECT_EQ(config.maxParticles, 60);
  // The rate is derived, maxParticles divided by the lifespan: 60 / 1.5 = 40.
  EXPECT_FLOAT_EQ(config.emissionRate, 40) << "60 particles living 1.5 s each";
  EXPECT_FLOAT_EQ(config.particleLifespanVariance, 0.25f);
  EXPECT_FLOAT_EQ(config.angle, 90);
  EXPECT_FLOAT_EQ(config.speed, 80);
  EXPECT_EQ(config.gravity, Vec2(0, -40));
  EXPECT_EQ(config.sourcePosition, Vec2(160, 240));
  EXPECT_EQ(config.sourcePositionVariance, Vec2(5, 6));
  EXPECT_FLOAT_EQ(config.startParticleSize, 12);
  EXPECT_FLOAT_EQ(config.finishParticleSizeVariance, 1);
  // The outer parentheses keep the preprocessor from splitting the braced list into extra macro
  // arguments at its commas.
  EXPECT_EQ(config.startColor, (Color4F{1, 0.5f, 0.25f, 1}));
  EXPECT_EQ(config.startColorVariance, (Color4F{0.1f, 0, 0, 0}));
  EXPECT_EQ(config.finishColor, (Color4F{1, 1, 1, 0}));
  EXPECT_FLOAT_EQ(config.rotationStartVariance, 30);
  EXPECT_FLOAT_EQ(config.rotationEnd, 180);
  EXPECT_EQ(config.emitterType, engine::EmitterType::Gravity);
  EXPECT_FLOAT_EQ(config.radialAcceleration, -10);
  EXPECT_FLOAT_EQ(config.tangentialAcceleration, 15);
  EXPECT_EQ(config.blendFuncSource, 770);
  EXPECT_EQ(config.blendFuncDestination, 1);
  EXPECT_EQ(config.textureFileName, "spark.png");
  EXPECT_EQ(config.texturePath, fixture("spark.png"));
  EXPECT_FALSE(config.textureImageData.empty());
  EXPECT_TRUE(log.lines.empty());
}

TEST(ParticleFile, TakesAnExplicitRateAndRadiusEmitters) {
  ProblemLog log;
  TempDir dir;
  // The lifespan is zero here, so the rate can't be derived from it; 25 has to come from the key
  // itself.
  std::string path = dir.write("ring.plist", R"(<plist><dict>
      <key>emitterType</key><real>1</real>
      <key>maxParticles</key><real>100.0</real>
      <key>particleLifespan</key><real>0</real>
      <key>emissionRate</key><real>25</real>
      <key>maxRadius</key><real>50</real>
      <key>rotatePerSecond</key><real>-90</real>
    </dict></plist>)");
  ParticleConfig config = engine::readParticleFile(path);
  ASSERT_TRUE(config.loaded);
  EXPECT_EQ(config.emitterType, engine::EmitterType::Radius);
  EXPECT_EQ(config.maxParticles, 100);
  EXPECT_FLOAT_EQ(config.emissionRate, 25);
  EXPECT_FLOAT_EQ(config.maxRadius, 50);
  EXPECT_FLOAT_EQ(config.rotatePerSecond, -90);
  EXPECT_EQ(config.startColor, (Color4F{0, 0, 0, 0})) << "absent keys read as zero";
  EXPECT_TRUE(config.texturePath.empty());
  EXPECT_TRUE(log.lines.empty());

  // Neither a lifespan nor a rate is given. Dividing 9 by a zero lifespan would give infinity, so
  // the reader has to leave the rate at 0.
  std::string noLife =
      dir.write("nolife.plist", "<plist><dict><key>maxParticles</key><integer>9</integer></dict></plist>");
  EXPECT_FLOAT_EQ(engine::readParticleFile(noLife).emissionRate, 0) << "no lifespan: no derived rate";
}

TEST(ParticleFile, UnreadableFilesAreNotLoadedWithOneLine) {
  TempDir dir;
  for (const std::string& path : {dir.file("missing.plist"), fixture("empty.plist"), fixture("array_root.plist")}) {
    SCOPED_TRACE(path);
    // A fresh log for each path, so that the line expected below can't be one left by the path
    // before.
    ProblemLog log;
    ParticleConfig config = engine::readParticleFile(path);
    EXPECT_FALSE(config.loaded);
    EXPECT_EQ(config.maxParticles, 0);
    EXPECT_TRUE(log.exactlyOneNaming(path));
  }
}

}  // namespace
