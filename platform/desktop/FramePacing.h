#pragma once

#include "engine/services/Renderer.h"

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace desktop {

/// Holds the window's frames to a steady rate: each frame is due one interval
/// after the one before, so the time a frame takes is not added to the wait.
/// A frame that comes late moves the schedule instead of rushing to catch up.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  /// `seconds` per frame; not above 0 means the display's usual 60 Hz.
  void setInterval(double seconds);
  double interval() const { return interval_; }
  /// Sleeps until the next frame is due (never longer than one interval).
  void waitForNextFrame();

 private:
  double interval_ = 1.0 / 60.0;
  Clock::time_point due_{};
};

/// A renderer that keeps a frame's drawing and passes it on to `target` only
/// when it differs from the frame passed on last, so that a screen standing
/// still costs no drawing. `takeDrawn()` says whether a frame went through since it was last asked;
/// the frame then needs presenting.
class UnchangedFrameFilter : public engine::Renderer {
 public:
  explicit UnchangedFrameFilter(engine::Renderer& target) : target_(target) {}

  void beginFrame(const engine::Size& designSize) override;
  void endFrame() override;
  void drawTexture(const engine::TextureRegion& region, const engine::Rect& quad, const engine::AffineTransform& world,
                   const engine::Color4B& tint) override;
  void drawSolidRect(const engine::Rect& quad, const engine::AffineTransform& world,
                     const engine::Color4B& color) override;
  void drawText(const std::string& text, const engine::TextStyle& style, const engine::Size& box,
                const engine::AffineTransform& world, const engine::Color4B& color) override;
  void pushClip(const engine::Rect& worldRect) override;
  void popClip() override;

  /// True once after a frame that differed from the one before and was drawn.
  bool takeDrawn() { return std::exchange(drawn_, false); }
  /// The next frame is drawn whatever it shows (after the window lost its content).
  void forceNextFrame() { force_ = true; }

 private:
  template <typename T>
  void append(const T& value);
  void append(const std::string& text);

  engine::Renderer& target_;
  engine::Size designSize_;
  std::vector<std::function<void(engine::Renderer&)>> commands_;
  std::string signature_;      // the frame being recorded, as bytes
  std::string lastSignature_;  // the frame drawn last
  bool drawn_ = false;
  bool force_ = true;
};

}  // namespace desktop
