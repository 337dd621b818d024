/*
 * Puts a layer of configured answers over the platform's host, then hands audio, analytics and
 * host to the engine's services, either directly or each inside a recording wrapper.
 */
#include "platform/desktop/DesktopServices.h"

#include "engine/base/Log.h"
#include "engine/services/HostOverrides.h"
#include "engine/services/Recording.h"
#include "engine/services/Services.h"

namespace desktop {

engine::OverridingHost* installServices(std::unique_ptr<engine::Audio> audio,
                                        std::unique_ptr<engine::Analytics> analytics,
                                        std::unique_ptr<engine::Host> host, const std::vector<std::string>& hostAnswers,
                                        bool recorded) {
  auto overriding = std::make_unique<engine::OverridingHost>(std::move(host));
  // Taken before the unique_ptr is moved on; the move leaves the object where it is, so this
  // pointer can still be returned at the end.
  engine::OverridingHost* overrides = overriding.get();
  for (const std::string& answer : hostAnswers) {
    if (!overrides->applyOverride(answer)) engine::logProblem("ignored the host answer \"" + answer + "\"");
  }
  if (recorded) {
    engine::Services::setAudio(std::make_unique<engine::RecordingAudio>(std::move(audio)));
    engine::Services::setAnalytics(std::make_unique<engine::RecordingAnalytics>(std::move(analytics)));
    // The recorder is the outer layer, so calls answered by an override pass through it too.
    engine::Services::setHost(std::make_unique<engine::RecordingHost>(std::move(overriding)));
  } else {
    engine::Services::setAudio(std::move(audio));
    engine::Services::setAnalytics(std::move(analytics));
    engine::Services::setHost(std::move(overriding));
  }
  return overrides;
}

}  // namespace desktop
