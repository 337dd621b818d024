#pragma once

#include "engine/services/Analytics.h"
#include "engine/services/Audio.h"
#include "engine/services/Clock.h"
#include "engine/services/Host.h"
#include "engine/services/Renderer.h"

#include <memory>

namespace engine {

/// The services the game reaches the outside world through. Each starts as
/// its null implementation; backends and tests install their own. The
/// registry owns what is installed.
class Services {
 public:
  static Audio& audio();
  static Analytics& analytics();
  static Host& host();
  static TextMetrics& textMetrics();
  static const Clock& clock();

  static void setAudio(std::unique_ptr<Audio> audio);
  static void setAnalytics(std::unique_ptr<Analytics> analytics);
  static void setHost(std::unique_ptr<Host> host);
  static void setTextMetrics(std::unique_ptr<TextMetrics> metrics);
  static void setClock(std::unique_ptr<Clock> clock);

  /// Back to the null implementations (and a real clock).
  static void reset();
};

}  // namespace engine
