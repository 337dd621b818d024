#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Analytics;
class Audio;
class Host;
class OverridingHost;
}  // namespace engine

namespace desktop {

/// Makes `audio`, `analytics` and `host` the engine's services, the host
/// answering as `hostAnswers` say ("METHOD=VALUE"; one it cannot use is
/// logged and ignored). With `recorded`, every call on them also goes to the
/// engine's event log, for a controller to take (`--control`); without, nothing
/// is kept, since nobody would take it and the log would grow for as long as
/// the game runs. Returns the host's overrides, owned by the services.
engine::OverridingHost* installServices(std::unique_ptr<engine::Audio> audio,
                                        std::unique_ptr<engine::Analytics> analytics,
                                        std::unique_ptr<engine::Host> host, const std::vector<std::string>& hostAnswers,
                                        bool recorded);

}  // namespace desktop
