#pragma once

#include <array>
#include <string>

/// Values the game takes from configuration ("GameConfig.plist" beside the
/// other content), with built-in fallbacks for a file that is missing or
/// lacks a key: the analytics key and channel, the host's class paths, the
/// share texts' mention and link, the links of the settings screen and the
/// tutorial, the settings screen's version line and credits.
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

  /// Pages of the game's maker that the settings screen and the tutorial open
  /// through the host: video channels, social and microblog pages, further games.
  std::string youkuLink;
  std::string youtubeLink;
  std::string facebookLink;
  std::string twitterLink;
  std::string weiboLink;
  std::string moreGamesLink;

  static constexpr int kCreditLines = 5;
  /// The settings screen's credits panel in one language.
  struct Credits {
    std::string heading;
    /// A missing line reads as empty.
    std::array<std::string, kCreditLines> lines;
  };
  /// The settings screen's product name and version.
  std::string versionLine;
  /// The credits on an English device ("credit_heading", "credit_lines") and
  /// on every other ("credit_heading_zh", "credit_lines_zh").
  Credits creditsEnglish;
  Credits creditsOther;
  const Credits& credits(bool english) const { return english ? creditsEnglish : creditsOther; }
};
