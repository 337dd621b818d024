/*
 * Turns a property-list dictionary into a ParticleConfig. The file is loaded and parsed by
 * loadPlistFile, its root is checked, and the values are then copied key by key into the config.
 * One FileProblems object is created first and passed along, so faults from loading and from the
 * checks here are gathered under the same subject.
 */
#include "engine/data/ParticleConfig.h"

#include "engine/data/FileProblems.h"
#include "engine/data/FileUtils.h"
#include "engine/data/PlistReader.h"
#include "engine/data/Value.h"

namespace engine {
namespace {

// A colour is stored as four separate keys, built from the prefix: "startColor" reads
// startColorRed, startColorGreen, startColorBlue and startColorAlpha.
Color4F readColor(const Value& file, const std::string& prefix) {
  return {file.at(prefix + "Red").asFloat(), file.at(prefix + "Green").asFloat(), file.at(prefix + "Blue").asFloat(),
          file.at(prefix + "Alpha").asFloat()};
}

// The suffixes are lower case, so "gravity" reads the keys gravityx and gravityy.
Vec2 readPair(const Value& file, const std::string& prefix) {
  return {file.at(prefix + "x").asFloat(), file.at(prefix + "y").asFloat()};
}

}  // namespace

ParticleConfig readParticleFile(const std::string& nameOrPath) {
  FileProblems problems("particle file \"" + nameOrPath + "\"");
  PlistFile file = loadPlistFile(nameOrPath, problems);
  ParticleConfig config;
  // A null root has already been reported by loadPlistFile, so nothing is added here.
  if (file.root.isNull()) return config;
  if (!file.root.isDictionary()) {
    problems.add("root is " + std::string(typeName(file.root.type())) + ", not a dict");
    return config;
  }
  const Value& f = file.root;
  auto number = [&f](std::string_view key) { return f.at(key).asFloat(); };

  // Set after both early returns, so a config with a refused root keeps loaded false.
  config.loaded = true;
  config.duration = number("duration");
  config.maxParticles = f.at("maxParticles").asInt();
  config.particleLifespan = number("particleLifespan");
  config.particleLifespanVariance = number("particleLifespanVariance");
  // Needs maxParticles and particleLifespan to be read first. With 100 particles and a lifespan of
  // 2 the derived rate is 50 per second. An explicit 0 in the file is kept, and a lifespan of 0
  // skips the division and leaves the rate at 0.
  if (!f.at("emissionRate").isNull()) {
    config.emissionRate = number("emissionRate");
  } else if (config.particleLifespan > 0) {
    config.emissionRate = static_cast<float>(config.maxParticles) / config.particleLifespan;
  }
  config.angle = number("angle");
  config.angleVariance = number("angleVariance");

  config.sourcePosition = readPair(f, "sourcePosition");
  config.sourcePositionVariance = readPair(f, "sourcePositionVariance");

  config.startParticleSize = number("startParticleSize");
  config.startParticleSizeVariance = number("startParticleSizeVariance");
  config.finishParticleSize = number("finishParticleSize");
  config.finishParticleSizeVariance = number("finishParticleSizeVariance");

  config.startColor = readColor(f, "startColor");
  config.startColorVariance = readColor(f, "startColorVariance");
  config.finishColor = readColor(f, "finishColor");
  config.finishColorVariance = readColor(f, "finishColorVariance");

  config.rotationStart = number("rotationStart");
  config.rotationStartVariance = number("rotationStartVariance");
  config.rotationEnd = number("rotationEnd");
  config.rotationEndVariance = number("rotationEndVariance");

  // An unknown number such as 5 is reported and never cast to the enum; the field keeps its
  // Gravity default.
  int type = f.at("emitterType").asInt();
  if (type == static_cast<int>(EmitterType::Radius)) {
    config.emitterType = EmitterType::Radius;
  } else if (type != static_cast<int>(EmitterType::Gravity)) {
    problems.add("unknown emitterType " + std::to_string(type) + ", gravity used");
  }

  // The gravity and radius settings are both read whatever the emitter type is.
  config.gravity = readPair(f, "gravity");
  config.speed = number("speed");
  config.speedVariance = number("speedVariance");
  config.radialAcceleration = number("radialAcceleration");
  config.radialAccelVariance = number("radialAccelVariance");
  config.tangentialAcceleration = number("tangentialAcceleration");
  config.tangentialAccelVariance = number("tangentialAccelVariance");
  config.rotationIsDir = f.at("rotationIsDir").asBool();

  config.maxRadius = number("maxRadius");
  config.maxRadiusVariance = number("maxRadiusVariance");
  config.minRadius = number("minRadius");
  config.minRadiusVariance = number("minRadiusVariance");
  config.rotatePerSecond = number("rotatePerSecond");
  config.rotatePerSecondVariance = number("rotatePerSecondVariance");

  config.blendFuncSource = f.at("blendFuncSource").asInt();
  config.blendFuncDestination = f.at("blendFuncDestination").asInt();

  config.textureFileName = f.at("textureFileName").asString();
  // Uses the resolved file.path, since nameOrPath may be a bare name without a folder.
  if (!config.textureFileName.empty()) config.texturePath = FileUtils::pathBeside(file.path, config.textureFileName);
  config.textureImageData = f.at("textureImageData").asString();
  return config;
}

}  // namespace engine
