/*
 * Checks the desktop's answers to the calls the game makes by Java class, method name and
 * signature. The fixture builds a host whose clock, link opener and clipboard are replaced by
 * members the tests can set or read, and gathers log lines by level. Results meant for the game's
 * callbacks wait in the main thread queue, so tests drain it before they look for them. Two tests
 * build a host with default options instead, to reach the system clock and the real way of
 * starting a browser.
 */
#include "engine/base/Log.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/services/HostOverrides.h"
#include "platform/desktop/DesktopHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kTimeUtil = "com/snoutdash/game/TimeUtil";
constexpr const char* kActivity = "com/snoutdash/game/HostActivity";

// Weekdays count from Sunday as 0, as in the C library. Fields not set here, such as the date,
// stay zero.
std::tm at(int weekday, int hour, int minute, int second) {
  std::tm t{};
  t.tm_wday = weekday;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

class DesktopHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::setLogToStderr(false);
    sink_ = engine::addLogSink([this](engine::LogLevel level, std::string_view line) {
      (level == engine::LogLevel::Problem ? problems_ : infos_).emplace_back(line);
    });
    // The queue and the callbacks are shared by the whole process, so each test starts with an
    // empty queue and TearDown clears both.
    engine::MainThreadQueue::markMainThread();
    engine::MainThreadQueue::clear();
    desktop::DesktopHostOptions options;
    // Reads now_ at each call, so a test can change the time after the host is made.
    options.localTime = [this] { return now_; };
    options.openLink = [this](const std::string& url) {
      opened_.push_back(url);
      return true;
    };
    options.copyText = [this](const std::string& text) { copied_.push_back(text); };
    host_ = desktop::makeDesktopHost(std::move(options));
  }
  void TearDown() override {
    engine::HostCallbacks::unregisterAll();
    engine::MainThreadQueue::clear();
    // The sink writes into this fixture, so it must be gone before the fixture is.
    engine::removeLogSink(sink_);
    engine::setLogToStderr(true);
  }
  std::optional<int> intMethod(const char* method) { return host_->callStaticIntMethod(kTimeUtil, method, "()I"); }
  // The signatures are JNI's: the first method takes nothing and returns an object, the second
  // takes nothing and returns void.
  bool instanceMethod(const char* method) {
    return host_->callInstanceVoidMethod(kActivity, "getInstance", "()Ljava/lang/Object;", method, "()V");
  }
  bool staticTextMethod(const char* method, const std::string& text) {
    return host_->callStaticVoidMethod(kActivity, method, "(Ljava/lang/String;)V", text);
  }

  std::tm now_ = at(3, 13, 45, 30);  // a Wednesday
  std::unique_ptr<engine::Host> host_;
  std::vector<std::string> opened_, copied_, problems_, infos_;
  int sink_ = 0;
};

TEST(WeekDays, WeekStartsOnMonday) {
  struct Case {
    int tmWday;
    const char* day;
    int weekIndex;
    int weekDay;
  };
  // The C library puts Sunday first with 0, while here it closes the week: (0 + 6) % 7 gives index
  // 6 and Monday's (1 + 6) % 7 gives 0. The day number is the index plus one.
  const Case cases[] = {{1, "Monday", 0, 1}, {2, "Tuesday", 1, 2},  {3, "Wednesday", 2, 3}, {4, "Thursday", 3, 4},
                        {5, "Friday", 4, 5}, {6, "Saturday", 5, 6}, {0, "Sunday", 6, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    EXPECT_EQ(desktop::weekIndexFromWeekday(c.tmWday), c.weekIndex);
    EXPECT_EQ(desktop::weekDayFromWeekday(c.tmWday), c.weekDay);
  }
}

TEST_F(DesktopHostTest, TimeMethodsAnswerFromTheLocalClock) {
  EXPECT_EQ(intMethod("getCurrentWeek"), 2);
  EXPECT_EQ(intMethod("getWeekDay"), 3);
  EXPECT_EQ(intMethod("getCurrentHour"), 13);
  EXPECT_EQ(intMethod("getCurrentMinute"), 45);
  EXPECT_EQ(intMethod("getCurrentSecond"), 30);
  now_ = at(0, 23, 59, 60);  // Sunday night, in a leap second
  EXPECT_EQ(intMethod("getCurrentWeek"), 6);
  EXPECT_EQ(intMethod("getWeekDay"), 7);
  // Second 60 is held at 59, so the game sees no value outside 0 to 59.
  EXPECT_EQ(intMethod("getCurrentSecond"), 59);
}

// With the real clock the values can't be known beforehand, so only their ranges are checked.
TEST_F(DesktopHostTest, SystemClockAnswersInRange) {
  auto host = desktop::makeDesktopHost();
  auto week = host->callStaticIntMethod(kTimeUtil, "getCurrentWeek", "()I");
  auto hour = host->callStaticIntMethod(kTimeUtil, "getCurrentHour", "()I");
  ASSERT_TRUE(week && hour);
  EXPECT_GE(*week, 0);
  EXPECT_LE(*week, 6);
  EXPECT_GE(*hour, 0);
  EXPECT_LE(*hour, 23);
}

TEST(WebLinks, OnlyHttpAndHttpsLinksWithAHostPass) {
  struct Case {
    const char* url;
    bool web;
  };
  const Case cases[] = {
      {"https://example.com/snoutdash", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"ftp://example.com", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https:example.com", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {" https://example.com", false},
      {"-https://example.com", false},
      {"https://example.com/\nrm -rf", false},
      {"https://exa mple.com", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(desktop::isWebLink(c.url), c.web);
  }
}

TEST_F(DesktopHostTest, OpenUrlOpensWebLinksOnlyAndLogsTheRest) {
  EXPECT_TRUE(staticTextMethod("openUrl", "https://example.com/a?b=c"));
  // True even for a refused link: it says that the host has the method, not that something was
  // opened.
  EXPECT_TRUE(staticTextMethod("openUrl", "file:///etc/passwd"));
  EXPECT_EQ(opened_, std::vector<std::string>{"https://example.com/a?b=c"});
  ASSERT_EQ(problems_.size(), 1u);
  EXPECT_NE(problems_[0].find("file:///etc/passwd"), std::string::npos);
}

TEST_F(DesktopHostTest, BrowserLauncherGetsTheLinkAsOneArgumentWithoutAShell) {
  namespace fs = std::filesystem;
  // The process number keeps test runs at the same time out of each other's directory.
  fs::path dir = fs::temp_directory_path() / ("snoutdash_fake_browser_" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path seen = dir / "seen.txt";
  fs::remove(seen);
  {
    std::ofstream script(dir / "xdg-open");
    // The script writes the number of its arguments and the first of them to a ".part" file, then
    // renames it. The wait below looks for the final name, so it can't find a half-written file.
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << seen.string() << ".part\"\nmv \"" << seen.string()
           << ".part\" \"" << seen.string() << "\"\n";
  }
  fs::permissions(dir / "xdg-open", fs::perms::owner_all);
  const char* oldPath = std::getenv("PATH");
  std::string savedPath = oldPath ? oldPath : "";
  // Put first so that the fake xdg-open is found before an installed one. The old path stays
  // behind it because the script itself needs mv.
  setenv("PATH", (dir.string() + ":" + savedPath).c_str(), 1);

  auto host = desktop::makeDesktopHost();
  // A shell would split this at ";", "&" and "|" and run what stands in "$(id)" and the
  // backquotes, so only a direct start delivers it unchanged.
  const std::string url = "https://example.com/a;b&c=$(id)|`id`";
  EXPECT_TRUE(host->callStaticVoidMethod(kActivity, "openUrl", "(Ljava/lang/String;)V", url));
  setenv("PATH", savedPath.c_str(), 1);
  // The host starts the opener and goes on; give it time even on a busy machine.
  for (int i = 0; i < 3000 && !fs::exists(seen); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(seen);
  std::stringstream got;
  got << in.rdbuf();
  // The leading 1 is the argument count.
  EXPECT_EQ(got.str(), "1\n" + url + "\n");
  EXPECT_TRUE(problems_.empty());
  host.reset();
  fs::remove_all(dir);
}

TEST_F(DesktopHostTest, ShareCopiesTheTextAndLogsIt) {
  EXPECT_TRUE(staticTextMethod("share", "I scored 1200 in Snoutdash!"));
  EXPECT_EQ(copied_, std::vector<std::string>{"I scored 1200 in Snoutdash!"});
  // Stops the test here if nothing was logged, as back() on an empty vector is undefined.
  ASSERT_FALSE(infos_.empty());
  EXPECT_NE(infos_.back().find("I scored 1200"), std::string::npos);
}

// Signing in asks the game to show its sign-out button and the other way round, so the callback
// names run opposite to the methods called. Each result arrives only when the queue is drained.
TEST_F(DesktopHostTest, SignInStateComesBackThroughTheCallbacksNextFrame) {
  std::vector<std::string> delivered;
  for (const char* name : {"nativeShowSignIn", "nativeShowSignOut"}) {
    engine::HostCallbacks::registerCallback(name,
                                            [&delivered, name](const std::string&, int) { delivered.push_back(name); });
  }
  EXPECT_TRUE(instanceMethod("signInGoogle"));
  EXPECT_TRUE(delivered.empty());  // not inside the game's own call
  engine::MainThreadQueue::drain();
  EXPECT_EQ(delivered, std::vector<std::string>{"nativeShowSignOut"});
  EXPECT_TRUE(dynamic_cast<desktop::DesktopHost&>(*host_).isSignedIn());

  EXPECT_TRUE(instanceMethod("signOutGoogle"));
  engine::MainThreadQueue::drain();
  EXPECT_EQ(delivered, (std::vector<std::string>{"nativeShowSignOut", "nativeShowSignIn"}));
  EXPECT_FALSE(dynamic_cast<desktop::DesktopHost&>(*host_).isSignedIn());
}

TEST_F(DesktopHostTest, AdvertisementsAreLoggedOnly) {
  EXPECT_TRUE(instanceMethod("loadAD"));
  EXPECT_TRUE(instanceMethod("showAD"));
  // No callback is queued for the game.
  EXPECT_EQ(engine::MainThreadQueue::pending(), 0u);
  EXPECT_TRUE(problems_.empty());
  ASSERT_GE(infos_.size(), 2u);
}

// A method is found only under its own kind of call: "share" exists as a static text method, yet
// asking it for an int or calling it on the instance fails. Unknown names fail as well, and so
// does the known "showAD" when the instance is fetched through "getActivity".
TEST_F(DesktopHostTest, EverythingElseIsMissing) {
  EXPECT_EQ(intMethod("getCurrentYear"), std::nullopt);
  EXPECT_EQ(intMethod("share"), std::nullopt);
  EXPECT_FALSE(staticTextMethod("getCurrentWeek", ""));
  EXPECT_FALSE(staticTextMethod("signInGoogle", ""));
  EXPECT_FALSE(instanceMethod("share"));
  EXPECT_FALSE(instanceMethod("rateApp"));
  EXPECT_FALSE(host_->callInstanceVoidMethod(kActivity, "getActivity", "()Ljava/lang/Object;", "showAD", "()V"));
  EXPECT_TRUE(copied_.empty());
  EXPECT_TRUE(opened_.empty());
}

TEST_F(DesktopHostTest, OverridesWrapTheDesktopHost) {
  // Takes the fixture's host, so host_ is null from here on and the helpers that use it must not
  // be called.
  engine::OverridingHost host(std::move(host_));
  ASSERT_TRUE(host.applyOverride("getCurrentWeek=0"));
  // "missing" makes the method answer as if the host did not have it.
  ASSERT_TRUE(host.applyOverride("getCurrentHour=missing"));
  EXPECT_EQ(host.callStaticIntMethod(kTimeUtil, "getCurrentWeek", "()I"), 0);
  EXPECT_EQ(host.callStaticIntMethod(kTimeUtil, "getCurrentHour", "()I"), std::nullopt);
  // Without an override the call reaches the desktop host, whose clock stands at 13:45.
  EXPECT_EQ(host.callStaticIntMethod(kTimeUtil, "getCurrentMinute", "()I"), 45);
}

}  // namespace
