/*
 * Keeps one configuration object for the whole program and fills it from a property list, key by
 * key, with a built-in text for a key that is absent. The first access reads the file; a reload
 * overwrites the same object, so references from shared() stay valid.
 */
#include "GameConfig.h"

#include "engine/base/Log.h"
#include "engine/data/PlistReader.h"

namespace {

constexpr const char* kConfigFile = "GameConfig.plist";

GameConfig& config() {
  static GameConfig* value = nullptr;
  // The pointer is set before reload() runs, because reload() calls config() again and would
  // otherwise recurse without end.
  if (!value) {
    value = new GameConfig();
    GameConfig::reload();
  }
  return *value;
}

}  // namespace

const GameConfig& GameConfig::shared() { return config(); }

void GameConfig::reload() {
  GameConfig& c = config();
  engine::ValueMap file = engine::readDictionaryFile(kConfigFile);
  // A key removed from the file goes back to its fallback on the next reload, since each field is
  // assigned anew.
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
  engine::Value lines;
  if (auto it = file.find("credit_lines"); it != file.end()) {
    lines = it->second;
    if (!lines.isArray()) engine::logProblem(std::string(kConfigFile) + ": \"credit_lines\" is not an array of texts");
  }
  // The loop covers all five slots even when the file has three lines, so a reload leaves no old
  // text in the last two.
  for (int i = 0; i < kCreditLines; ++i) {
    c.creditLines[static_cast<size_t>(i)] = lines.at(static_cast<size_t>(i)).asString();
  }
}
