// Each request of the control protocol, sent to the real executable, answers as documented.

#include "ControlClient.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <string>

namespace {

using nlohmann::json;

// The first way `node` differs from the documented NODE shape, or "" when it does not.
std::string nodeProblem(const json& node, const std::string& where) {
  // Comes first because value() throws on anything but an object. Below, a missing key yields a
  // null json, which fails each type test, so an absent field and one of the wrong type are
  // reported alike.
  if (!node.is_object()) return where + " is not an object";
  auto pairOfNumbers = [&](const char* key) {
    const json& value = node.value(key, json());
    return value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number();
  };
  if (!node.value("class", json()).is_string() || node["class"].get<std::string>().empty()) return where + ": class";
  if (!node.value("tag", json()).is_number_integer()) return where + ": tag";
  if (!node.value("z", json()).is_number_integer()) return where + ": z";
  for (const char* key : {"pos", "world", "size", "anchor", "scale"}) {
    if (!pairOfNumbers(key)) return where + ": " + key;
  }
  if (!node.value("rotation", json()).is_number()) return where + ": rotation";
  const json& opacity = node.value("opacity", json());
  // The order of the conditions matters: get<int>() is reached only once the value is known to be
  // an integer. Both 0 and 255 are accepted.
  if (!opacity.is_number_integer() || opacity.get<int>() < 0 || opacity.get<int>() > 255) return where + ": opacity";
  if (!node.value("visible", json()).is_boolean()) return where + ": visible";
  // The fields frame, text and priority may be absent and are checked only where present.
  // contains() has to guard the lookup, since operator[] on a const object must not be given a
  // missing key.
  if (node.contains("frame") && !node["frame"].is_string()) return where + ": frame";
  if (node.contains("text") && !node["text"].is_string()) return where + ": text";
  if (node.contains("priority") && !node["priority"].is_number_integer()) return where + ": priority";
  if (!node.value("children", json()).is_array()) return where + ": children";
  for (size_t i = 0; i < node["children"].size(); ++i) {
    // The path grows on the way down, so "root/0/2: size" names the third child of the root's
    // first child. The first problem found ends the whole search.
    std::string problem = nodeProblem(node["children"][i], where + "/" + std::to_string(i));
    if (!problem.empty()) return problem;
  }
  return "";
}

// Gives each test a game of its own in control mode, with a fresh data folder. Tests send requests
// through ask() or expectOk(); game time moves through requests such as step, tap and swipe, so a
// test has to step before it looks for a result that takes time.
class ProtocolTest : public ::testing::Test {
 protected:
  // The game was already launched when client_ was constructed. The check sits here because a
  // fatal assertion cannot be used in a constructor, and a failure in SetUp keeps the test body
  // from running.
  void SetUp() override {
    ASSERT_FALSE(data_.path().empty());
    ASSERT_TRUE(client_.started());
  }

  void TearDown() override {
    if (HasFailure()) std::cerr << "--- game log ---\n" << client_.stderrText();
  }

  /// The centre, in design points, of the button whose picture at rest is `frame`; null when none shows.
  json buttonCentre(const std::string& frame) {
    json root = ask({{"op", "tree"}})["root"];
    // The lambda calls itself, which needs a named std::function captured by reference. The return
    // type is spelled out because the branches return a pair, a json and nullptr.
    std::function<json(const json&)> search = [&](const json& node) -> json {
      for (const json& child : node["children"]) {
        // The picture is a child of the button, so the frame is matched on the child while the
        // position is taken from the button. A world x of 360 pixels becomes 360 * 320 / 720 = 160
        // points.
        if (node.value("class", "") == "MenuItemSprite" && child.value("frame", "") == frame) {
          // The inspector reports window pixels: the default 720-pixel frame over 320 points.
          return {node["world"][0].get<double>() * 320 / 720, node["world"][1].get<double>() * 320 / 720};
        }
        json found = search(child);
        if (!found.is_null()) return found;
      }
      return nullptr;
    };
    return search(root);
  }

  json ask(const json& request) {
    json answer = client_.ask(request);
    EXPECT_TRUE(answer.is_object()) << request.dump() << " answered " << client_.lastAnswer();
    return answer;
  }
  // Compares the whole answer, so any field besides "ok" fails too. Requests that also return
  // data, such as step or tree, have to go through ask().
  void expectOk(const json& request) { EXPECT_EQ(ask(request), json({{"ok", true}})) << request.dump(); }

  e2e::TempDir data_;
  e2e::TempDir scratch_;
  // Must stay below the two folders: its initialiser uses both paths, and members are built in
  // order of declaration. Destruction runs the other way, so the client goes before the folders it
  // works in.
  e2e::ControlClient client_{SNOUTDASH_EXE, e2e::controlArgs(data_.path()), scratch_.path() / "stderr.txt"};
};

TEST_F(ProtocolTest, StepAnswersTheGameTimeSinceStart) {
  EXPECT_EQ(ask({{"op", "step"}, {"seconds", 0.5}}), json({{"ok", true}, {"time", 0.5}}));
  // The time is the total since the start, not the length of this step: 0.5 + 1 = 1.5. The step of
  // zero below then reads the clock without moving it.
  EXPECT_EQ(ask({{"op", "step"}, {"seconds", 1}}), json({{"ok", true}, {"time", 1.5}}));
  EXPECT_EQ(ask({{"op", "step"}, {"seconds", 0}})["time"], 1.5);
}

TEST_F(ProtocolTest, TreeShowsTheRunningSceneInNodeShape) {
  ask({{"op", "step"}, {"seconds", 0.1}});
  json answer = ask({{"op", "tree"}});
  EXPECT_EQ(answer["ok"], true);
  ASSERT_TRUE(answer["scene"].is_string()) << answer.dump();
  EXPECT_FALSE(answer["scene"].get<std::string>().empty());
  ASSERT_TRUE(answer["depth"].is_number_integer());
  // The running scene counts itself, so the depth is 1 with nothing pushed over it.
  EXPECT_GE(answer["depth"].get<int>(), 1);
  EXPECT_EQ(nodeProblem(answer["root"], "root"), "");
  // The main layer the scene is named after is the root's first child.
  ASSERT_FALSE(answer["root"]["children"].empty());
  EXPECT_EQ(answer["root"]["children"][0]["class"], answer["scene"]);
}

TEST_F(ProtocolTest, InputRequestsReachTheGame) {
  ask({{"op", "step"}, {"seconds", 2.5}});  // past the splash
  ASSERT_EQ(ask({{"op", "tree"}})["scene"], "MainMenu");
  const json settings = buttonCentre("setting.png");
  ASSERT_TRUE(settings.is_array()) << "no settings button on the main menu";

  // A touch that is cancelled presses nothing; one that ends on the button does.
  for (const char* phase : {"began", "cancelled"}) {
    expectOk({{"op", "touch"}, {"phase", phase}, {"x", settings[0]}, {"y", settings[1]}});
  }
  // Without this second a scene change would have had no time to happen, and the check that the
  // menu is still there would pass for nothing.
  ask({{"op", "step"}, {"seconds", 1}});
  EXPECT_EQ(ask({{"op", "tree"}})["scene"], "MainMenu");
  for (const char* phase : {"began", "moved", "ended"}) {
    expectOk({{"op", "touch"}, {"phase", phase}, {"x", settings[0]}, {"y", settings[1]}});
  }
  ask({{"op", "step"}, {"seconds", 1}});
  EXPECT_EQ(ask({{"op", "tree"}})["scene"], "SettingLayer");

  const json back = buttonCentre("back_1.png");
  ASSERT_TRUE(back.is_array()) << "no back button on the settings screen";
  // A step of zero seconds serves as a clock reading, taken before the tap and again after the
  // swipe.
  const double before = ask({{"op", "step"}, {"seconds", 0}})["time"].get<double>();
  expectOk({{"op", "tap"}, {"x", back[0]}, {"y", back[1]}});
  expectOk({{"op", "swipe"}, {"from", {5, 5}}, {"to", {25, 5}}});
  // A tap runs one frame and a swipe of 20 points eleven: game time shows both.
  EXPECT_NEAR(ask({{"op", "step"}, {"seconds", 0}})["time"].get<double>() - before, 12.0 / 60.0, 1e-9);
  ask({{"op", "step"}, {"seconds", 1}});
  EXPECT_EQ(ask({{"op", "tree"}})["scene"], "MainMenu");
}

TEST_F(ProtocolTest, LifecycleAndBackKeyAnswerOk) {
  expectOk({{"op", "app"}, {"event", "background"}});
  expectOk({{"op", "app"}, {"event", "foreground"}});
  expectOk({{"op", "key"}, {"key", "back"}});
  // Whatever the back key did to the scenes, the session goes on.
  EXPECT_EQ(ask({{"op", "step"}, {"seconds", 0.1}})["ok"], true);
  EXPECT_EQ(ask({{"op", "tree"}})["ok"], true);
}

TEST_F(ProtocolTest, StoreKeepsEachType) {
  expectOk({{"op", "store"}, {"set", "e2e_flag"}, {"type", "bool"}, {"value", true}});
  expectOk({{"op", "store"}, {"set", "e2e_count"}, {"type", "int"}, {"value", 41}});
  // 0.25 has an exact binary form, so it comes back equal even through a float. A value such as
  // 0.1 would return slightly changed and fail the exact comparison.
  expectOk({{"op", "store"}, {"set", "e2e_ratio"}, {"type", "float"}, {"value", 0.25}});
  ask({{"op", "step"}, {"seconds", 0.1}});
  EXPECT_EQ(ask({{"op", "store"}, {"get", "e2e_flag"}, {"type", "bool"}}), json({{"ok", true}, {"value", true}}));
  EXPECT_EQ(ask({{"op", "store"}, {"get", "e2e_count"}, {"type", "int"}}), json({{"ok", true}, {"value", 41}}));
  EXPECT_EQ(ask({{"op", "store"}, {"get", "e2e_ratio"}, {"type", "float"}}), json({{"ok", true}, {"value", 0.25}}));
  // A key that was never set is no error: the answer is ok, with zero for an int.
  EXPECT_EQ(ask({{"op", "store"}, {"get", "e2e_never_set"}, {"type", "int"}}), json({{"ok", true}, {"value", 0}}));
}

TEST_F(ProtocolTest, EventsAreListedOnceWithTheirKind) {
  ask({{"op", "step"}, {"seconds", 0.5}});
  // Besides checking the kinds, this empties the list. The count of exactly one event further down
  // relies on that, and on no step being made in between.
  json first = ask({{"op", "events"}});
  EXPECT_EQ(first["ok"], true);
  ASSERT_TRUE(first["events"].is_array());
  for (const json& event : first["events"]) {
    ASSERT_TRUE(event.is_object()) << event.dump();
    ASSERT_TRUE(event.value("kind", json()).is_string()) << event.dump();
    const std::string kind = event["kind"];
    EXPECT_TRUE(kind == "sound" || kind == "music" || kind == "analytics" || kind == "host" || kind == "log")
        << event.dump();
  }
  // A host callback nobody knows leaves a problem line, which the next call reports.
  EXPECT_EQ(ask({{"op", "host"}, {"callback", "e2eNoSuchCallback"}})["ok"], false);
  json second = ask({{"op", "events"}});
  ASSERT_EQ(second["events"].size(), 1u) << second.dump();
  EXPECT_EQ(second["events"][0]["kind"], "log");
  EXPECT_NE(second["events"][0]["text"].get<std::string>().find("e2eNoSuchCallback"), std::string::npos);
  // Reading the events also removes them, so with nothing new the list is an empty array, not
  // null.
  EXPECT_EQ(ask({{"op", "events"}})["events"], json::array());
}

TEST_F(ProtocolTest, HostRequestsReachTheGame) {
  // The value may be a number or null, and both requests are answered with a plain ok.
  expectOk({{"op", "host"}, {"answer", "getCurrentWeek"}, {"value", 3}});
  expectOk({{"op", "host"}, {"answer", "getCurrentWeek"}, {"value", nullptr}});
  // The game knows the host's callbacks: each is delivered and does its part.
  expectOk({{"op", "host"}, {"callback", "nativeSendPlayerName"}, {"text", "Ann"}});
  ask({{"op", "step"}, {"seconds", 2.5}});  // past the splash
  ASSERT_EQ(ask({{"op", "tree"}})["scene"], "MainMenu");
  for (const char* picture : {"SignOut.png", "SignIn.png"}) {
    SCOPED_TRACE(picture);
    expectOk({{"op", "host"},
              {"callback", picture == std::string("SignIn.png") ? "nativeShowSignIn" : "nativeShowSignOut"}});
    ask({{"op", "step"}, {"seconds", 0.1}});
    // buttonCentre returns null when no button shows the picture, so a result that is an array
    // means that the button is there.
    EXPECT_TRUE(buttonCentre(picture).is_array()) << "the main menu shows the button the host asked for";
  }
}

TEST_F(ProtocolTest, ScreenshotWritesAPngOfTheFrame) {
  ask({{"op", "step"}, {"seconds", 0.1}});
  const std::filesystem::path shot = scratch_.path() / "frame.png";
  // The file is read straight after the answer, so the game has to finish writing the picture
  // before it answers.
  expectOk({{"op", "screenshot"}, {"path", shot.string()}});
  std::ifstream file(shot, std::ios::binary);
  ASSERT_TRUE(file) << "no screenshot written at " << shot;
  char signature[8] = {};
  file.read(signature, sizeof(signature));
  EXPECT_EQ(std::string(signature, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_GT(std::filesystem::file_size(shot), 1000u) << "a whole frame, not an empty picture";
}

TEST_F(ProtocolTest, QuitAnswersThenTheProcessEndsWithZero) {
  expectOk({{"op", "quit"}});
  // The end of the output arrives as nullopt, so a stray second line after the answer to quit
  // would fail here.
  EXPECT_EQ(client_.readLine(), std::nullopt);  // nothing more on standard output
  EXPECT_EQ(client_.exitStatus(), 0);
}

}  // namespace
