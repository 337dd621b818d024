#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <cstdint>
#include <string>

namespace engine {

/// How an emitter moves its particles.
enum class EmitterType {
  Gravity = 0,  ///< speed, angle and gravity with radial and tangential acceleration
  Radius = 1,   ///< circling between a start and an end radius
};

/// The settings of a particle emitter as stored in a particle file (a
/// property-list dictionary). Keys absent from the file read as zero. Angles
/// are in degrees, times in seconds, sizes and distances in points.
struct ParticleConfig {
  /// False when the file could not be read; every other field is then zero.
  bool loaded = false;

  /// Seconds the emitter runs; -1 means for ever.
  float duration = 0;
  int maxParticles = 0;
  /// Particles emitted per second; when the file has no `emissionRate` it is
  /// `maxParticles / particleLifespan` (0 when the lifespan is not positive).
  float emissionRate = 0;
  float particleLifespan = 0;
  float particleLifespanVariance = 0;
  float angle = 0;
  float angleVariance = 0;

  Vec2 sourcePosition;
  Vec2 sourcePositionVariance;

  float startParticleSize = 0;
  float startParticleSizeVariance = 0;
  float finishParticleSize = 0;
  float finishParticleSizeVariance = 0;

  Color4F startColor{0, 0, 0, 0};
  Color4F startColorVariance{0, 0, 0, 0};
  Color4F finishColor{0, 0, 0, 0};
  Color4F finishColorVariance{0, 0, 0, 0};

  float rotationStart = 0;
  float rotationStartVariance = 0;
  float rotationEnd = 0;
  float rotationEndVariance = 0;

  EmitterType emitterType = EmitterType::Gravity;

  // Gravity emitters.
  Vec2 gravity;
  float speed = 0;
  float speedVariance = 0;
  float radialAcceleration = 0;
  float radialAccelVariance = 0;
  float tangentialAcceleration = 0;
  float tangentialAccelVariance = 0;
  bool rotationIsDir = false;

  // Radius emitters.
  float maxRadius = 0;
  float maxRadiusVariance = 0;
  float minRadius = 0;
  float minRadiusVariance = 0;
  float rotatePerSecond = 0;
  float rotatePerSecondVariance = 0;

  /// Blend factors as GL enumerants (e.g. 770 = source alpha, 771 = one minus source alpha).
  int32_t blendFuncSource = 0;
  int32_t blendFuncDestination = 0;

  /// The texture name as the file gives it, and its path in the file's folder
  /// ("" when the file names none).
  std::string textureFileName;
  std::string texturePath;
  /// An embedded texture as the file's text (base64); kept, not decoded.
  std::string textureImageData;
};

/// Reads the particle file `nameOrPath`, found by name through FileUtils or by
/// path. A missing or malformed file gives `loaded == false` and one problem
/// line naming it.
ParticleConfig readParticleFile(const std::string& nameOrPath);

}  // namespace engine
