#pragma once

#include "engine/services/Renderer.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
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
/// still costs no drawing. Where the target can keep its picture, a frame that
/// differs only in places repaints just the areas where its draw calls differ
/// from the last frame's (their boxes before and after, gathered into a few
/// rectangles, each a frame of the target's), and changes off the screen
/// repaint nothing. `takeDrawn()` says
/// whether a frame went through since it was last asked; the frame then needs
/// presenting.
///
/// A frame that changes only in the motion of decoration (see
/// `engine::Node::setDecorative`: a decorative draw call moved, turned,
/// scaled or faded) goes through at most about 30 times a second: a turning
/// windmill on a still menu then costs half the drawing and presenting;
/// anything else that changes, decoration showing another picture or text
/// included, goes through on the frame it changes.
///
/// Draw calls are kept as their plain fields in buffers that are reused from
/// frame to frame, and pictures by a number of the filter's own, so a frame
/// allocates nothing once the buffers have grown. The regions drawn must live
/// until `endFrame` (the node tree's do: drawing changes no node).
class UnchangedFrameFilter : public engine::Renderer {
 public:
  using Seconds = std::function<double()>;
  /// The shortest time between two frames that change only in decoration.
  static constexpr double kDecorationInterval = 1.0 / 30.0;

  /// `now`: the time in seconds (default: the steady clock).
  explicit UnchangedFrameFilter(engine::Renderer& target, Seconds now = {});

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
  void beginDecoration() override { ++decorationDepth_; }
  void endDecoration() override {
    if (decorationDepth_ > 0) --decorationDepth_;
  }

  /// True once after a frame that differed from the one before and was drawn.
  bool takeDrawn() { return std::exchange(drawn_, false); }
  /// The next frame is drawn whole whatever it shows (after the window lost its content).
  void forceNextFrame() { force_ = true; }
  /// The box around the areas the last frame that went through repainted, in
  /// design points (the whole design area when it was drawn whole).
  const engine::Rect& lastRepaint() const { return lastRepaint_; }

 private:
  enum class Kind : uint8_t { kTexture, kSolid, kText, kPushClip, kPopClip };
  // One draw call's fields. Texts keep their characters in the frame's `chars`.
  struct Command {
    Kind kind = Kind::kSolid;
    bool rotated = false;
    bool decoration = false;
    engine::TextAlignment align = engine::TextAlignment::Left;
    engine::VerticalTextAlignment verticalAlign = engine::VerticalTextAlignment::Top;
    engine::TextureRegion* picture = nullptr;  // the filter's own region of the picture
    engine::Rect rect;                         // texture: region in the picture; clip: world rectangle
    engine::Rect quad;
    engine::AffineTransform world;
    engine::Color4B color;
    engine::Size box, dimensions;
    float fontSize = 0;
    uint32_t textAt = 0, textLength = 0, fontAt = 0, fontLength = 0;
  };
  struct Frame {
    engine::Size designSize;
    std::vector<Command> commands;
    std::string chars;
    void clear() {
      commands.clear();
      chars.clear();
    }
  };
  // The changed places of a frame, gathered into a few rectangles.
  struct Area {
    static constexpr int kMostRectangles = 4;
    bool whole = false;
    bool onlyDecoration = true;
    int count = 0;
    std::array<engine::Rect, kMostRectangles> rectangles;
    bool empty() const { return count == 0; }
    /// The whole frame, not decoration alone.
    static Area everything() {
      Area area;
      area.whole = true;
      area.onlyDecoration = false;
      return area;
    }
    /// Adds `box` to the rectangle it costs least to grow, or as a rectangle of its own.
    void add(const engine::Rect& box);
    /// Merges rectangles that overlap, so no place is painted twice over.
    void mergeOverlaps();
    void clipTo(const engine::Rect& bounds);
  };

  Command& record(Kind kind);
  engine::TextureRegion* pictureFor(const engine::TextureRegion& region);
  uint32_t keepChars(const std::string& text);
  /// Where the frame being recorded differs from the last one drawn.
  Area changedArea() const;
  bool same(const Command& now, const Command& before) const;
  /// The same call but for where it is placed and how it is tinted (`before` from the last frame).
  bool sameContent(const Command& now, const Command& before) const;
  /// The box `command` may paint, in design points; false when not known.
  bool paintBox(const Command& command, engine::Rect& box) const;
  /// Passes the frame's draw calls on; with `area`, only those that may paint inside it.
  void replay(const Frame& frame, const engine::Rect* area = nullptr);

  engine::Renderer& target_;
  uint64_t number_;                             // for the regions' notes
  std::deque<engine::TextureRegion> pictures_;  // one per picture path, never moved
  std::unordered_map<std::string, engine::TextureRegion*> picturesByPath_;
  Frame frame_;  // being recorded
  Frame last_;   // drawn last
  engine::Rect lastRepaint_;
  std::string text_;         // a text being passed on, kept to reuse its storage
  engine::TextStyle style_;  // and its style
  Seconds now_;
  double lastDrawnAt_ = 0;
  int decorationDepth_ = 0;
  bool drawn_ = false;
  bool force_ = true;
};

}  // namespace desktop
