/*
 * Turns the command line and a few environment values into checked options, or into the first
 * error met. The loop splits each argument into a name and a value, checks that the option may
 * have one, then converts and range-checks it with the small parsers at the top. Rules that
 * involve two options wait until the loop is done, so the order of arguments does not matter to
 * them. The environment comes in as a parameter, which keeps the parser itself independent of the
 * process it runs in.
 */
#include "platform/desktop/Options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

namespace desktop {
namespace {

// A text shorter than the prefix is simply unequal, since substr stops at its end.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The whole text must be the number: "12px" stops early and is refused, as are spaces, a leading
// plus and values outside T. An unsigned T refuses a minus sign too.
template <typename T>
std::optional<T> wholeNumber(std::string_view text) {
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Takes a std::string because strtod needs a terminated text. The finite check turns away "inf",
// "nan" and numbers too large for a double, which strtod itself accepts or returns as infinity.
std::optional<double> decimal(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<engine::Size> frameSize(std::string_view text) {
  // Only the first cross splits, so "720x1280x2" leaves "1280x2" as the height, which is not a
  // whole number and fails.
  auto cross = text.find_first_of("xX");
  if (cross == std::string_view::npos) return std::nullopt;
  auto width = wholeNumber<int>(text.substr(0, cross));
  auto height = wholeNumber<int>(text.substr(cross + 1));
  if (!width || !height || *width < 1 || *height < 1 || *width > kMaxFrameSide || *height > kMaxFrameSide) {
    return std::nullopt;
  }
  return engine::Size(static_cast<float>(*width), static_cast<float>(*height));
}

// The same form the desktop host accepts: a method name, then an integer or "missing".
bool validHostOverride(std::string_view text) {
  // The first equals sign ends the method name; "a=b=3" has the value "b=3" and is refused.
  auto equals = text.find('=');
  if (equals == std::string_view::npos || equals == 0) return false;
  std::string_view value = text.substr(equals + 1);
  return value == "missing" || wholeNumber<int>(value).has_value();
}

// Makes an empty environment variable count as unset, so an empty LC_ALL lets LANG decide.
const char* nonEmpty(const char* value) { return value && *value ? value : nullptr; }

// Options that take a value; the rest are switches.
constexpr std::array<std::string_view, 10> kValueOptions = {"--data-dir", "--resources",  "--lang", "--frame",
                                                            "--seed",     "--screenshot", "--at",   "--host",
                                                            "--level",    "--screen"};

}  // namespace

engine::LanguageType languageFromLocale(const char* lcAll, const char* lang) {
  const char* locale = nonEmpty(lcAll) ? lcAll : nonEmpty(lang);
  if (!locale) return engine::LanguageType::English;
  std::string_view name = locale;
  // "C." covers forms such as "C.UTF-8", and the "en" prefix covers "en_US.UTF-8".
  if (name == "C" || name == "POSIX" || startsWith(name, "C.") || startsWith(name, "en")) {
    return engine::LanguageType::English;
  }
  if (startsWith(name, "zh")) return engine::LanguageType::Chinese;
  return engine::LanguageType::Other;
}

std::string executableDirectory() {
  std::error_code error;
  // The error_code overload reports failure without throwing, so the caller gets "." instead of an
  // exception.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || exe.empty()) return ".";
  return exe.parent_path().string();
}

std::string usage() {
  return "usage: snoutdash [options]\n"
         "  --headless               no window; draw off-screen\n"
         "  --control                read JSON requests on stdin, answer on stdout (manual clock)\n"
         "  --data-dir DIR           where the saved state lives (default: the real save, see README)\n"
         "  --resources DIR          where the content files are (default: Resources beside the executable)\n"
         "  --lang en|zh             the device language, in any case (default: from LC_ALL / LANG)\n"
         "  --frame WxH              the device frame in pixels (default 720x1280)\n"
         "  --seed N                 seeds the random source\n"
         "  --screenshot FILE --at SECONDS\n"
         "                           write a PNG of the frame at that game time, then exit\n"
         "  --host METHOD=VALUE      the host answers METHOD with VALUE (an integer, or missing); repeatable\n"
         "  --level N                open level N after start-up (exit code 2 if it cannot be played)\n"
         "  --screen NAME            open a screen after start-up: MainMenu, MapChooseScene, MapScene,\n"
         "                           TopTenLayer, GameMode2, GameMode3, SettingLayer, HelpLayer\n"
         "  --help                   show this text\n";
}

ParsedOptions parseOptions(const std::vector<std::string>& args, const Environment& environment) {
  ParsedOptions parsed;
  Options& options = parsed.options;
  options.language = languageFromLocale(environment.lcAll, environment.lang);
  bool resourcesGiven = false;

  // Returns a copy of the result with the message set. Options read before the error are still in
  // it, so callers have to check ok() before using them.
  auto fail = [&parsed](std::string message) {
    parsed.error = std::move(message);
    return parsed;
  };

  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    // Splits at the first equals sign only: "--host=getHour=9" becomes "--host" with the value
    // "getHour=9". Arguments without the two dashes are left whole.
    if (auto equals = name.find('='); startsWith(name, "--") && equals != std::string::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    // The branches below dereference the value without a check of their own. That holds because
    // each option that reads one is listed in kValueOptions; a new one must be added there as
    // well.
    bool takesValue = std::find(kValueOptions.begin(), kValueOptions.end(), name) != kValueOptions.end();
    if (takesValue && !value) {
      if (i + 1 >= args.size()) return fail(name + " needs a value");
      // The increment makes the loop skip the argument just used as a value. It is taken whatever
      // it looks like, even with leading dashes.
      value = args[++i];
    }
    if (!takesValue && value) return fail(name + " takes no value");

    if (name == "--headless") {
      options.headless = true;
    } else if (name == "--control") {
      options.control = true;
    } else if (name == "--help" || name == "-h") {
      // Only sets the flag; parsing goes on, so a bad argument elsewhere is still reported.
      options.help = true;
    } else if (name == "--data-dir") {
      if (value->empty()) return fail("--data-dir needs a folder");
      options.dataDir = *value;
    } else if (name == "--resources") {
      if (value->empty()) return fail("--resources needs a folder");
      options.resourcesDir = *value;
      // Remembered so that the default folder at the end does not replace the one given.
      resourcesGiven = true;
    } else if (name == "--lang") {
      std::string code = *value;
      // The lambda takes an unsigned char because tolower is undefined for negative values other
      // than EOF, which a plain char may hold.
      std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
      if (code == "en") {
        options.language = engine::LanguageType::English;
      } else if (code == "zh") {
        options.language = engine::LanguageType::Chinese;
      } else {
        return fail("--lang must be en or zh, not \"" + *value + "\"");
      }
    } else if (name == "--frame") {
      auto size = frameSize(*value);
      if (!size)
        return fail("--frame must be WxH in pixels (1.." + std::to_string(kMaxFrameSide) + "), not \"" + *value + "\"");
      options.frameSize = *size;
    } else if (name == "--seed") {
      // The 32-bit type sets the range: both "-1" and "4294967296" fail to parse.
      auto seed = wholeNumber<uint32_t>(*value);
      if (!seed) return fail("--seed must be an integer from 0 to 4294967295, not \"" + *value + "\"");
      options.seed = *seed;
    } else if (name == "--screenshot") {
      if (value->empty()) return fail("--screenshot needs a file name");
      options.screenshotFile = *value;
    } else if (name == "--at") {
      auto seconds = decimal(*value);
      if (!seconds || *seconds < 0 || *seconds > kMaxScreenshotSeconds) {
        return fail("--at must be a number of seconds from 0 to " +
                    std::to_string(static_cast<int>(kMaxScreenshotSeconds)) + ", not \"" + *value + "\"");
      }
      options.screenshotAt = *seconds;
    } else if (name == "--host") {
      if (!validHostOverride(*value))
        return fail("--host must be METHOD=VALUE (an integer or missing), not \"" + *value + "\"");
      // Repeats add up here, while for the other options with a value the last one given wins.
      options.hostOverrides.push_back(*value);
    } else if (name == "--level") {
      auto level = wholeNumber<int>(*value);
      if (!level || *level < 1) return fail("--level must be a level number from 1, not \"" + *value + "\"");
      options.level = *level;
    } else if (name == "--screen") {
      // Checked against the fixed list, so a misspelt name ends in an error here rather than after
      // the game has started.
      if (std::find(kQaScreens.begin(), kQaScreens.end(), *value) == kQaScreens.end()) {
        return fail("--screen does not know \"" + *value + "\"");
      }
      options.screen = *value;
    } else {
      return fail("unknown option \"" + name + "\"");
    }
  }

  // The test is for presence, not for zero: "--at 0" is a valid time.
  if (!options.screenshotFile.empty() && !options.screenshotAt) return fail("--screenshot needs --at SECONDS");
  if (options.screenshotAt && options.screenshotFile.empty()) return fail("--at needs --screenshot FILE");
  // Both modes run on the manual clock, but one exits at a set time while the other waits for
  // requests.
  if (options.screenshotAt && options.control) return fail("--screenshot and --control do not go together");
  if (options.level && !options.screen.empty()) return fail("--level and --screen do not go together");
  if (!resourcesGiven) options.resourcesDir = (std::filesystem::path(environment.executableDir) / "Resources").string();
  return parsed;
}

ParsedOptions parseCommandLine(int argc, char** argv) {
  // Skips the program name, and copes with an argc of 0, where there is none to skip and the list
  // is empty.
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return parseOptions(args, {std::getenv("LC_ALL"), std::getenv("LANG"), executableDirectory()});
}

}  // namespace desktop
