#pragma once

#include <string>

/// Values the game takes from configuration ("GameConfig.plist" beside the
/// other content), with built-in fallbacks for a file that is missing or
/// lacks a key: the analytics key and channel, the host's class paths, the
/// share texts' mention and link, the settings screen's links and credits.
class GameConfig {
 public:
  static const GameConfig& shared();
  /// Reads the configuration file again (tests, and start-up once the search paths are set).
  static void reload();

  std::string analyticsAppKey;
  std::string analyticsChannel;
  std::string timeUtilClass;
  std::string hostActivityClass;
  std::string shareMention;
  std::string shareLink;
  std::string rateLink;
  std::string moreGamesLink;
  std::string credits;
};
