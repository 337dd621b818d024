/*
 * Forwards audio, analytics and host calls to a wrapped service and leaves events in a log of what
 * was asked. Audio and analytics events are written before the call is forwarded; host events are
 * written after it, because they include the outcome. Events are small maps of strings under the
 * kinds "music", "sound", "analytics" and "host". What the inner service returns goes back to the
 * caller unchanged.
 */
#include "engine/services/Recording.h"

#include <filesystem>

namespace engine {
namespace {

// Events name files as the game asked for them, without the resource folder.
std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

// A null inner is replaced by a NullAudio, so the forwarding methods can use inner_ without a
// check.
RecordingAudio::RecordingAudio(std::unique_ptr<Audio> inner, EventLog& log)
    : inner_(inner ? std::move(inner) : std::make_unique<NullAudio>()), log_(log) {}

// Music events all get the same two fields here: playing "res/bgm.ogg" gives action "play" and
// name "bgm.ogg".
void RecordingAudio::music(const std::string& action, const std::string& path) {
  log_.record({"music", {{"action", action}, {"name", fileName(path)}}});
}

void RecordingAudio::preloadBackgroundMusic(const std::string& path) { inner_->preloadBackgroundMusic(path); }
void RecordingAudio::preloadEffect(const std::string& path) { inner_->preloadEffect(path); }

void RecordingAudio::playBackgroundMusic(const std::string& path, bool loop) {
  // Stop, pause and resume are given no path, so the last one played is kept to name the music in
  // their events.
  currentMusic_ = path;
  music("play", path);
  inner_->playBackgroundMusic(path, loop);
}

void RecordingAudio::stopBackgroundMusic() {
  music("stop", currentMusic_);
  inner_->stopBackgroundMusic();
}

bool RecordingAudio::isBackgroundMusicPlaying() const { return inner_->isBackgroundMusicPlaying(); }

unsigned RecordingAudio::playEffect(const std::string& path, bool loop) {
  log_.record({"sound", {{"name", fileName(path)}}});
  return inner_->playEffect(path, loop);
}

void RecordingAudio::stopAllEffects() { inner_->stopAllEffects(); }

void RecordingAudio::pauseAll() {
  music("pause", currentMusic_);
  inner_->pauseAll();
}

void RecordingAudio::resumeAll() {
  music("resume", currentMusic_);
  inner_->resumeAll();
}

RecordingAnalytics::RecordingAnalytics(std::unique_ptr<Analytics> inner, EventLog& log)
    : inner_(inner ? std::move(inner) : std::make_unique<NullAnalytics>()), log_(log) {}

// The text field is left out when empty: note("page_begin", "Shop") records a name and a text,
// note("background") a name alone.
void RecordingAnalytics::note(const std::string& name, const std::string& text) {
  ServiceEvent event{"analytics", {{"name", name}}};
  if (!text.empty()) event.fields["text"] = text;
  log_.record(std::move(event));
}

void RecordingAnalytics::startWithAppKey(const std::string& appKey, const std::string& channel) {
  // The key is configuration, not something to spread around: record only that a start happened.
  note("start", channel);
  // The inner client still gets the real key; just the event goes without it.
  inner_->startWithAppKey(appKey, channel);
}

void RecordingAnalytics::applicationDidEnterBackground() {
  note("background");
  inner_->applicationDidEnterBackground();
}

void RecordingAnalytics::applicationWillEnterForeground() {
  note("foreground");
  inner_->applicationWillEnterForeground();
}

void RecordingAnalytics::event(const std::string& name) {
  note(name);
  inner_->event(name);
}

void RecordingAnalytics::beginLogPageView(const std::string& page) {
  note("page_begin", page);
  inner_->beginLogPageView(page);
}

void RecordingAnalytics::endLogPageView(const std::string& page) {
  note("page_end", page);
  inner_->endLogPageView(page);
}

void RecordingAnalytics::applicationWillTerminate() {
  note("end");
  inner_->applicationWillTerminate();
}

RecordingHost::RecordingHost(std::unique_ptr<Host> inner, EventLog& log)
    : inner_(inner ? std::move(inner) : std::make_unique<NullHost>()), log_(log) {}

std::optional<int> RecordingHost::callStaticIntMethod(const std::string& classPath, const std::string& method,
                                                      const std::string& signature) {
  // The inner host is asked first, since the event holds its answer: 3 is logged as "3", nullopt
  // as "missing".
  auto answer = inner_->callStaticIntMethod(classPath, method, signature);
  log_.record({"host", {{"call", method}, {"text", answer ? std::to_string(*answer) : "missing"}}});
  return answer;
}

bool RecordingHost::callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                         const std::string& signature, const std::string& text) {
  bool found = inner_->callStaticVoidMethod(classPath, method, signature, text);
  ServiceEvent event{"host", {{"call", method}, {"text", text}}};
  // The field is present just for a method that was not found, so a reader can test for its
  // presence.
  if (!found) event.fields["missing"] = "true";
  log_.record(std::move(event));
  return found;
}

bool RecordingHost::callInstanceVoidMethod(const std::string& classPath, const std::string& getter,
                                           const std::string& getterSignature, const std::string& method,
                                           const std::string& signature) {
  bool found = inner_->callInstanceVoidMethod(classPath, getter, getterSignature, method, signature);
  // This call takes no text, but the event keeps an empty field so that it has the same shape as
  // one from callStaticVoidMethod.
  ServiceEvent event{"host", {{"call", method}, {"text", ""}}};
  if (!found) event.fields["missing"] = "true";
  log_.record(std::move(event));
  return found;
}

}  // namespace engine
