/*
 * Feeds JSON request lines to a control server and checks both the answers and the effects on the
 * director, clock, key-value store, event log and host. Single requests go through handleLine,
 * mostly by way of the ask and expectOk helpers, while the session tests give run whole streams
 * and check what it writes and where it stops reading. The server acts on the outside through
 * hooks, which here count or record into fixture members. The store, the event log and the host
 * callbacks are shared objects, so they are reset around each test.
 */
#include "engine/data/KeyValueStore.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Clock.h"
#include "engine/services/EventLog.h"
#include "engine/services/HostOverrides.h"
#include "engine/testing/ControlServer.h"
#include "support/EngineFixture.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using testing_support::EngineTest;
using testing_support::ProbeLayer;

// Constructing one is enough for app requests to reach it; no test registers it or starts it.
class CountingApplication : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override { ++backgrounds; }
  void applicationWillEnterForeground() override { ++foregrounds; }
  int backgrounds = 0, foregrounds = 0;
};

class ControlServerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "control_server_XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and
    // afterwards the string holds the name of the directory it made.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dataDir_ = pattern;
    ASSERT_TRUE(engine::KeyValueStore::shared().open(dataDir_));
    engine::EventLog::shared().clear();
    engine::HostCallbacks::unregisterAll();
  }

  void TearDown() override {
    // The store is closed before its directory is deleted, and the engine fixture is torn down
    // last, in the reverse of the order in SetUp.
    engine::KeyValueStore::shared().close();
    engine::HostCallbacks::unregisterAll();
    engine::EventLog::shared().clear();
    std::filesystem::remove_all(dataDir_);
    EngineTest::TearDown();
  }

  /// Sends one request and parses the answer.
  json ask(const std::string& line) {
    std::string answer = server_.handleLine(line);
    // The protocol is one answer per line, so a line break inside an answer would split it in two
    // for the reader.
    EXPECT_EQ(answer.find('\n'), std::string::npos) << answer;
    // With false as the third argument a bad text gives a discarded value instead of an exception;
    // the object check then reports it together with the answer.
    json parsed = json::parse(answer, nullptr, false);
    EXPECT_TRUE(parsed.is_object()) << answer;
    return parsed;
  }

  void expectOk(const std::string& line) {
    json answer = ask(line);
    // Compares the whole object, so this fits only requests that answer with nothing beyond "ok".
    EXPECT_EQ(answer, json({{"ok", true}})) << line;
  }

  std::filesystem::path dataDir_;
  // The clock and the host are declared before the server that takes their addresses, so they are
  // built first and destroyed after it.
  engine::ManualClock clock_;
  // There is no real host underneath, so a method without an overriding answer gives nullopt.
  engine::OverridingHost host_{nullptr};
  std::vector<std::string> screenshots_;
  bool screenshotWorks_ = true;
  int quits_ = 0;
  int framesShown_ = 0;
  bool stopAsked_ = false;
  // The hooks are positional: take a screenshot, quit, show a frame, and ask whether to stop.
  engine::ControlServer server_{&clock_, &host_,
                                engine::ControlHooks{
                                    [this](const std::string& path, std::string&) {
                                      screenshots_.push_back(path);
                                      return screenshotWorks_;
                                    },
                                    [this] { ++quits_; },
                                    [this] { ++framesShown_; },
                                    [this] { return stopAsked_; },
                                }};
  std::vector<std::string> journal_;
};

TEST_F(ControlServerTest, BadLinesAnswerAnErrorAndTheSessionGoesOn) {
  // The lines fail at different depths: broken JSON, JSON that is no object, a missing or unknown
  // op, then fields that are absent, of the wrong type or out of range. For example, 4294967296 is
  // 2 to the power 32 and does not fit a 32-bit int, and 1e300 is a valid double but too large for
  // a float.
  const char* bad[] = {
      "",
      "not json",
      "{\"op\":\"step\"",
      "[1,2]",
      "42",
      "{}",
      "{\"op\":7}",
      "{\"op\":\"fly\"}",
      "{\"op\":\"step\"}",
      "{\"op\":\"step\",\"seconds\":\"1\"}",
      "{\"op\":\"step\",\"seconds\":-1}",
      "{\"op\":\"step\",\"seconds\":1e300}",
      "{\"op\":\"touch\",\"phase\":\"hover\",\"x\":1,\"y\":1}",
      "{\"op\":\"touch\",\"phase\":\"began\",\"x\":1}",
      "{\"op\":\"tap\",\"x\":\"1\",\"y\":1}",
      "{\"op\":\"tap\",\"x\":1e9,\"y\":1}",
      "{\"op\":\"swipe\",\"from\":[1],\"to\":[2,2]}",
      "{\"op\":\"swipe\",\"from\":[1,1]}",
      "{\"op\":\"key\",\"key\":\"home\"}",
      "{\"op\":\"app\",\"event\":\"sleep\"}",
      "{\"op\":\"store\",\"get\":\"coin\"}",
      "{\"op\":\"store\",\"get\":\"coin\",\"type\":\"text\"}",
      "{\"op\":\"store\",\"get\":\"coin\",\"set\":\"coin\",\"type\":\"int\"}",
      "{\"op\":\"store\",\"get\":\"\",\"type\":\"int\"}",
      "{\"op\":\"store\",\"set\":\"coin\",\"type\":\"int\"}",
      "{\"op\":\"store\",\"set\":\"coin\",\"type\":\"int\",\"value\":1.5}",
      "{\"op\":\"store\",\"set\":\"coin\",\"type\":\"int\",\"value\":4294967296}",
      "{\"op\":\"store\",\"set\":\"music\",\"type\":\"bool\",\"value\":1}",
      "{\"op\":\"store\",\"set\":\"f\",\"type\":\"float\",\"value\":1e300}",
      "{\"op\":\"host\"}",
      "{\"op\":\"host\",\"callback\":\"nobody\"}",
      "{\"op\":\"host\",\"answer\":\"getCurrentWeek\"}",
      "{\"op\":\"host\",\"answer\":\"getCurrentWeek\",\"value\":\"3\"}",
      "{\"op\":\"screenshot\"}",
  };
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    json answer = ask(line);
    EXPECT_EQ(answer["ok"], false);
    ASSERT_TRUE(answer["error"].is_string());
    EXPECT_FALSE(answer["error"].get<std::string>().empty());
  }
  // Nothing above moved the game or changed the store.
  EXPECT_EQ(server_.time(), 0.0);
  // Several refused requests tried to set "coin", so a value that was stored first and checked
  // later would show up here.
  EXPECT_FALSE(engine::KeyValueStore::shared().hasKey("coin"));
  EXPECT_EQ(ask(R"({"op":"step","seconds":0.5})")["ok"], true);
}

TEST_F(ControlServerTest, TheWholeLineIsTheRequestNulBytesIncluded) {
  using namespace std::string_literals;
  // The s suffix keeps the full length of each literal. Built from a plain character pointer, the
  // string would end at the first NUL and the bytes after it would never reach the server.
  const std::string lines[] = {
      "{\"op\":\"events\"}\0garbage"s,
      "{\"op\":\"events\"} garbage"s,
      "{\"op\":\"events\"}\0"s,
      "\0{\"op\":\"events\"}"s,
      "{\"op\":\"step\",\"seconds\":1}\0{\"op\":\"quit\"}"s,
  };
  for (const std::string& line : lines) {
    // Dumping with ASCII escapes makes the NUL bytes readable in a failure message.
    SCOPED_TRACE(json(line).dump(-1, ' ', true));
    json answer = ask(line);
    EXPECT_EQ(answer["ok"], false);
    EXPECT_TRUE(answer["error"].is_string());
  }
  // The last line holds a valid step before the NUL and a valid quit after it; neither may have
  // run.
  EXPECT_EQ(server_.time(), 0.0);
  EXPECT_FALSE(server_.quitRequested());
}

TEST_F(ControlServerTest, StepRunsWholeFramesAndMovesTheClockWithThem) {
  json answer = ask(R"({"op":"step","seconds":0.5})");
  EXPECT_EQ(answer, json({{"ok", true}, {"time", 0.5}}));
  // Half a second at 60 frames a second is 30 frames, and the frame hook must have been called for
  // each.
  EXPECT_EQ(director().frameCount(), 30u);
  EXPECT_EQ(framesShown_, 30);
  EXPECT_DOUBLE_EQ(clock_.now(), 0.5);

  // Zero seconds is a valid request that runs no frame, unlike a negative time, which is refused.
  EXPECT_EQ(ask(R"({"op":"step","seconds":0})")["time"], 0.5);
  EXPECT_EQ(director().frameCount(), 30u);
}

TEST_F(ControlServerTest, ShortStepsAddUpToTheTimeTheyAskedFor) {
  // One request asks for 0.6 of a frame. Rounding each alone would give 0 or 100 frames in the
  // end, so the remainder has to carry over: 100 times 0.01 is 1 second, or 60 frames.
  for (int i = 0; i < 100; ++i) ask(R"({"op":"step","seconds":0.01})");
  EXPECT_EQ(director().frameCount(), 60u);
  EXPECT_DOUBLE_EQ(server_.time(), 1.0);
}

TEST_F(ControlServerTest, TreeNamesTheMainLayerAndTheStackDepth) {
  runLayer(ProbeLayer::create("game", &journal_));
  json answer = ask(R"({"op":"tree"})");
  EXPECT_EQ(answer["ok"], true);
  // "scene" gives the class of the layer inside, while the root node is the plain Scene that holds
  // it.
  EXPECT_EQ(answer["scene"], "ProbeLayer");
  EXPECT_EQ(answer["depth"], 1);
  EXPECT_EQ(answer["root"]["class"], "Scene");
  EXPECT_EQ(answer["root"]["children"][0]["class"], "ProbeLayer");
}

TEST_F(ControlServerTest, FindAnswersOnlyTheNodesAskedFor) {
  ProbeLayer* layer = ProbeLayer::create("game", &journal_);
  // The layer is child 0 of the scene, so the three pieces have the paths [0,0], [0,1] and [0,2],
  // and the tag 7 occurs twice.
  for (int tag : {7, 8, 7}) {
    engine::Node* piece = engine::Node::create();
    piece->setTag(tag);
    piece->setPosition(static_cast<float>(tag), 1);
    layer->addChild(piece);
  }
  // Puts a sprite one level deeper, at path [0,2,0], to show that the search goes below the
  // layer's own children.
  layer->getChildren()[2]->addChild(engine::Sprite::create());
  runLayer(layer);

  struct Case {
    const char* request;
    std::vector<std::vector<int>> paths;  // of the nodes answered, in order
  };
  // Conditions combine, and "within" limits the search to a subtree that includes its top node:
  // [0,2] with tag 7 finds that very node. No match is a success with an empty list, not an error.
  const Case cases[] = {
      {R"({"op":"find","tag":7})", {{0, 0}, {0, 2}}},        {R"({"op":"find","class":"Sprite"})", {{0, 2, 0}}},
      {R"({"op":"find","class":"Node","tag":8})", {{0, 1}}}, {R"({"op":"find","tag":7,"within":[0,2]})", {{0, 2}}},
      {R"({"op":"find","within":[0,1]})", {{0, 1}}},         {R"({"op":"find","tag":99})", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    json answer = ask(c.request);
    ASSERT_EQ(answer["ok"], true) << answer;
    std::vector<std::vector<int>> paths;
    for (const json& node : answer["nodes"]) {
      paths.push_back(node["path"].get<std::vector<int>>());
      EXPECT_FALSE(node.contains("children"));
    }
    EXPECT_EQ(paths, c.paths);
  }

  // A node answers in the tree's own shape; with "children" it brings its subtree.
  json tree = ask(R"({"op":"tree"})");
  json one = ask(R"({"op":"find","within":[0,2],"children":true})")["nodes"][0];
  // Nodes in the tree answer carry no path, so it is removed before the two shapes are compared.
  one.erase("path");
  EXPECT_EQ(one, tree["root"]["children"][0]["children"][2]);

  // "fields" keeps only the fields named, and the path.
  json slim = ask(R"({"op":"find","tag":8,"fields":["tag","pos","nothing"]})")["nodes"];
  // The position is (tag, 1), hence [8,1]. The unknown field name "nothing" is passed over without
  // an error.
  EXPECT_EQ(slim, json::parse(R"([{"tag":8,"pos":[8,1],"path":[0,1]}])"));

  // A path that leads to no node is an error, in contrast to a search that finds nothing, and so
  // is a filter of the wrong type.
  for (const char* bad :
       {R"({"op":"find","within":[0,9]})", R"({"op":"find","within":[-1]})", R"({"op":"find","tag":"7"})",
        R"({"op":"find","class":3})", R"({"op":"find","children":1})", R"({"op":"find","fields":["tag",2]})"}) {
    SCOPED_TRACE(bad);
    json answer = ask(bad);
    EXPECT_EQ(answer["ok"], false);
    EXPECT_TRUE(answer["error"].is_string());
  }
}

TEST_F(ControlServerTest, TouchTapAndSwipeReachTheTouchDelegates) {
  ProbeLayer* layer = ProbeLayer::create("layer", &journal_);
  layer->setTouchEnabled(true);
  runLayer(layer);

  expectOk(R"({"op":"touch","phase":"began","x":10,"y":20})");
  expectOk(R"({"op":"touch","phase":"cancelled","x":10,"y":20})");
  // A bare touch runs no frame, so a client has to step by itself between the phases.
  EXPECT_EQ(server_.time(), 0.0);
  expectOk(R"({"op":"tap","x":10,"y":20})");
  // A tap spans one frame between its began and its end.
  EXPECT_DOUBLE_EQ(server_.time(), 1.0 / 60.0);
  expectOk(R"({"op":"swipe","from":[100,100],"to":[104,100]})");
  // The total includes the tap's frame, so this swipe of 4 points took three frames.
  EXPECT_DOUBLE_EQ(server_.time(), 4.0 / 60.0);

  std::vector<std::string> touches;
  for (const std::string& entry : journal_) {
    // Frames add update entries and showing the layer adds an enter entry; both are filtered out
    // so that only touch callbacks are compared.
    if (entry != "layer:update" && entry != "layer:enter") touches.push_back(entry);
  }
  EXPECT_EQ(touches, (std::vector<std::string>{"layer:began", "layer:cancelled", "layer:began", "layer:ended",
                                               "layer:began", "layer:moved", "layer:moved", "layer:ended"}));
}

TEST_F(ControlServerTest, BackKeyReachesKeypadLayers) {
  ProbeLayer* layer = ProbeLayer::create("layer", &journal_);
  layer->setKeypadEnabled(true);
  runLayer(layer);
  expectOk(R"({"op":"key","key":"back"})");
  EXPECT_EQ(journal_.back(), "layer:back");
}

TEST_F(ControlServerTest, AppEventsReachTheApplication) {
  // With no application object in existence the request is refused rather than accepted without
  // effect.
  EXPECT_EQ(ask(R"({"op":"app","event":"background"})")["ok"], false);  // none running yet
  CountingApplication app;
  expectOk(R"({"op":"app","event":"background"})");
  expectOk(R"({"op":"app","event":"foreground"})");
  EXPECT_EQ(app.backgrounds, 1);
  EXPECT_EQ(app.foregrounds, 1);
}

TEST_F(ControlServerTest, StoreSetsAndGetsEachType) {
  expectOk(R"({"op":"store","set":"music","type":"bool","value":true})");
  expectOk(R"({"op":"store","set":"coin","type":"int","value":-7})");
  expectOk(R"({"op":"store","set":"volume","type":"float","value":0.1})");

  EXPECT_EQ(engine::KeyValueStore::shared().getIntegerForKey("coin"), -7);
  EXPECT_EQ(ask(R"({"op":"store","get":"music","type":"bool"})"), json({{"ok", true}, {"value", true}}));
  EXPECT_EQ(ask(R"({"op":"store","get":"coin","type":"int"})"), json({{"ok", true}, {"value", -7}}));
  // Compares the raw text, since parsing would hide the digits. A float holds 0.1 as roughly
  // 0.100000001, and the answer must print the short form, not the widened double.
  EXPECT_EQ(server_.handleLine(R"({"op":"store","get":"volume","type":"float"})"), R"({"ok":true,"value":0.1})");
  // A key never set reads as the type's zero.
  EXPECT_EQ(ask(R"({"op":"store","get":"current_level","type":"int"})")["value"], 0);
  // A float whole number is a float; an int accepts a whole number only.
  expectOk(R"({"op":"store","set":"best","type":"float","value":3})");
  // The JSON integer 3 is accepted for a float key, while 1.5 for an int key is among the refused
  // lines above.
  EXPECT_FLOAT_EQ(engine::KeyValueStore::shared().getFloatForKey("best"), 3.0f);
}

TEST_F(ControlServerTest, AStoreKeyTheFileCannotKeepIsRefused) {
  json answer = ask(R"({"op":"store","set":"a\u0001b","type":"int","value":1})");
  EXPECT_EQ(answer["ok"], false);
  EXPECT_NE(answer["error"].get<std::string>().find("control character"), std::string::npos) << answer;
  // Reading the same key is allowed and gives zero, which shows that the refused write stored
  // nothing.
  EXPECT_EQ(ask(R"({"op":"store","get":"a\u0001b","type":"int"})")["value"], 0);
  ASSERT_EQ(problems_.size(), 1u);
  // The reported problem spells the control byte as \x01, so the message itself stays printable.
  EXPECT_NE(problems_[0].find("a\\x01b"), std::string::npos) << problems_[0];
}

TEST_F(ControlServerTest, EventsAreTakenOnceInTheirOrder) {
  engine::EventLog::shared().record({"sound", {{"name", "touch.mp3"}}});
  engine::EventLog::shared().record({"host", {{"call", "share"}, {"text", "hi"}}});
  json answer = ask(R"({"op":"events"})");
  EXPECT_EQ(answer["ok"], true);
  // The fields of an event stand beside its kind in one flat object.
  EXPECT_EQ(answer["events"], json::parse(R"([{"kind":"sound","name":"touch.mp3"},
                                              {"kind":"host","call":"share","text":"hi"}])"));
  // Asking takes the events out of the log, so a second request gets an empty array.
  EXPECT_EQ(ask(R"({"op":"events"})")["events"], json::array());
}

TEST_F(ControlServerTest, EventTextThatIsNotUtf8StillMakesOneJsonLine) {
  // The bytes ff and fe never occur in valid UTF-8, and nlohmann's dump throws on them by default,
  // so the server has to deal with them for ask to get a JSON object back.
  engine::EventLog::shared().record({"log", {{"text", "missing \xff\xfe.png"}}});
  json answer = ask(R"({"op":"events"})");
  EXPECT_EQ(answer["ok"], true);
  EXPECT_EQ(answer["events"].size(), 1u);
}

TEST_F(ControlServerTest, HostCallbacksAreDeliveredAndHostAnswersOverridden) {
  std::string gotText;
  // Starts at -1 so that the 0 delivered for an omitted value can be told from a callback that
  // never ran.
  int gotValue = -1;
  // Captures locals of this test by reference, so it must not be called once the body has
  // returned; TearDown unregisters it.
  engine::HostCallbacks::registerCallback("nativeSendPlayerName", [&](const std::string& text, int value) {
    gotText = text;
    gotValue = value;
  });
  expectOk(R"({"op":"host","callback":"nativeSendPlayerName","text":"Ann"})");
  EXPECT_EQ(gotText, "Ann");
  EXPECT_EQ(gotValue, 0);
  expectOk(R"({"op":"host","callback":"nativeSendPlayerName","value":3})");
  EXPECT_EQ(gotValue, 3);

  expectOk(R"({"op":"host","answer":"getCurrentWeek","value":5})");
  // The request names only the method, so the class and signature passed here do not have to match
  // anything in it.
  EXPECT_EQ(host_.callStaticIntMethod("x/Y", "getCurrentWeek", "()I"), 5);
  // A null value leaves the method without an answer, so the call gives nullopt instead of the
  // earlier 5.
  expectOk(R"({"op":"host","answer":"getCurrentWeek","value":null})");
  EXPECT_EQ(host_.callStaticIntMethod("x/Y", "getCurrentWeek", "()I"), std::nullopt);
}

TEST_F(ControlServerTest, HostAnswerWithoutAnOverridableHostIsRefused) {
  // Both pointers are null and no hooks are given; the request must get an error answer, not a
  // crash.
  engine::ControlServer bare(nullptr, nullptr);
  json answer = json::parse(bare.handleLine(R"({"op":"host","answer":"getCurrentWeek","value":1})"));
  EXPECT_EQ(answer["ok"], false);
}

TEST_F(ControlServerTest, ScreenshotGoesThroughTheHookAndReportsFailure) {
  expectOk(R"({"op":"screenshot","path":"/tmp/a.png"})");
  screenshotWorks_ = false;
  EXPECT_EQ(ask(R"({"op":"screenshot","path":"/tmp/b.png"})")["ok"], false);
  // The failed path is listed too: the hook was called both times, and its false return is what
  // turned the second answer into an error.
  EXPECT_EQ(screenshots_, (std::vector<std::string>{"/tmp/a.png", "/tmp/b.png"}));

  engine::ControlServer bare(nullptr, nullptr);
  EXPECT_EQ(json::parse(bare.handleLine(R"({"op":"screenshot","path":"/tmp/c.png"})"))["ok"], false);
}

TEST_F(ControlServerTest, RunAnswersEachLineUntilQuitThenFlushesTheStore) {
  // The first line ends in a carriage return and a line feed, which must not spoil the request.
  // "oops" gets an error without ending the session, and the step stands after quit to show that
  // it is not read.
  std::istringstream in(
      "{\"op\":\"store\",\"set\":\"coin\",\"type\":\"int\",\"value\":12}\r\n"
      "oops\n"
      "{\"op\":\"quit\"}\n"
      "{\"op\":\"step\",\"seconds\":1}\n");
  std::ostringstream out;

  EXPECT_EQ(server_.run(in, out), 0);

  // The exact text can be compared because nlohmann's default object keeps its keys sorted, so
  // "error" comes before "ok".
  EXPECT_EQ(out.str(), "{\"ok\":true}\n{\"error\":\"the line is not JSON\",\"ok\":false}\n{\"ok\":true}\n");
  EXPECT_EQ(quits_, 1);
  EXPECT_EQ(server_.time(), 0.0);  // nothing after quit is read
  EXPECT_FALSE(engine::KeyValueStore::shared().hasUnsavedChanges());
  // A second store opened on the same directory reads what is on disk, not what the shared store
  // holds in memory.
  engine::KeyValueStore reread;
  ASSERT_TRUE(reread.open(dataDir_.string()));
  EXPECT_EQ(reread.getIntegerForKey("coin"), 12);
}

TEST_F(ControlServerTest, EndOfInputEndsTheSessionLikeQuit) {
  // There is no line break at the end, so the last request must be handled at the end of input
  // too.
  std::istringstream in("{\"op\":\"store\",\"set\":\"music\",\"type\":\"bool\",\"value\":true}");
  std::ostringstream out;
  EXPECT_EQ(server_.run(in, out), 0);
  EXPECT_EQ(out.str(), "{\"ok\":true}\n");
  EXPECT_EQ(quits_, 1);
  EXPECT_FALSE(engine::KeyValueStore::shared().hasUnsavedChanges());
}

TEST_F(ControlServerTest, AnswersNobodyReadsEndTheSession) {
  std::istringstream in("{\"op\":\"tree\"}\n{\"op\":\"step\",\"seconds\":1}\n");
  // A stream without a buffer is in a bad state from the start.
  std::ostream closed(nullptr);  // every write fails, like a pipe whose reader has gone
  EXPECT_EQ(server_.run(in, closed), 0);
  // The answer to the tree request could not be written, so the step after it must not run. The
  // quit hook is still called once.
  EXPECT_EQ(server_.time(), 0.0);
  EXPECT_EQ(quits_, 1);
}

/// A layer whose back key ends the game, as the main menu's does.
class EndingLayer : public engine::Layer {
 public:
  static EndingLayer* create() {
    auto* layer = new EndingLayer();
    layer->init();
    layer->setKeypadEnabled(true);
    // Hands the new layer's reference to the autorelease pool, so the caller has to put it into a
    // scene to keep it.
    layer->autorelease();
    return layer;
  }
  void keyBackClicked() override { engine::Director::shared().end(); }
};

TEST_F(ControlServerTest, TheGameEndingItselfAnswersTheRequestThenEndsTheSession) {
  runLayer(EndingLayer::create());
  std::istringstream in(
      "{\"op\":\"store\",\"set\":\"coin\",\"type\":\"int\",\"value\":3}\n"
      "{\"op\":\"key\",\"key\":\"back\"}\n"
      "{\"op\":\"tree\"}\n");
  std::ostringstream out;
  EXPECT_EQ(server_.run(in, out), 0);
  // The key request is answered first although handling it ended the director; only the tree
  // request after it is left without an answer.
  EXPECT_EQ(out.str(), "{\"ok\":true}\n{\"ok\":true}\n") << "nothing after the back key is answered";
  EXPECT_EQ(quits_, 1);
  EXPECT_FALSE(engine::KeyValueStore::shared().hasUnsavedChanges());
}

TEST_F(ControlServerTest, AStopEndsTheSessionBeforeTheNextRequestAndCutsAStepShort) {
  std::istringstream in("{\"op\":\"step\",\"seconds\":1}\n{\"op\":\"tree\"}\n");
  std::ostringstream out;
  // This server has its own stop hook but shares the quit counter. The screenshot and frame hooks
  // are null, so the step also shows that an absent frame hook is tolerated.
  engine::ControlServer server(&clock_, &host_,
                               engine::ControlHooks{nullptr, [this] { ++quits_; }, nullptr,
                                                    [this] {
                                                      // A signal arrives during the step's tenth frame.
                                                      return director().frameCount() >= 10;
                                                    }});
  EXPECT_EQ(server.run(in, out), 0);
  // A full second would be 60 frames, but the stop shows after 10, and the step reports the time
  // it really reached. Parsing the whole output as one value also proves that the tree request got
  // no answer, as a second line would make the parse fail.
  EXPECT_EQ(json::parse(out.str())["time"], 10.0 / 60.0) << out.str();
  EXPECT_EQ(quits_, 1);
}

TEST_F(ControlServerTest, LinesAndNestingHaveLimitsTestedOnBothSides) {
  const size_t limit = engine::ControlServer::kMaxLineBytes;
  const std::string request = R"({"op":"tree"})";
  // Trailing spaces are legal in JSON, so padding brings a valid request to exactly the limit; one
  // more space below puts it over.
  const std::string longest = request + std::string(limit - request.size(), ' ');
  EXPECT_EQ(ask(longest)["ok"], true);
  json tooLong = ask(longest + " ");
  EXPECT_EQ(tooLong["ok"], false);
  EXPECT_EQ(tooLong["error"], "the line is longer than 1048576 bytes");

  auto nested = [](int depth) {
    // The outer object is one level and the brackets add depth - 1, so nested(512) holds 511
    // arrays and just fits.
    return R"({"op":"tree","x":)" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
  };
  EXPECT_EQ(ask(nested(512))["ok"], true);
  EXPECT_EQ(ask(nested(513))["error"], "the request nests deeper than 512 levels");
  // Brackets inside a text are not nesting.
  EXPECT_EQ(ask(R"({"op":"tree","x":")" + std::string(1000, '[') + "\"}")["ok"], true);

  // A line far beyond the limit is answered without being kept: the next line is read as usual.
  std::istringstream in(std::string(50 * limit, '[') + "\n" + request + "\n");
  std::ostringstream out;
  EXPECT_EQ(server_.run(in, out), 0);
  // The oversized line is also nested far too deeply, but the length is what gets reported.
  EXPECT_EQ(out.str().substr(0, out.str().find('\n')),
            R"({"error":"the line is longer than 1048576 bytes","ok":false})");
  EXPECT_NE(out.str().find("\"scene\""), std::string::npos) << "the tree after it is answered";
}

}  // namespace
