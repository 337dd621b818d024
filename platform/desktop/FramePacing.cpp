/*
 * Sleeps the loop to a steady beat and stands in front of the real renderer so that only
 * differences get drawn. Draw calls between beginFrame and endFrame are just recorded; endFrame
 * compares that list, position by position, with the last list passed on, turns the differences
 * into a few rectangles and replays the calls, for the whole frame or once per rectangle. A drawn
 * list is swapped into `last_`; a skipped one is dropped, so comparison stays with what was drawn
 * last.
 */
#include "platform/desktop/FramePacing.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string_view>
#include <thread>

namespace desktop {

namespace {
constexpr double kDefaultRefreshSeconds = 1.0 / 60.0;
}

void FramePacer::setInterval(double seconds) { interval_ = seconds > 0 ? seconds : kDefaultRefreshSeconds; }

void FramePacer::waitForNextFrame() {
  const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval_));
  const Clock::time_point now = Clock::now();
  // Counting from the previous due time takes the frame's own work out of the sleep: with a 16 ms
  // step, due at 100 and called at 105, it sleeps 11 ms until 116. Called at 120 it is late, and
  // the next due time becomes 136.
  due_ += step;
  // Late (a slow frame, a stall) or far ahead (the interval shrank): start the schedule from now.
  if (due_ < now || due_ > now + step) due_ = now + step;
  std::this_thread::sleep_until(due_);
}

namespace {
// Repainted areas reach this far (design points) past the boxes that changed:
// pixels are snapped outward, and a picture's filtered edge stays inside.
constexpr float kRepaintMargin = 1.0f;
// Frames come on a display's beat, a little early or late: a decoration frame
// this share of the interval early still goes through, so 60 Hz gives 30.
constexpr double kDecorationSlack = 0.25;

double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

UnchangedFrameFilter::UnchangedFrameFilter(engine::Renderer& target, Seconds now)
    : target_(target), number_(engine::newRendererNumber()), now_(now ? std::move(now) : Seconds(steadySeconds)) {}

// The reference points into the command vector, so it holds only until the next call is recorded.
UnchangedFrameFilter::Command& UnchangedFrameFilter::record(Kind kind) {
  Command& command = frame_.commands.emplace_back();
  command.kind = kind;
  command.decoration = decorationDepth_ > 0;
  return command;
}

// Maps a caller's region to the filter's own one for that texture path. Regions with the same path
// get the same pointer, which lets `same` compare pictures by address. The note left on the
// caller's region saves the path lookup next time.
engine::TextureRegion* UnchangedFrameFilter::pictureFor(const engine::TextureRegion& region) {
  if (region.note.renderer == number_) return static_cast<engine::TextureRegion*>(region.note.picture);
  auto [it, added] = picturesByPath_.try_emplace(region.texture, nullptr);
  if (added) it->second = &pictures_.emplace_back(region.texture, engine::Rect());
  region.note = {number_, it->second};
  return it->second;
}

uint32_t UnchangedFrameFilter::keepChars(const std::string& text) {
  const auto at = static_cast<uint32_t>(frame_.chars.size());
  frame_.chars += text;
  return at;
}

void UnchangedFrameFilter::beginFrame(const engine::Size& designSize) {
  frame_.clear();
  frame_.designSize = designSize;
  decorationDepth_ = 0;
}

void UnchangedFrameFilter::endFrame() {
  Area changed = force_ ? Area::everything() : changedArea();
  const engine::Rect whole(0, 0, frame_.designSize.width, frame_.designSize.height);
  if (!changed.whole) {
    changed.mergeOverlaps();
    changed.clipTo(whole);
  }
  drawn_ = changed.whole || !changed.empty();
  if (!drawn_) return;
  // Held back, the frame drawn last stays what the next one is compared with.
  const double now = now_();
  // The limit is 1/30 s less a quarter, 25 ms: on a 60 Hz display the frame 16.7 ms after the last
  // drawn one is held back and the one at 33.3 ms goes through.
  if (changed.onlyDecoration && now - lastDrawnAt_ < kDecorationInterval * (1 - kDecorationSlack)) {
    drawn_ = false;
    return;
  }
  lastDrawnAt_ = now;
  force_ = false;
  // Pictures the target has not been shown yet can load side by side.
  for (const Command& c : frame_.commands) {
    if (c.kind == Kind::kTexture && c.color.a != 0 && !c.picture->note.renderer) target_.prefetch(*c.picture);
  }
  // There is at least one rectangle here, since an empty area returned above. If the target
  // declines a partial frame, everything is drawn.
  if (!changed.whole && target_.beginFrameWithin(frame_.designSize, changed.rectangles[0])) {
    lastRepaint_ = changed.rectangles[0];
    for (int i = 0; i < changed.count; ++i) {
      const engine::Rect& area = changed.rectangles[i];
      if (i > 0) target_.beginFrameWithin(frame_.designSize, area);
      replay(frame_, &area);
      target_.endFrame();
      lastRepaint_ = lastRepaint_.unionWithRect(area);
    }
  } else {
    target_.beginFrame(frame_.designSize);
    lastRepaint_ = whole;
    replay(frame_);
    target_.endFrame();
  }
  std::swap(last_, frame_);
}

namespace {
float areaOf(const engine::Rect& r) { return std::max(r.size.width, 0.0f) * std::max(r.size.height, 0.0f); }
// What painting the union of two rectangles costs beyond painting both.
float extraOfUnion(const engine::Rect& a, const engine::Rect& b) {
  // Negative when they overlap enough: 10 × 10 boxes at x 0 and x 5 give 150 - 100 - 100 = -50,
  // while a gap of 10 between them gives 300 - 200 = 100.
  return areaOf(a.unionWithRect(b)) - areaOf(a) - areaOf(b);
}
}  // namespace

void UnchangedFrameFilter::Area::add(const engine::Rect& changedBox) {
  const engine::Rect box(changedBox.minX() - kRepaintMargin, changedBox.minY() - kRepaintMargin,
                         changedBox.size.width + 2 * kRepaintMargin, changedBox.size.height + 2 * kRepaintMargin);
  int cheapest = -1;
  float cheapestExtra = 0;
  for (int i = 0; i < count; ++i) {
    const float extra = extraOfUnion(rectangles[i], box);
    if (cheapest < 0 || extra < cheapestExtra) cheapest = i, cheapestExtra = extra;
  }
  // A union that costs nothing extra is taken at once. A costly one is taken only when all four
  // places are used, which keeps `count` within the array.
  if (cheapest >= 0 && (cheapestExtra <= 0 || count == kMostRectangles)) {
    rectangles[cheapest] = rectangles[cheapest].unionWithRect(box);
    return;
  }
  rectangles[count++] = box;
}

// A union can reach a rectangle that was already passed over, so the search starts again after
// each merge; it ends because every merge lowers `count`.
void UnchangedFrameFilter::Area::mergeOverlaps() {
  for (bool merged = true; merged;) {
    merged = false;
    for (int i = 0; i < count && !merged; ++i) {
      for (int j = i + 1; j < count && !merged; ++j) {
        if (!rectangles[i].intersectsRect(rectangles[j])) continue;
        rectangles[i] = rectangles[i].unionWithRect(rectangles[j]);
        rectangles[j] = rectangles[--count];
        merged = true;
      }
    }
  }
}

// Cuts the rectangles to the bounds plus the repaint margin and drops those with nothing left:
// with bounds from 0, one spanning x -51 to -19 would start at -1 and end at -19, so it goes.
void UnchangedFrameFilter::Area::clipTo(const engine::Rect& bounds) {
  for (int i = 0; i < count;) {
    engine::Rect& r = rectangles[i];
    const float minX = std::max(r.minX(), bounds.minX() - kRepaintMargin);
    const float minY = std::max(r.minY(), bounds.minY() - kRepaintMargin);
    const float maxX = std::min(r.maxX(), bounds.maxX() + kRepaintMargin);
    const float maxY = std::min(r.maxY(), bounds.maxY() + kRepaintMargin);
    if (maxX <= minX || maxY <= minY) {
      r = rectangles[--count];
      continue;
    }
    r = engine::Rect(minX, minY, maxX - minX, maxY - minY);
    ++i;
  }
}

// Calls are matched by position, so one inserted early can make the later ones differ as well.
// Once the area is whole, the loops go on only while `onlyDecoration` is true, because a later
// call can still clear it and so keep the frame from being held back.
UnchangedFrameFilter::Area UnchangedFrameFilter::changedArea() const {
  Area area;
  if (frame_.designSize != last_.designSize) return Area::everything();
  const std::vector<Command>& now = frame_.commands;
  const std::vector<Command>& before = last_.commands;
  // `motion`: the call is decoration that only moved, turned, scaled or faded.
  auto add = [&](const Command& command, bool motion) {
    area.onlyDecoration = area.onlyDecoration && motion;
    engine::Rect box;
    if (!paintBox(command, box)) area.whole = true;
    if (!area.whole) area.add(box);
  };
  const size_t common = std::min(now.size(), before.size());
  for (size_t i = 0; i < common && (!area.whole || area.onlyDecoration); ++i) {
    if (same(now[i], before[i])) continue;
    // Decoration that shows something else (a pressed button in a pulsing
    // frame, a choice marked on it) is news, not motion.
    const bool motion = now[i].decoration && before[i].decoration && sameContent(now[i], before[i]);
    add(now[i], motion);
    // The old place needs repainting too, or the picture would stay visible where it was.
    add(before[i], motion);
  }
  for (size_t i = common; i < now.size() && (!area.whole || area.onlyDecoration); ++i) add(now[i], now[i].decoration);
  for (size_t i = common; i < before.size() && (!area.whole || area.onlyDecoration); ++i) {
    add(before[i], before[i].decoration);
  }
  return area;
}

bool UnchangedFrameFilter::sameContent(const Command& a, const Command& b) const {
  Command placedLikeA = b;
  placedLikeA.world = a.world;
  placedLikeA.color = a.color;
  return same(a, placedLikeA);
}

bool UnchangedFrameFilter::same(const Command& a, const Command& b) const {
  if (a.kind != b.kind || a.rotated != b.rotated || a.decoration != b.decoration || a.align != b.align ||
      a.verticalAlign != b.verticalAlign || a.picture != b.picture || a.rect != b.rect || a.quad != b.quad ||
      a.world != b.world || a.color != b.color || a.box != b.box || a.dimensions != b.dimensions ||
      a.fontSize != b.fontSize || a.textLength != b.textLength || a.fontLength != b.fontLength) {
    return false;
  }
  if (a.kind != Kind::kText) return true;
  auto chars = [](const Frame& frame, uint32_t at, uint32_t length) {
    return std::string_view(frame.chars).substr(at, length);
  };
  // Offsets are not compared, as a change in earlier text shifts them: "Score 9" becoming "Score
  // 10" moves later text by one. Argument order matters: `a` is read from `frame_`, `b` from
  // `last_`.
  return chars(frame_, a.textAt, a.textLength) == chars(last_, b.textAt, b.textLength) &&
         chars(frame_, a.fontAt, a.fontLength) == chars(last_, b.fontAt, b.fontLength);
}

// Takes the box around the quad's four transformed corners, so a 10 × 10 square turned by 45
// degrees gets one about 14.1 wide. On false, changedArea asks for the whole frame and replay does
// not leave the call out.
bool UnchangedFrameFilter::paintBox(const Command& command, engine::Rect& box) const {
  // A text's picture may reach past its box, and a clip changes what every later call shows.
  if (command.kind != Kind::kTexture && command.kind != Kind::kSolid) return false;
  const engine::Rect& q = command.quad;
  const engine::Vec2 corners[4] = {command.world.apply({q.minX(), q.minY()}), command.world.apply({q.maxX(), q.minY()}),
                                   command.world.apply({q.maxX(), q.maxY()}),
                                   command.world.apply({q.minX(), q.maxY()})};
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const engine::Vec2& p : corners) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY)) return false;
  box = engine::Rect(minX, minY, maxX - minX, maxY - minY);
  return true;
}

void UnchangedFrameFilter::replay(const Frame& frame, const engine::Rect* area) {
  for (const Command& c : frame.commands) {
    engine::Rect box;
    // Clip calls have no known box and so are always passed on, which keeps pushes and pops
    // paired.
    if (area && paintBox(c, box) && !box.intersectsRect(*area)) continue;
    switch (c.kind) {
      case Kind::kTexture:
        // Calls with the same texture path share one region, so each call's rectangle and rotation
        // must be put back right before it is drawn.
        c.picture->rect = c.rect;
        c.picture->rotated = c.rotated;
        target_.drawTexture(*c.picture, c.quad, c.world, c.color);
        break;
      case Kind::kSolid:
        target_.drawSolidRect(c.quad, c.world, c.color);
        break;
      case Kind::kText: {
        text_.assign(frame.chars, c.textAt, c.textLength);
        style_.font.assign(frame.chars, c.fontAt, c.fontLength);
        style_.size = c.fontSize;
        style_.dimensions = c.dimensions;
        style_.align = c.align;
        style_.verticalAlign = c.verticalAlign;
        target_.drawText(text_, style_, c.box, c.world, c.color);
        break;
      }
      case Kind::kPushClip:
        target_.pushClip(c.rect);
        break;
      case Kind::kPopClip:
        target_.popClip();
        break;
    }
  }
}

void UnchangedFrameFilter::drawTexture(const engine::TextureRegion& region, const engine::Rect& quad,
                                       const engine::AffineTransform& world, const engine::Color4B& tint) {
  Command& c = record(Kind::kTexture);
  c.picture = pictureFor(region);
  c.rect = region.rect;
  c.rotated = region.rotated;
  c.quad = quad;
  c.world = world;
  c.color = tint;
}

void UnchangedFrameFilter::drawSolidRect(const engine::Rect& quad, const engine::AffineTransform& world,
                                         const engine::Color4B& color) {
  Command& c = record(Kind::kSolid);
  c.quad = quad;
  c.world = world;
  c.color = color;
}

void UnchangedFrameFilter::drawText(const std::string& text, const engine::TextStyle& style, const engine::Size& box,
                                    const engine::AffineTransform& world, const engine::Color4B& color) {
  // Text and font name lie one after the other in the frame's buffer: "Win" in "Arial" as the
  // first text gives offsets 0 and 3, lengths 3 and 5.
  const uint32_t textAt = keepChars(text);
  const uint32_t fontAt = keepChars(style.font);
  Command& c = record(Kind::kText);
  c.textAt = textAt;
  c.textLength = static_cast<uint32_t>(text.size());
  c.fontAt = fontAt;
  c.fontLength = static_cast<uint32_t>(style.font.size());
  c.fontSize = style.size;
  c.dimensions = style.dimensions;
  c.align = style.align;
  c.verticalAlign = style.verticalAlign;
  c.box = box;
  c.world = world;
  c.color = color;
}

void UnchangedFrameFilter::pushClip(const engine::Rect& worldRect) {
  Command& c = record(Kind::kPushClip);
  // A clip that differs from the last frame's leads to a whole repaint, since paintBox gives no
  // box for it.
  c.rect = worldRect;
}

void UnchangedFrameFilter::popClip() { record(Kind::kPopClip); }

}  // namespace desktop
