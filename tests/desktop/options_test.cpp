/*
 * Checks how command-line arguments and the environment become the desktop program's options.
 * parseOptions gets both as plain values, so no test has to change the real environment. A result
 * is either ok with options filled in or refused with an error text, and the tests cover defaults,
 * accepted forms, refused forms and the choice of language from the locale.
 */
#include "platform/desktop/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using desktop::Environment;
using desktop::parseOptions;
using engine::LanguageType;

// The fields are LC_ALL, LANG and the executable's directory, in that order. Null stands for a
// variable that is not set.
const Environment kEnglishHome{nullptr, "en_GB.UTF-8", "/opt/snoutdash"};

TEST(OptionsTest, NoArgumentsGiveTheDefaults) {
  desktop::ParsedOptions parsed = parseOptions({}, kEnglishHome);
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  const desktop::Options& o = parsed.options;
  EXPECT_FALSE(o.headless);
  EXPECT_FALSE(o.control);
  EXPECT_FALSE(o.manualClock());
  EXPECT_EQ(o.dataDir, "");
  // Without --resources, the folder is taken from beside the executable: its directory plus
  // "/Resources".
  EXPECT_EQ(o.resourcesDir, "/opt/snoutdash/Resources");
  EXPECT_EQ(o.language, LanguageType::English);
  EXPECT_EQ(o.frameSize, engine::Size(720, 1280));
  EXPECT_FALSE(o.seed.has_value());
  EXPECT_FALSE(o.screenshotAt.has_value());
  EXPECT_TRUE(o.hostOverrides.empty());
  EXPECT_FALSE(o.level.has_value());
  EXPECT_EQ(o.screen, "");
  EXPECT_FALSE(o.help);
}

TEST(OptionsTest, EveryOptionIsRead) {
  // Values may follow as the next argument or after "=". Only the first "=" separates, so
  // "--host=share=missing" yields "share=missing". Repeated --host options add up in the order
  // given.
  desktop::ParsedOptions parsed =
      parseOptions({"--headless", "--data-dir", "/tmp/d", "--resources=/srv/res", "--lang", "zh", "--frame", "480x800",
                    "--seed", "4294967295", "--host", "getCurrentWeek=0", "--host=share=missing", "--level", "12"},
                   kEnglishHome);
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  const desktop::Options& o = parsed.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.resourcesDir, "/srv/res");
  EXPECT_EQ(o.language, LanguageType::Chinese);
  EXPECT_EQ(o.frameSize, engine::Size(480, 800));
  // This is the largest 32-bit unsigned value, 2^32 - 1; one more is refused in the table of bad
  // command lines.
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_EQ(o.hostOverrides, (std::vector<std::string>{"getCurrentWeek=0", "share=missing"}));
  EXPECT_EQ(o.level, 12);

  desktop::ParsedOptions shot =
      parseOptions({"--screenshot", "a.png", "--at", "2.5", "--screen", "MapScene"}, kEnglishHome);
  ASSERT_TRUE(shot.ok()) << shot.error;
  EXPECT_EQ(shot.options.screenshotFile, "a.png");
  EXPECT_EQ(shot.options.screenshotAt, 2.5);
  EXPECT_EQ(shot.options.screen, "MapScene");
  // Taking a screenshot at a given moment switches to the manual clock, as --control does on its
  // own below.
  EXPECT_TRUE(shot.options.manualClock());

  desktop::ParsedOptions control = parseOptions({"--control", "--help"}, kEnglishHome);
  ASSERT_TRUE(control.ok());
  EXPECT_TRUE(control.options.manualClock());
  EXPECT_TRUE(control.options.help);
}

TEST(OptionsTest, BadCommandLinesAreRefusedWithAReason) {
  // Besides malformed values, this covers combinations: --at and --screenshot need each other, a
  // screenshot excludes --control, and --level cannot go with another screen. Numbers must be used
  // up whole, so "12abc" fails, and "nan" is refused although floating-point parsers commonly
  // accept it.
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"extra"},
      {"--data-dir"},
      {"--data-dir", ""},
      {"--headless=yes"},
      {"--lang", "fr"},
      {"--frame", "720"},
      {"--frame", "0x100"},
      {"--frame", "720x1280x3"},
      {"--frame", "99999x100"},
      {"--seed", "-1"},
      {"--seed", "4294967296"},
      {"--seed", "12abc"},
      {"--at", "1"},
      {"--screenshot", "a.png"},
      {"--screenshot", "a.png", "--at", "-1"},
      {"--screenshot", "a.png", "--at", "nan"},
      {"--screenshot", "a.png", "--at", "1e9"},
      {"--screenshot", "a.png", "--at", "1", "--control"},
      {"--host", "getCurrentWeek"},
      {"--host", "=3"},
      {"--host", "getCurrentWeek=soon"},
      {"--level", "0"},
      {"--level", "x"},
      {"--screen", "Nowhere"},
      {"--level", "3", "--screen", "MainMenu"},
  };
  for (const auto& args : cases) {
    // The arguments are joined only to name the failing case in the output.
    std::string shown;
    for (const std::string& arg : args) shown += arg + " ";
    SCOPED_TRACE(shown);
    desktop::ParsedOptions parsed = parseOptions(args, kEnglishHome);
    EXPECT_FALSE(parsed.ok());
    // A refusal without a reason would leave the user with nothing to go on, so the text is
    // checked as well.
    EXPECT_FALSE(parsed.error.empty());
  }
}

TEST(OptionsTest, LanguageComesFromTheLocaleUnlessGiven) {
  struct Case {
    const char* lcAll;
    const char* lang;
    LanguageType expected;
  };
  // A non-empty LC_ALL decides before LANG. With neither set, or with the plain "C" and "POSIX"
  // locales, the language is English, and a locale in a further language gives Other rather than
  // English.
  const Case cases[] = {
      {nullptr, nullptr, LanguageType::English},
      {nullptr, "en_US.UTF-8", LanguageType::English},
      {nullptr, "C", LanguageType::English},
      {nullptr, "C.UTF-8", LanguageType::English},
      {nullptr, "POSIX", LanguageType::English},
      {nullptr, "zh_CN.UTF-8", LanguageType::Chinese},
      {"zh_TW.UTF-8", "en_US.UTF-8", LanguageType::Chinese},  // LC_ALL wins
      {"", "zh_CN", LanguageType::Chinese},                   // an empty LC_ALL does not count
      {nullptr, "fr_FR.UTF-8", LanguageType::Other},
  };
  for (const Case& c : cases) {
    // Null is replaced first, since building a std::string from a null pointer is undefined.
    SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "(unset)") + " / " + (c.lang ? c.lang : "(unset)"));
    // Each row is checked directly and again through parseOptions, so the two cannot drift apart.
    EXPECT_EQ(desktop::languageFromLocale(c.lcAll, c.lang), c.expected);
    EXPECT_EQ(parseOptions({}, {c.lcAll, c.lang, "."}).options.language, c.expected);
  }
  // An explicit --lang beats the locale, whatever its letter case.
  EXPECT_EQ(parseOptions({"--lang", "en"}, {nullptr, "zh_CN", "."}).options.language, LanguageType::English);
  EXPECT_EQ(parseOptions({"--lang", "EN"}, {nullptr, "zh_CN", "."}).options.language, LanguageType::English);
  EXPECT_EQ(parseOptions({"--lang=Zh"}, {nullptr, "en_GB", "."}).options.language, LanguageType::Chinese);
}

TEST(OptionsTest, ExecutableDirectoryIsWhereThisTestRuns) {
  std::string dir = desktop::executableDirectory();
  EXPECT_FALSE(dir.empty());
  // A bare "." would follow the current directory instead of the executable.
  EXPECT_NE(dir, ".");
}

}  // namespace
