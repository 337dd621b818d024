#include "engine/testing/ControlServer.h"

#include "engine/base/Log.h"
#include "engine/data/KeyValueStore.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/services/Clock.h"
#include "engine/services/EventLog.h"
#include "engine/services/HostOverrides.h"
#include "engine/testing/SceneInspector.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>

namespace engine {
namespace {

using Json = nlohmann::json;

constexpr double kFramesPerSecond = 60.0;

Json ok() { return {{"ok", true}}; }

Json fail(const std::string& error) { return {{"ok", false}, {"error", error}}; }

std::string tooLongError() {
  return "the line is longer than " + std::to_string(ControlServer::kMaxLineBytes) + " bytes";
}

// Answers never throw on odd text (a label or a file name that is not UTF-8).
std::string dumpLine(const Json& answer) { return answer.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The pointer leads into `request` and is valid only as long as that is. A field present with a
// JSON null gives a non-null pointer, a difference that the host request depends on.
const Json* field(const Json& request, const char* name) {
  auto it = request.find(name);
  return it == request.end() ? nullptr : &*it;
}

// A field of another type counts as absent, so callers give one error for both cases.
std::optional<std::string> textField(const Json& request, const char* name) {
  const Json* value = field(request, name);
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

// The reader keeps non-negative integers as unsigned, so the two kinds are range-checked
// separately before narrowing. 2147483647 passes, 2147483648 is refused rather than wrapped, and
// 1.0 is refused because it is a floating-point number.
std::optional<int> intValue(const Json& value) {
  if (!value.is_number_integer()) return std::nullopt;
  if (value.is_number_unsigned()) {
    auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(number);
  }
  auto number = value.get<std::int64_t>();
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(number);
}

// The limit is checked on the double, before the narrowing to float, and applies to both signs.
std::optional<float> coordinate(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  double number = value.get<double>();
  if (!std::isfinite(number) || std::fabs(number) > ControlServer::kMaxCoordinate) return std::nullopt;
  return static_cast<float>(number);
}

std::optional<Vec2> pointFields(const Json& request) {
  const Json* x = field(request, "x");
  const Json* y = field(request, "y");
  if (!x || !y) return std::nullopt;
  auto px = coordinate(*x), py = coordinate(*y);
  if (!px || !py) return std::nullopt;
  return Vec2(*px, *py);
}

// Takes the null pointer that field returns for a missing name, so callers can pass its result
// straight in. Anything but exactly two coordinates is refused.
std::optional<Vec2> pointArray(const Json* value) {
  if (!value || !value->is_array() || value->size() != 2) return std::nullopt;
  auto px = coordinate((*value)[0]), py = coordinate((*value)[1]);
  if (!px || !py) return std::nullopt;
  return Vec2(*px, *py);
}

std::optional<TouchPhase> phaseNamed(const std::string& name) {
  if (name == "began") return TouchPhase::Began;
  if (name == "moved") return TouchPhase::Moved;
  if (name == "ended") return TouchPhase::Ended;
  if (name == "cancelled") return TouchPhase::Cancelled;
  return std::nullopt;
}

// How deep arrays and objects nest in `line`, counted outside strings; stops
// counting once past `limit`, so a line of a million brackets costs one pass.
int nestingDepth(std::string_view line, int limit) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : line) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      if (deepest > limit) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// Reads one line of `in` into `line`, keeping at most `limit` bytes of it; the
// rest of a longer line is read and dropped. False at the end of input with nothing read.
bool readLine(std::istream& in, std::string& line, size_t limit, bool& tooLong) {
  line.clear();
  tooLong = false;
  std::streambuf* buffer = in.rdbuf();
  bool readAny = false;
  for (;;) {
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      return readAny;
    }
    readAny = true;
    if (c == '\n') return true;
    if (line.size() < limit) {
      line.push_back(static_cast<char>(c));
    } else {
      tooLong = true;
    }
  }
}

// The shared tail of an error message; the caller puts the name of its op in front.
const std::string kPointError = "needs finite numbers \"x\" and \"y\" within " +
                                std::to_string(static_cast<long>(ControlServer::kMaxCoordinate)) + " points";

}  // namespace

// `clock` and `host` are not owned and may be null: frames then run without advancing a clock, and
// host answers cannot be overridden. The input driver gets a callback that captures `this`, so the
// server must stay at the same address while the driver is in use. A new op needs an entry in this
// table to be reachable.
ControlServer::ControlServer(ManualClock* clock, OverridingHost* host, ControlHooks hooks)
    : clock_(clock), host_(host), hooks_(std::move(hooks)), input_([this] { runFrame(); }) {
  handlers_ = {
      {"step", &ControlServer::step},     {"tree", &ControlServer::tree}, {"find", &ControlServer::find},
      {"touch", &ControlServer::touch},   {"tap", &ControlServer::tap},   {"swipe", &ControlServer::swipe},
      {"key", &ControlServer::key},       {"app", &ControlServer::app},   {"store", &ControlServer::store},
      {"events", &ControlServer::events}, {"host", &ControlServer::host}, {"screenshot", &ControlServer::screenshot},
      {"quit", &ControlServer::quit},
  };
}

// The clock moves first, so that code run by the main loop already reads the new frame's time. The
// hook comes last and sees the finished frame.
void ControlServer::runFrame() {
  if (clock_) clock_->advance(kFrameSeconds);
  Director::shared().mainLoop(static_cast<float>(kFrameSeconds));
  ++frames_;
  if (hooks_.afterFrame) hooks_.afterFrame();
}

std::string ControlServer::handleLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // The JSON reader stops at a NUL byte as if the text ended there; the request is the whole line.
  if (line.find('\0') != std::string_view::npos) return dumpLine(fail("the line is not JSON: it holds a NUL byte"));
  if (line.size() > kMaxLineBytes) return dumpLine(fail(tooLongError()));
  if (nestingDepth(line, kMaxNesting) > kMaxNesting) {
    return dumpLine(fail("the request nests deeper than " + std::to_string(kMaxNesting) + " levels"));
  }
  Json request = Json::parse(line.begin(), line.end(), nullptr, false);
  if (request.is_discarded()) return dumpLine(fail("the line is not JSON"));
  if (!request.is_object()) return dumpLine(fail("a request is a JSON object"));
  try {
    return dumpLine(handle(request));
  } catch (const Json::exception& error) {
    // Every argument is checked before use; this only keeps the session alive if one slipped through.
    return dumpLine(fail(std::string("bad request: ") + error.what()));
  }
}

ControlServer::Json ControlServer::handle(const Json& request) {
  auto op = textField(request, "op");
  if (!op) return fail("a request needs a string \"op\"");
  auto it = handlers_.find(*op);
  if (it == handlers_.end()) return fail("unknown op: " + *op);
  return (this->*(it->second))(request);
}

bool ControlServer::sessionOver() const {
  return quit_ || Director::shared().endRequested() || (hooks_.stopRequested && hooks_.stopRequested());
}

int ControlServer::run(std::istream& in, std::ostream& out) {
  std::string line;
  bool tooLong = false;
  while (!sessionOver() && readLine(in, line, kMaxLineBytes, tooLong)) {
    out << (tooLong ? dumpLine(fail(tooLongError())) : handleLine(line)) << '\n';
    out.flush();
    if (!out) break;  // nobody reads the answers any more: the session is over
  }
  finish();
  return 0;
}

// Works once; later calls return at the top. The flag is set before the hook runs, so a hook that
// calls back into finish does not repeat the work. The store is flushed first, in case the hook
// ends the process.
void ControlServer::finish() {
  if (finished_) return;
  finished_ = true;
  KeyValueStore::shared().flush();
  if (hooks_.quit) hooks_.quit();
}

ControlServer::Json ControlServer::step(const Json& request) {
  const Json* seconds = field(request, "seconds");
  if (!seconds || !seconds->is_number()) return fail("step needs a number \"seconds\"");
  double value = seconds->get<double>();
  if (!(value >= 0 && value <= kMaxStepSeconds)) {
    return fail("\"seconds\" must be between 0 and " + std::to_string(static_cast<int>(kMaxStepSeconds)));
  }
  // Fractions of a frame carry over, so that many short steps add up to the time they asked for.
  owedFrames_ += value * kFramesPerSecond;
  auto frames = static_cast<long long>(std::floor(owedFrames_ + 0.5));
  owedFrames_ -= static_cast<double>(frames);
  // A signal or the game's own end cuts a long step short; the answer says how far it got.
  for (long long i = 0; i < frames && !sessionOver(); ++i) runFrame();
  return {{"ok", true}, {"time", time()}};
}

ControlServer::Json ControlServer::tree(const Json&) {
  Json answer = SceneInspector::inspectRunningScene();
  // The flag is added to the inspector's own object, so the scene's fields sit beside "ok" at the
  // top level.
  answer["ok"] = true;
  return answer;
}

// Each filter is optional, and one that is absent leaves the query's default in place. A filter of
// the wrong type is an error rather than ignored, so a mistyped request does not quietly match
// other nodes.
ControlServer::Json ControlServer::find(const Json& request) {
  NodeQuery query;
  if (const Json* name = field(request, "class")) {
    if (!name->is_string()) return fail("find: \"class\" must be a string");
    query.className = name->get<std::string>();
  }
  if (const Json* tag = field(request, "tag")) {
    auto value = intValue(*tag);
    if (!value) return fail("find: \"tag\" must be an integer");
    query.tag = *value;
  }
  if (const Json* frame = field(request, "frame")) {
    if (!frame->is_string()) return fail("find: \"frame\" must be a string");
    query.frame = frame->get<std::string>();
  }
  if (const Json* within = field(request, "within")) {
    if (!within->is_array()) return fail("find: \"within\" must be an array of child indexes");
    for (const Json& index : *within) {
      auto value = intValue(index);
      // Indexes become size_t below, where a negative one would turn into a huge number.
      if (!value || *value < 0) return fail("find: \"within\" must be an array of child indexes");
      query.within.push_back(static_cast<size_t>(*value));
    }
  }
  if (const Json* children = field(request, "children")) {
    if (!children->is_boolean()) return fail("find: \"children\" must be true or false");
    query.children = children->get<bool>();
  }
  if (const Json* fields = field(request, "fields")) {
    bool named = fields->is_array();
    // Anything but an array is swapped for an empty one, so the loop is skipped and the error
    // below is reached. One name that is not a string clears the flag for good and leads to the
    // same error.
    for (const Json& name : named ? *fields : Json::array()) {
      if (!name.is_string()) named = false;
      if (named) query.fields.push_back(name.get<std::string>());
    }
    if (!named) return fail("find: \"fields\" must be an array of field names");
  }
  std::optional<Json> nodes = SceneInspector::find(query);
  // The inspector gives no list in both cases, so the running scene is checked to tell them apart.
  if (!nodes) return fail(Director::shared().getRunningScene() ? "find: \"within\" names no node" : "no running scene");
  return {{"ok", true}, {"nodes", std::move(*nodes)}};
}

ControlServer::Json ControlServer::touch(const Json& request) {
  auto name = textField(request, "phase");
  // A missing phase and an unknown one both end as nullopt and share one error.
  auto phase = name ? phaseNamed(*name) : std::nullopt;
  if (!phase) return fail("touch needs \"phase\": began, moved, ended or cancelled");
  auto point = pointFields(request);
  if (!point) return fail("touch " + kPointError);
  input_.touch(*phase, *point);
  return ok();
}

ControlServer::Json ControlServer::tap(const Json& request) {
  auto point = pointFields(request);
  if (!point) return fail("tap " + kPointError);
  input_.tap(*point);
  return ok();
}

ControlServer::Json ControlServer::swipe(const Json& request) {
  // A missing end arrives as a null pointer, which pointArray refuses like any other bad value.
  auto from = pointArray(field(request, "from"));
  auto to = pointArray(field(request, "to"));
  if (!from || !to) {
    return fail("swipe needs \"from\" and \"to\" as [x, y], finite and within " +
                std::to_string(static_cast<long>(kMaxCoordinate)) + " points");
  }
  input_.swipe(*from, *to);
  return ok();
}

ControlServer::Json ControlServer::key(const Json& request) {
  auto name = textField(request, "key");
  // "back" is the one key there is; other names are refused before anything is dispatched.
  if (!name || *name != "back") return fail("key needs \"key\": back");
  Director::shared().dispatchBackKey();
  return ok();
}

ControlServer::Json ControlServer::app(const Json& request) {
  auto event = textField(request, "event");
  if (!event || (*event != "background" && *event != "foreground")) {
    return fail("app needs \"event\": background or foreground");
  }
  // Looked up after the event name is checked, so a misspelled event gets the same error whether
  // or not an application exists.
  Application* application = Application::shared();
  if (!application) return fail("no application is running");
  if (*event == "background") {
    application->enterBackground();
  } else {
    application->enterForeground();
  }
  return ok();
}

ControlServer::Json ControlServer::store(const Json& request) {
  auto getKey = textField(request, "get");
  auto setKey = textField(request, "set");
  // The two are equal when both are given or neither is, so exactly one must be present. A key
  // that is not a string counts as not given.
  if (getKey.has_value() == setKey.has_value()) return fail("store needs a string \"get\" or \"set\" key");
  const std::string& key = getKey ? *getKey : *setKey;
  if (key.empty()) return fail("store needs a non-empty key");
  // The type is required for reading as well, because it picks which typed getter of the store is
  // called.
  auto type = textField(request, "type");
  if (!type || (*type != "bool" && *type != "int" && *type != "float")) {
    return fail("store needs \"type\": bool, int or float");
  }
  KeyValueStore& kv = KeyValueStore::shared();

  if (getKey) {
    Json value;
    if (*type == "bool") {
      value = kv.getBoolForKey(key);
    } else if (*type == "int") {
      value = kv.getIntegerForKey(key);
    } else {
      value = SceneInspector::number(kv.getFloatForKey(key));
    }
    return {{"ok", true}, {"value", value}};
  }

  const Json* value = field(request, "value");
  if (!value) return fail("store set needs a \"value\"");
  bool stored = false;
  if (*type == "bool") {
    if (!value->is_boolean()) return fail("store set of a bool needs true or false");
    stored = kv.setBoolForKey(key, value->get<bool>());
  } else if (*type == "int") {
    auto number = intValue(*value);
    if (!number) return fail("store set of an int needs a 32-bit integer");
    stored = kv.setIntegerForKey(key, *number);
  } else {
    // The range is checked on the double, since converting a value beyond the float range is
    // undefined behaviour in C++.
    if (!value->is_number() || std::fabs(value->get<double>()) > std::numeric_limits<float>::max()) {
      return fail("store set of a float needs a number within the float range");
    }
    stored = kv.setFloatForKey(key, static_cast<float>(value->get<double>()));
  }
  // The value has passed its checks by now, so a refusal is reported as a problem with the key.
  if (!stored) return fail("the store refuses the key: " + KeyValueStore::keyProblem(key));
  return ok();
}

ControlServer::Json ControlServer::events(const Json&) {
  Json list = Json::array();
  // The same shared log that the recording wrappers write to by default. A music event comes out
  // flat, such as kind "music", action "play", name "bgm.ogg"; the texts are moved into the
  // answer, not copied.
  for (ServiceEvent& event : EventLog::shared().take()) {
    Json item = {{"kind", event.kind}};
    for (auto& [name, text] : event.fields) {
      // Fields share one object with the event's kind, so a field of that name is skipped to keep
      // it from overwriting the kind.
      if (name != "kind") item[name] = std::move(text);
    }
    list.push_back(std::move(item));
  }
  return {{"ok", true}, {"events", std::move(list)}};
}

ControlServer::Json ControlServer::host(const Json& request) {
  auto callback = textField(request, "callback");
  auto answer = textField(request, "answer");
  // Exactly one of the two: "callback" calls into the game as the host would, "answer" fixes what
  // the game gets when it calls the host.
  if (callback.has_value() == answer.has_value()) return fail("host needs a string \"callback\" or \"answer\"");
  const Json* value = field(request, "value");

  if (callback) {
    std::string text;
    if (const Json* given = field(request, "text")) {
      if (!given->is_string()) return fail("host callback \"text\" must be a string");
      text = given->get<std::string>();
    }
    // Text and value are optional for a callback and default to "" and 0, the same defaults as
    // deliver itself.
    int number = 0;
    if (value) {
      auto parsed = intValue(*value);
      if (!parsed) return fail("host callback \"value\" must be a 32-bit integer");
      number = *parsed;
    }
    if (!HostCallbacks::deliver(*callback, text, number)) return fail("no host callback named " + *callback);
    return ok();
  }

  // Needed only from here on; callbacks above work without an overriding host.
  if (!host_) return fail("this host cannot be overridden");
  if (!value) return fail("host answer needs \"value\": an integer, or null for a missing method");
  // An explicit null marks the method as missing, while a request without "value" was already
  // refused above.
  if (value->is_null()) {
    host_->setMissing(*answer);
    return ok();
  }
  auto number = intValue(*value);
  if (!number) return fail("host answer \"value\" must be a 32-bit integer or null");
  host_->setAnswer(*answer, *number);
  return ok();
}

ControlServer::Json ControlServer::screenshot(const Json& request) {
  auto path = textField(request, "path");
  if (!path || path->empty()) return fail("screenshot needs a string \"path\"");
  if (!hooks_.screenshot) return fail("screenshots are not available");
  std::string why;
  if (!hooks_.screenshot(*path, why)) {
    return fail("could not write a screenshot to " + *path + (why.empty() ? "" : ": " + why));
  }
  return ok();
}

ControlServer::Json ControlServer::quit(const Json&) {
  // Only sets the flag: run still writes this answer, then leaves its loop and calls finish.
  quit_ = true;
  return ok();
}

}  // namespace engine
