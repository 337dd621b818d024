#pragma once

#include "engine/base/Geometry.h"
#include "engine/runtime/Device.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

/// The screens the `--screen` shortcut can open.
inline constexpr std::array<std::string_view, 8> kQaScreens = {
    "MainMenu", "MapChooseScene", "MapScene", "TopTenLayer", "GameMode2", "GameMode3", "SettingLayer", "HelpLayer"};

/// The longest game time `--at` may ask for, in seconds.
inline constexpr double kMaxScreenshotSeconds = 3600.0;
/// The largest frame side `--frame` accepts, in pixels.
inline constexpr int kMaxFrameSide = 16384;

/// The desktop executable's command line, parsed and with its defaults filled in.
struct Options {
  bool headless = false;
  bool control = false;
  std::string dataDir;       ///< empty: the store's default folder
  std::string resourcesDir;  ///< content folder: --resources, else "Resources" beside the executable
  engine::LanguageType language = engine::LanguageType::English;
  engine::Size frameSize{720, 1280};  ///< pixels
  std::optional<uint32_t> seed;
  std::string screenshotFile;              ///< with `screenshotAt`: write this PNG and exit
  std::optional<double> screenshotAt;      ///< game seconds
  std::vector<std::string> hostOverrides;  ///< "METHOD=VALUE", in the order given
  std::optional<int> level;                ///< QA: open this level after start-up
  std::string screen;                      ///< QA: open this screen after start-up (one of kQaScreens)
  bool help = false;

  /// The clock moves only when told: in control mode and for a screenshot at a game time.
  bool manualClock() const { return control || screenshotAt.has_value(); }
};

/// The result of parsing: the options, or what was wrong with the command line.
struct ParsedOptions {
  Options options;
  std::string error;
  bool ok() const { return error.empty(); }
};

/// What the defaults depend on besides the arguments.
struct Environment {
  const char* lcAll = nullptr;  ///< LC_ALL, or null when unset
  const char* lang = nullptr;   ///< LANG, or null when unset
  std::string executableDir;    ///< the folder holding the executable
};

/// Parses `args` (without the program name). Both "--opt VALUE" and "--opt=VALUE" work.
ParsedOptions parseOptions(const std::vector<std::string>& args, const Environment& environment);
/// Parses the process's own command line and environment.
ParsedOptions parseCommandLine(int argc, char** argv);
/// The device language a locale setting names: LC_ALL wins over LANG; "en…",
/// unset, "C" and "POSIX" are English, "zh…" Chinese, anything else Other.
engine::LanguageType languageFromLocale(const char* lcAll, const char* lang);
/// The folder of the running executable (from /proc/self/exe), or "." when unknown.
std::string executableDirectory();
/// The --help text.
std::string usage();

}  // namespace desktop
