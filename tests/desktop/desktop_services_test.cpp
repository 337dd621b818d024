/*
 * Installs a full set of services twice, with recording off and on, and makes the same calls on
 * the audio, analytics and host each time. The answers must be equal in both passes; only the
 * number of events in the shared log may differ.
 */
#include "engine/services/Analytics.h"
#include "engine/services/Audio.h"
#include "engine/services/EventLog.h"
#include "engine/services/Host.h"
#include "engine/services/HostOverrides.h"
#include "engine/services/Services.h"
#include "platform/desktop/DesktopServices.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

/// A host that knows the day of the week only.
class WeekHost : public engine::NullHost {
 public:
  std::optional<int> callStaticIntMethod(const std::string&, const std::string& method, const std::string&) override {
    // Any other method has no answer here, so the hour checked below can come only from the
    // override.
    if (method == "getCurrentWeek") return 2;
    return std::nullopt;
  }
};

TEST(DesktopServicesTest, CallsOnTheOutsideWorldAreKeptOnlyForAController) {
  for (bool recorded : {false, true}) {
    SCOPED_TRACE(recorded ? "control mode" : "a window");
    // The log is shared by the process, so events from before would spoil the count.
    engine::EventLog::shared().clear();
    engine::OverridingHost* overrides =
        desktop::installServices(std::make_unique<engine::NullAudio>(), std::make_unique<engine::NullAnalytics>(),
                                 std::make_unique<WeekHost>(), {"getCurrentHour=23"}, recorded);
    ASSERT_NE(overrides, nullptr);
    engine::Services::audio().playEffect("touch.ogg");
    engine::Services::analytics().event("Square_Dash");
    // The host's own answers and the overriding ones both come through.
    EXPECT_EQ(engine::Services::host().callStaticIntMethod("TimeUtil", "getCurrentWeek", "()I"), 2);
    EXPECT_EQ(engine::Services::host().callStaticIntMethod("TimeUtil", "getCurrentHour", "()I"), 23);
    // One effect, one analytics event and two host calls make four.
    EXPECT_EQ(engine::EventLog::shared().events().size(), recorded ? 4u : 0u);
    engine::Services::reset();
  }
  engine::EventLog::shared().clear();
}

}  // namespace
