/*
 * Turns particle settings into a running emitter. Both factories end in initWithConfig, which
 * copies the settings, picks the picture and schedules update. Each update emits first, then
 * checks the duration, then ages and moves the particles, so a new one is already stepped in the
 * frame of its birth. initParticle makes the random draws once and stores per-second rates for
 * moveParticle to add up. A birthplace is stored in the space of the current position type, and
 * draw reads it back by that same type.
 */
#include "engine/scene/ParticleSystem.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Texture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

namespace engine {
namespace {

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;
constexpr float kMaxChannel = 255.0f;

// An even spread over -1..1 from the engine's random source.
float spread() { return Random::shared().unit() * 2.0f - 1.0f; }

float varied(float value, float variance) { return value + variance * spread(); }

Color4F variedColor(const Color4F& color, const Color4F& variance) {
  auto channel = [](float value, float var) { return std::clamp(varied(value, var), 0.0f, 1.0f); };
  // Fixed order of draws, so a seeded run repeats.
  float r = channel(color.r, variance.r);
  float g = channel(color.g, variance.g);
  float b = channel(color.b, variance.b);
  float a = channel(color.a, variance.a);
  return {r, g, b, a};
}

// Adding 0.5 makes the cast round instead of cut: 0.5 becomes 127.5 + 0.5 = 128. The clamp comes
// first because converting a float outside the byte's range is undefined.
uint8_t toByte(float unit) { return static_cast<uint8_t>(std::clamp(unit, 0.0f, 1.0f) * kMaxChannel + 0.5f); }

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
  auto* system = new ParticleSystem();
  if (!system->initWithFile(plistFile)) {
    delete system;
    return nullptr;
  }
  system->autorelease();
  return system;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
  auto* system = new ParticleSystem();
  if (!system->initWithConfig(config)) {
    delete system;
    return nullptr;
  }
  system->autorelease();
  return system;
}

bool ParticleSystem::init() { return initWithConfig(ParticleConfig{}); }

bool ParticleSystem::initWithFile(const std::string& plistFile) {
  // Set before initWithConfig, which quotes the name in its log messages.
  fileName_ = plistFile;
  return initWithConfig(readParticleFile(plistFile));
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config) {
  config_ = config;
  // A negative count becomes 0 here, since the unsigned cast below would turn it into a huge
  // limit. With a limit of 0 isFull() holds from the start and nothing is emitted.
  int wanted = std::max(0, config_.maxParticles);
  std::string source = fileName_.empty() ? "particle settings" : "particle file \"" + fileName_ + "\"";
  if (wanted > kMaxParticlesLimit) {
    logProblem(source + ": maxParticles " + std::to_string(wanted) + " cut to " + std::to_string(kMaxParticlesLimit));
    wanted = kMaxParticlesLimit;
  }
  totalParticles_ = static_cast<unsigned>(wanted);
  particles_.clear();
  particles_.reserve(totalParticles_);
  setPosition(config_.sourcePosition);

  // The picture beside the file first, then the name as the file gives it.
  std::string picture = config_.textureFileName;
  // With an error code passed in, a failed lookup gives false instead of throwing, and the file's
  // own name stands.
  std::error_code error;
  if (!config_.texturePath.empty() && std::filesystem::is_regular_file(config_.texturePath, error)) {
    picture = config_.texturePath;
  }
  // Cleared first, so that a second init without a usable picture does not go on drawing the old
  // one.
  hasTexture_ = false;
  if (!picture.empty()) {
    const TextureCache::Info& info = TextureCache::shared().textureForName(picture);
    if (info.valid()) {
      texture_ = TextureRegion{info.path, Rect(0, 0, info.pixels.width, info.pixels.height), false};
      hasTexture_ = true;
    }
  } else if (!config_.textureImageData.empty()) {
    logProblem(source + " embeds its picture, which is not drawn; name a picture file");
  }

  active_ = config_.loaded;
  elapsed_ = 0;
  emitCounter_ = 0;
  scheduleUpdate();
  return true;
}

void ParticleSystem::stopSystem() {
  active_ = false;
  emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
  particles_.clear();
  active_ = config_.loaded;
  elapsed_ = 0;
  emitCounter_ = 0;
}

// Gives the emitter's origin in the space that draw later undoes: world for Free, the parent's for
// Relative. Grouped needs no birthplace, because draw skips it.
Vec2 ParticleSystem::emitterPlace() const {
  switch (positionType_) {
    case ParticlePositionType::Free:
      return convertToWorldSpace({0, 0});
    case ParticlePositionType::Relative:
      return getPosition();
    case ParticlePositionType::Grouped:
      break;
  }
  return {};
}

// --- Stepping ---------------------------------------------------------------------

void ParticleSystem::update(float dt) {
  if (active_ && config_.emissionRate > 0) {
    float interval = 1.0f / config_.emissionRate;
    // A full system saves no emissions up for later.
    if (!isFull()) emitCounter_ += dt;
    // At a rate of 10 the interval is 0.1 s: a step of 0.25 s emits two particles and leaves about
    // 0.05 s for the next frame.
    while (!isFull() && emitCounter_ > interval) {
      addParticle();
      emitCounter_ -= interval;
    }
  }
  if (active_) {
    elapsed_ += dt;
    // A negative duration skips the test, so emission has no end; a duration of 0 still gets the
    // emission above in its first step.
    if (config_.duration >= 0 && elapsed_ > config_.duration) stopSystem();
  }

  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.timeToLive -= dt;
    if (p.timeToLive > 0) {
      moveParticle(p, dt);
      ++i;
    } else {
      // The last particle fills the gap, which is cheap at any index but changes the drawing
      // order. The index stays put because the moved particle has not been aged yet.
      p = particles_.back();
      particles_.pop_back();
    }
  }

  if (autoRemoveOnFinish_ && !active_ && particles_.empty() && getParent()) {
    RefPtr<ParticleSystem> keepAlive(this);  // the parent may hold the last reference
    unscheduleUpdate();
    removeFromParentAndCleanup(true);
  }
}

void ParticleSystem::addParticle() {
  if (isFull()) return;
  particles_.emplace_back();
  initParticle(particles_.back());
}

void ParticleSystem::initParticle(Particle& p) {
  const ParticleConfig& c = config_;
  p.timeToLive = std::max(0.0f, varied(c.particleLifespan, c.particleLifespanVariance));
  // A particle born dead changes nothing before it goes.
  float perSecond = p.timeToLive > 0 ? 1.0f / p.timeToLive : 0.0f;

  // For radius emitters this offset lasts only until the first moveParticle, which places the
  // particle from its angle and radius.
  p.pos = {c.sourcePositionVariance.x * spread(), c.sourcePositionVariance.y * spread()};
  p.startPos = emitterPlace();

  Color4F start = variedColor(c.startColor, c.startColorVariance);
  Color4F end = variedColor(c.finishColor, c.finishColorVariance);
  p.color = start;
  // A red of 0.2 going to 1.0 over a life of 2 s changes by 0.8 * 0.5 = 0.4 per second.
  p.deltaColor = {(end.r - start.r) * perSecond, (end.g - start.g) * perSecond, (end.b - start.b) * perSecond,
                  (end.a - start.a) * perSecond};

  float startSize = std::max(0.0f, varied(c.startParticleSize, c.startParticleSizeVariance));
  p.size = startSize;
  p.deltaSize = 0;
  if (c.finishParticleSize != kStartSizeEqualToEndSize) {
    float endSize = std::max(0.0f, varied(c.finishParticleSize, c.finishParticleSizeVariance));
    p.deltaSize = (endSize - startSize) * perSecond;
  }

  float startAngle = varied(c.rotationStart, c.rotationStartVariance);
  float endAngle = varied(c.rotationEnd, c.rotationEndVariance);
  p.rotation = startAngle;
  p.deltaRotation = (endAngle - startAngle) * perSecond;

  float direction = varied(c.angle, c.angleVariance) * kDegreesToRadians;
  if (c.emitterType == EmitterType::Gravity) {
    Vec2 unit(std::cos(direction), std::sin(direction));
    p.dir = unit * varied(c.speed, c.speedVariance);
    p.radialAccel = varied(c.radialAcceleration, c.radialAccelVariance);
    p.tangentialAccel = varied(c.tangentialAcceleration, c.tangentialAccelVariance);
    // Directions count anticlockwise and rotations clockwise, hence the minus: a direction of 90
    // degrees gives a rotation of -90. Using the unit vector keeps the speed, even a zero one, out
    // of it.
    if (c.rotationIsDir) p.rotation = -std::atan2(unit.y, unit.x) / kDegreesToRadians;
  } else {
    float startRadius = varied(c.maxRadius, c.maxRadiusVariance);
    float endRadius = varied(c.minRadius, c.minRadiusVariance);
    p.radius = startRadius;
    p.deltaRadius = c.minRadius == kStartRadiusEqualToEndRadius ? 0.0f : (endRadius - startRadius) * perSecond;
    p.angle = direction;
    // Kept in radians per second, because moveParticle adds it straight to p.angle.
    p.degreesPerSecond = varied(c.rotatePerSecond, c.rotatePerSecondVariance) * kDegreesToRadians;
  }
}

void ParticleSystem::moveParticle(Particle& p, float dt) {
  if (config_.emitterType == EmitterType::Gravity) {
    // Radial pushes away from the emitter, tangential turns about it, gravity pulls one way.
    Vec2 radial;
    float distance = p.pos.length();
    // At the emitter itself there is no outward direction: radial stays zero, which avoids a
    // division by zero and leaves gravity as the only acceleration.
    if (distance > 0) radial = p.pos * (1.0f / distance);
    Vec2 tangential(-radial.y, radial.x);
    Vec2 acceleration = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
    p.dir += acceleration * dt;
    p.pos += p.dir * dt;
  } else {
    p.angle += p.degreesPerSecond * dt;
    p.radius += p.deltaRadius * dt;
    // The minus signs put angle 0 to the left of the emitter: a radius of 50 gives (-50, 0).
    p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
  }
  p.color.r += p.deltaColor.r * dt;
  p.color.g += p.deltaColor.g * dt;
  p.color.b += p.deltaColor.b * dt;
  p.color.a += p.deltaColor.a * dt;
  p.size = std::max(0.0f, p.size + p.deltaSize * dt);
  p.rotation += p.deltaRotation * dt;
}

// --- Drawing ----------------------------------------------------------------------

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& world, float opacity) {
  if (!hasTexture_ || particles_.empty()) return;
  // Where each particle's birthplace lies in the node's space now.
  AffineTransform toNode;
  if (positionType_ == ParticlePositionType::Free) toNode = world.inverse();
  if (positionType_ == ParticlePositionType::Relative) toNode = nodeToParentTransform().inverse();
  for (const Particle& p : particles_) {
    Vec2 at = p.pos;
    if (positionType_ != ParticlePositionType::Grouped) at += toNode.apply(p.startPos);
    float half = p.size / 2;
    Color4B tint{toByte(p.color.r), toByte(p.color.g), toByte(p.color.b), toByte(p.color.a * opacity)};
    if (p.rotation == 0) {
      renderer.drawTexture(texture_, Rect(at.x - half, at.y - half, p.size, p.size), world, tint);
      continue;
    }
    // Turn the square clockwise about its centre, as nodes turn.
    float radians = p.rotation * kDegreesToRadians;
    float c = std::cos(radians), s = std::sin(radians);
    // At 90 degrees c is 0 and s is 1, so the point (1, 0) goes to (0, -1). The translation
    // carries the particle's place, which is why the rectangle below is centred on the origin.
    AffineTransform local{c, -s, s, c, at.x, at.y};
    renderer.drawTexture(texture_, Rect(-half, -half, p.size, p.size), local.concat(world), tint);
  }
}

void ParticleSystem::inspect(NodeInspection& out) const { out.frame = fileName_; }

}  // namespace engine
