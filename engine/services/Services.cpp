#include "engine/services/Services.h"

#include <algorithm>
#include <sstream>

namespace engine {
namespace {

struct Registry {
  std::unique_ptr<Audio> audio = std::make_unique<NullAudio>();
  std::unique_ptr<Analytics> analytics = std::make_unique<NullAnalytics>();
  std::unique_ptr<Host> host = std::make_unique<NullHost>();
  std::unique_ptr<TextMetrics> textMetrics = std::make_unique<ApproximateTextMetrics>();
  std::unique_ptr<Clock> clock = std::make_unique<RealClock>();
};

Registry& registry() {
  // Never destroyed: nodes released at exit may still reach a service.
  static Registry* r = new Registry();
  return *r;
}

// Keeps the rule that a slot is never null, which the getters rely on when they dereference. The
// old service is destroyed here, so references handed out for it earlier become invalid.
template <typename T, typename Fallback>
void install(std::unique_ptr<T>& slot, std::unique_ptr<T> value) {
  slot = value ? std::move(value) : std::make_unique<Fallback>();
}

}  // namespace

Audio& Services::audio() { return *registry().audio; }
Analytics& Services::analytics() { return *registry().analytics; }
Host& Services::host() { return *registry().host; }
TextMetrics& Services::textMetrics() { return *registry().textMetrics; }
const Clock& Services::clock() { return *registry().clock; }

void Services::setAudio(std::unique_ptr<Audio> audio) { install<Audio, NullAudio>(registry().audio, std::move(audio)); }
void Services::setAnalytics(std::unique_ptr<Analytics> analytics) {
  install<Analytics, NullAnalytics>(registry().analytics, std::move(analytics));
}
void Services::setHost(std::unique_ptr<Host> host) { install<Host, NullHost>(registry().host, std::move(host)); }
void Services::setTextMetrics(std::unique_ptr<TextMetrics> metrics) {
  install<TextMetrics, ApproximateTextMetrics>(registry().textMetrics, std::move(metrics));
}
void Services::setClock(std::unique_ptr<Clock> clock) { install<Clock, RealClock>(registry().clock, std::move(clock)); }

// Destroys the installed services just as the setters do, so fetch references again afterwards.
void Services::reset() {
  Registry& r = registry();
  r.audio = std::make_unique<NullAudio>();
  r.analytics = std::make_unique<NullAnalytics>();
  r.host = std::make_unique<NullHost>();
  r.textMetrics = std::make_unique<ApproximateTextMetrics>();
  r.clock = std::make_unique<RealClock>();
}

uint64_t newRendererNumber() {
  static uint64_t counter = 0;
  return ++counter;
}

// The longest line gives the width and the line breaks give the height: "ab\nabc" at size 10 is 3
// * 10 * 0.6 = 18 wide and 2 * 10 * 1.2 = 24 high. Empty text is 0 wide but still one line high.
Size ApproximateTextMetrics::measure(const std::string& text, const TextStyle& style) {
  constexpr float kCharWidthEm = 0.6f;
  constexpr float kLineHeightEm = 1.2f;
  size_t longest = 0, lines = 1, current = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      ++lines;
      current = 0;
      continue;
    }
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte "é" counts
    // once.
    if ((c & 0xC0) != 0x80) longest = std::max(longest, ++current);  // count code points, not bytes
  }
  Size size{static_cast<float>(longest) * style.size * kCharWidthEm,
            static_cast<float>(lines) * style.size * kLineHeightEm};
  // A box side above zero replaces the estimate on that axis alone. Text is not wrapped to the
  // width, so the height still follows the line breaks.
  if (style.dimensions.width > 0) size.width = style.dimensions.width;
  if (style.dimensions.height > 0) size.height = style.dimensions.height;
  return size;
}

}  // namespace engine
