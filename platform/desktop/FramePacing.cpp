/*
 * Paces frames and holds back those that would change nothing on screen. The pacer keeps a running
 * due time and sleeps up to it. The filter records each drawing call twice, as bytes in a
 * signature and as a command to replay; at the end of the frame the signature decides whether the
 * commands reach the target. Calls belong between beginFrame, which empties both records, and
 * endFrame.
 */
#include "platform/desktop/FramePacing.h"

#include <cstring>
#include <thread>
#include <type_traits>

namespace desktop {

namespace {
constexpr double kDefaultRefreshSeconds = 1.0 / 60.0;
}

void FramePacer::setInterval(double seconds) { interval_ = seconds > 0 ? seconds : kDefaultRefreshSeconds; }

// At 60 Hz a frame that took 5 ms sleeps for the remaining 11.7 ms or so. On the first call the
// due time is still the clock's epoch, so it normally counts as late and the schedule starts from
// now.
void FramePacer::waitForNextFrame() {
  const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval_));
  const Clock::time_point now = Clock::now();
  due_ += step;
  // Late (a slow frame, a stall) or far ahead (the interval shrank): start the schedule from now.
  if (due_ < now || due_ > now + step) due_ = now + step;
  std::this_thread::sleep_until(due_);
}

template <typename T>
void UnchangedFrameFilter::append(const T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  const size_t at = signature_.size();
  signature_.resize(at + sizeof(T));
  std::memcpy(signature_.data() + at, &value, sizeof(T));
}

void UnchangedFrameFilter::append(const std::string& text) {
  // The length goes first so that neighbouring fields cannot run together: "ab" then "c" must not
  // give the same bytes as "a" then "bc".
  append(text.size());
  signature_ += text;
}

void UnchangedFrameFilter::beginFrame(const engine::Size& designSize) {
  designSize_ = designSize;
  commands_.clear();
  signature_.clear();
  append(designSize);
}

void UnchangedFrameFilter::endFrame() {
  // An unchanged frame returns before the target sees even a beginFrame, so its earlier picture
  // stays.
  drawn_ = force_ || signature_ != lastSignature_;
  if (!drawn_) return;
  force_ = false;
  target_.beginFrame(designSize_);
  for (const auto& command : commands_) command(target_);
  target_.endFrame();
  // Swapping avoids a copy; the old bytes left in the signature are cleared by the next
  // beginFrame.
  lastSignature_.swap(signature_);
}

void UnchangedFrameFilter::drawTexture(const engine::TextureRegion& region, const engine::Rect& quad,
                                       const engine::AffineTransform& world, const engine::Color4B& tint) {
  // Each kind of call starts with its own letter, so different calls with equal arguments still
  // differ in the signature.
  append('T');
  append(region.texture);
  append(region.rect);
  append(region.rotated);
  append(quad);
  append(world);
  append(tint);
  // The capture copies the arguments, because the replay runs after this call has returned.
  commands_.push_back([=](engine::Renderer& r) { r.drawTexture(region, quad, world, tint); });
}

void UnchangedFrameFilter::drawSolidRect(const engine::Rect& quad, const engine::AffineTransform& world,
                                         const engine::Color4B& color) {
  append('S');
  append(quad);
  append(world);
  append(color);
  commands_.push_back([=](engine::Renderer& r) { r.drawSolidRect(quad, world, color); });
}

void UnchangedFrameFilter::drawText(const std::string& text, const engine::TextStyle& style, const engine::Size& box,
                                    const engine::AffineTransform& world, const engine::Color4B& color) {
  append('X');
  append(text);
  append(style.font);
  append(style.size);
  append(style.dimensions);
  append(style.align);
  append(style.verticalAlign);
  append(box);
  append(world);
  append(color);
  commands_.push_back([=](engine::Renderer& r) { r.drawText(text, style, box, world, color); });
}

void UnchangedFrameFilter::pushClip(const engine::Rect& worldRect) {
  append('C');
  append(worldRect);
  commands_.push_back([=](engine::Renderer& r) { r.pushClip(worldRect); });
}

void UnchangedFrameFilter::popClip() {
  append('P');
  commands_.push_back([](engine::Renderer& r) { r.popClip(); });
}

}  // namespace desktop
