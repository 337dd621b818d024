/*
 * Keeps one configuration object for the whole process and fills it from the property list on
 * first use. A key that is absent from the file takes the fallback given beside it, so each field
 * has a value even without the file. A later reload writes into the same object, so references
 * handed out by shared() stay valid and see the new values.
 */
#include "GameConfig.h"

#include "engine/base/Log.h"
#include "engine/data/PlistReader.h"

namespace {

constexpr const char* kConfigFile = "GameConfig.plist";

GameConfig& config() {
  static GameConfig* value = nullptr;
  if (!value) {
    // The pointer is set before reload() runs, because reload() calls config() itself; with the
    // pointer still null that call would create another object and recurse without end.
    value = new GameConfig();
    GameConfig::reload();
  }
  return *value;
}

GameConfig::Credits readCredits(const engine::ValueMap& file, const char* headingKey, const char* headingFallback,
                                const char* linesKey) {
  GameConfig::Credits out;
  auto heading = file.find(headingKey);
  out.heading = heading == file.end() ? headingFallback : heading->second.asString();
  // Stays a default value when the key is absent, and the loop below then reads its lines from
  // that.
  engine::Value lines;
  if (auto it = file.find(linesKey); it != file.end()) {
    lines = it->second;
    if (!lines.isArray())
      engine::logProblem(std::string(kConfigFile) + ": \"" + linesKey + "\" is not an array of texts");
  }
  for (size_t i = 0; i < out.lines.size(); ++i) out.lines[i] = lines.at(i).asString();
  return out;
}

}  // namespace

const GameConfig& GameConfig::shared() { return config(); }

void GameConfig::reload() {
  GameConfig& c = config();
  engine::ValueMap file = engine::readDictionaryFile(kConfigFile);
  // Only an absent key brings the fallback; a key that is present with an empty text keeps the
  // empty text.
  auto text = [&file](const char* key, const char* fallback) {
    auto it = file.find(key);
    return it == file.end() ? std::string(fallback) : it->second.asString();
  };
  c.analyticsAppKey = text("analytics_app_key", "");
  c.analyticsChannel = text("analytics_channel", "desktop");
  c.timeUtilClass = text("time_util_class", "com/snoutdash/game/TimeUtil");
  c.hostActivityClass = text("host_activity_class", "com/snoutdash/game/HostActivity");
  c.shareMention = text("share_mention", "@Snoutdash");
  c.shareLink = text("share_link", "https://snoutdash.example/");
  c.rateLink = text("rate_link", "https://snoutdash.example/rate");
  c.youkuLink = text("youku_link", "https://snoutdash.example/video");
  c.youtubeLink = text("youtube_link", "https://snoutdash.example/videos");
  c.facebookLink = text("facebook_link", "https://snoutdash.example/social");
  c.twitterLink = text("twitter_link", "https://snoutdash.example/news");
  c.weiboLink = text("weibo_link", "https://snoutdash.example/news-cn");
  c.moreGamesLink = text("more_games_link", "https://snoutdash.example/more");
  c.versionLine = text("version_line", "Snoutdash");
  c.creditsEnglish = readCredits(file, "credit_heading", "CREDITS:", "credit_lines");
  c.creditsOther = readCredits(file, "credit_heading_zh", "制作人员：", "credit_lines_zh");
}
