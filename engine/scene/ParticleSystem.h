#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/data/ParticleConfig.h"
#include "engine/scene/Node.h"
#include "engine/services/Renderer.h"

#include <string>
#include <vector>

namespace engine {

/// Where particles live once emitted.
enum class ParticlePositionType {
  Free,      ///< they stay where they were born on the screen, whoever moves
  Relative,  ///< they follow the emitter's parent, not the emitter itself
  Grouped,   ///< they move with the emitter
};

/// A node that emits and draws particles as the settings of a particle file say.
///
/// Emission starts when the system is made and goes on for the file's
/// `duration` seconds (-1: for ever) at `emissionRate` particles per second,
/// at most `maxParticles` alive at once. Each particle lives
/// `particleLifespan` seconds and moves by the file's gravity or radius
/// settings, its size and colour running from the start to the finish values;
/// every `…Variance` spreads a value evenly by up to that much either way,
/// drawn from the engine's random source. Particles are drawn as squares of
/// the file's picture tinted by their colour (and the node's opacity); the
/// file's blend settings are not applied. The node's position starts at the
/// file's `sourcePosition`. It steps with the scheduler, so it pauses with the
/// director and while off the stage.
///
/// A file that cannot be read gives a system that emits nothing and is
/// finished at once (the reader logs the file once).
class ParticleSystem : public Node {
 public:
  static constexpr float kDurationInfinity = -1.0f;
  /// A finish size or end radius of -1 keeps the start value.
  static constexpr float kStartSizeEqualToEndSize = -1.0f;
  static constexpr float kStartRadiusEqualToEndRadius = -1.0f;
  /// The most particles one system keeps, whatever its file asks for.
  static constexpr int kMaxParticlesLimit = 10000;

  ENGINE_CREATE_FUNC(ParticleSystem)
  /// From a particle file, found by name through the search paths or by path.
  static ParticleSystem* create(const std::string& plistFile);
  /// From settings already read.
  static ParticleSystem* createWithConfig(const ParticleConfig& config);
  bool init() override;
  bool initWithFile(const std::string& plistFile);
  bool initWithConfig(const ParticleConfig& config);

  /// True while the system emits.
  bool isActive() const { return active_; }
  /// Stops emitting; living particles play out.
  void stopSystem();
  /// Drops every particle and starts emitting again from the beginning.
  void resetSystem();
  /// True when `maxParticles` are alive.
  bool isFull() const { return particles_.size() >= totalParticles_; }
  unsigned getParticleCount() const { return static_cast<unsigned>(particles_.size()); }
  unsigned getTotalParticles() const { return totalParticles_; }

  /// When on, the system leaves its parent (with clean-up) once it has stopped
  /// emitting and its last particle has died.
  void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }
  bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

  /// Free by default.
  void setPositionType(ParticlePositionType type) { positionType_ = type; }
  ParticlePositionType getPositionType() const { return positionType_; }

  /// Seconds of emission; -1 for ever.
  void setDuration(float seconds) { config_.duration = seconds; }
  float getDuration() const { return config_.duration; }
  void setEmissionRate(float perSecond) { config_.emissionRate = perSecond; }
  float getEmissionRate() const { return config_.emissionRate; }
  const ParticleConfig& getConfig() const { return config_; }
  /// The particle file the system came from ("" when made from settings).
  const std::string& getFileName() const { return fileName_; }

  void update(float dt) override;
  void draw(Renderer& renderer, const AffineTransform& world, float opacity) override;
  /// Shows the particle file as the node's frame.
  void inspect(NodeInspection& out) const override;

 private:
  struct Particle {
    Vec2 pos;       // from the emitter, in node space
    Vec2 startPos;  // the emitter's place at birth (world or parent space, by position type)
    Color4F color;
    Color4F deltaColor;
    float size = 0;
    float deltaSize = 0;
    float rotation = 0;
    float deltaRotation = 0;
    float timeToLive = 0;
    // Gravity emitters.
    Vec2 dir;
    float radialAccel = 0;
    float tangentialAccel = 0;
    // Radius emitters.
    float angle = 0;
    float degreesPerSecond = 0;
    float radius = 0;
    float deltaRadius = 0;
  };

  void addParticle();
  void initParticle(Particle& p);
  void moveParticle(Particle& p, float dt);
  Vec2 emitterPlace() const;

  ParticleConfig config_;
  std::string fileName_;
  TextureRegion texture_;
  bool hasTexture_ = false;
  std::vector<Particle> particles_;
  unsigned totalParticles_ = 0;
  float emitCounter_ = 0;
  float elapsed_ = 0;
  bool active_ = false;
  bool autoRemoveOnFinish_ = false;
  ParticlePositionType positionType_ = ParticlePositionType::Free;
};

}  // namespace engine
