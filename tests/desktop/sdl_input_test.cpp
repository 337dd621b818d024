/*
 * Feeds hand-made SDL events to the input translator and checks the touches, back keys and
 * lifecycle calls that come out. Window positions first lose the letterbox bars, then are scaled
 * to a design space 320 units wide whose origin is at the bottom left. The helper functions build
 * one event each, and a journal turns every callback into a line of text, so a test compares the
 * whole sequence, order included. The translator remembers held touches and whether it is in the
 * background, so the order of events within a test matters.
 */
#include "engine/base/Log.h"
#include "platform/desktop/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::TouchPhase;

constexpr engine::Size kFrame{720, 1280};
// The design width is fixed at 320 and the height follows the frame's shape: 320 x 1280 / 720 is
// about 568.89.
constexpr float kDesignHeight = 320.0f * 1280 / 720;

const char* phaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Cancelled:
      return "cancelled";
  }
  return "?";
}

// Writes what the translator reports as lines: "began 0 160,284", "back", "background".
class Journal {
 public:
  // The handlers capture this Journal's address, so a copy's handlers would still write into the
  // original's lines.
  Journal() {
    events.touch = [this](TouchPhase phase, int id, engine::Vec2 at) {
      // Positions are rounded to whole units to keep the expected text short: 284.44 is written as
      // 284 and 568.89 as 569.
      lines.push_back(std::string(phaseName(phase)) + " " + std::to_string(id) + " " +
                      std::to_string(static_cast<int>(std::lround(at.x))) + "," +
                      std::to_string(static_cast<int>(std::lround(at.y))));
    };
    events.backKey = [this] { lines.push_back("back"); };
    events.background = [this] { lines.push_back("background"); };
    events.foreground = [this] { lines.push_back("foreground"); };
    events.quit = [this] { lines.push_back("quit"); };
  }
  desktop::BackendEvents events;
  std::vector<std::string> lines;
};

// The event is zeroed first so that unset fields hold no garbage. The which argument tells a real
// mouse from SDL's imitation of one for touches.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Unlike mouse events, SDL gives finger positions as fractions of the window from 0 to 1, with y
// growing downwards.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// SDL sends further key-down events while a key is held, marked by the repeat flag.
SDL_Event key(SDL_Keycode sym, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event window(SDL_WindowEventID what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<Uint8>(what);
  return e;
}

TEST(Letterbox, FrameIsScaledToFitAndCentred) {
  struct Case {
    engine::Size outer;
    desktop::Letterbox expected;
  };
  // The smaller of the two scales wins. For 1000x640 they are 1.39 and 0.5, so the box is 360x640
  // and the spare 640 pixels of width split into 320 on each side.
  const Case cases[] = {
      {{360, 640}, {0, 0, 360, 640}},      // same shape
      {{1000, 640}, {320, 0, 360, 640}},   // wider: bars left and right
      {{360, 1000}, {0, 180, 360, 640}},   // taller: bars above and below
      {{1440, 2560}, {0, 0, 1440, 2560}},  // larger than the frame: scaled up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.outer.width) + "x" + std::to_string(c.outer.height));
    desktop::Letterbox box = desktop::letterboxFor(c.outer, kFrame);
    EXPECT_FLOAT_EQ(box.x, c.expected.x);
    EXPECT_FLOAT_EQ(box.y, c.expected.y);
    EXPECT_FLOAT_EQ(box.width, c.expected.width);
    EXPECT_FLOAT_EQ(box.height, c.expected.height);
  }
}

TEST(InputTranslator, WindowPositionsBecomeDesignPointsFromTheBottomLeft) {
  desktop::InputTranslator input(kFrame);
  struct Case {
    engine::Size window;
    float x, y;
    engine::Vec2 expected;
  };
  // Window y runs downwards and design y upwards, so y is flipped. For x = 500 in the 1000x640
  // window, 180 remain after the bar, and 180 x 320 / 360 gives 160. Positions on a bar are not
  // clamped: x = 100 is 220 left of the box and becomes about -195.6.
  const Case cases[] = {
      {{360, 640}, 0, 640, {0, 0}},
      {{360, 640}, 360, 0, {320, kDesignHeight}},
      {{360, 640}, 180, 320, {160, kDesignHeight / 2}},
      {{1000, 640}, 320, 640, {0, 0}},  // the letterbox's corner, not the window's
      {{1000, 640}, 500, 320, {160, kDesignHeight / 2}},
      {{360, 1000}, 180, 180, {160, kDesignHeight}},
      {{1000, 640}, 100, 320, {-220.0f * 320 / 360, kDesignHeight / 2}},  // on a bar: outside
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.window.width) + "x" + std::to_string(c.window.height) + " at " + std::to_string(c.x) +
                 "," + std::to_string(c.y));
    engine::Vec2 at = input.toDesign(c.x, c.y, c.window);
    EXPECT_NEAR(at.x, c.expected.x, 0.01);
    EXPECT_NEAR(at.y, c.expected.y, 0.01);
  }
}

TEST(InputTranslator, LeftMouseButtonIsTouchZeroWhileHeld) {
  desktop::InputTranslator input(kFrame);
  Journal journal;
  engine::Size win{360, 640};
  input.handle(mouseMotion(10, 10), win, journal.events);  // not pressed: nothing
  // The right button must not start a touch.
  input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 180, 320, SDL_BUTTON_RIGHT), win, journal.events);
  input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 180, 320), win, journal.events);
  input.handle(mouseMotion(360, 320), win, journal.events);
  input.handle(mouseButton(SDL_MOUSEBUTTONUP, 360, 640), win, journal.events);
  // With the button up again, neither this motion nor the second release below may produce a line.
  input.handle(mouseMotion(0, 0), win, journal.events);
  input.handle(mouseButton(SDL_MOUSEBUTTONUP, 0, 0), win, journal.events);
  // A touch screen's copy of a finger as a mouse is left to the finger events.
  input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 180, 320, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), win, journal.events);
  // The release reports its own position: the window's bottom right corner, 360,640, becomes
  // 320,0.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"began 0 160,284", "moved 0 320,284", "ended 0 320,0"}));
}

TEST(InputTranslator, FingersGetTheLowestFreeIds) {
  desktop::InputTranslator input(kFrame);
  Journal journal;
  engine::Size win{360, 640};
  // SDL's finger ids can be any number, while the game gets small ones. Fingers start at 1, as
  // touch 0 belongs to the mouse. When 501 lifts, its id 1 is free again and goes to 503, although
  // 502 still holds 2.
  input.handle(finger(SDL_FINGERDOWN, 501, 0.5f, 0.5f), win, journal.events);
  input.handle(finger(SDL_FINGERDOWN, 502, 0.0f, 1.0f), win, journal.events);
  input.handle(finger(SDL_FINGERMOTION, 501, 1.0f, 0.0f), win, journal.events);
  input.handle(finger(SDL_FINGERUP, 501, 1.0f, 0.0f), win, journal.events);
  input.handle(finger(SDL_FINGERDOWN, 503, 0.25f, 0.5f), win, journal.events);
  // A finger that never went down has no id, so its motion is dropped.
  input.handle(finger(SDL_FINGERMOTION, 999, 0.5f, 0.5f), win, journal.events);  // never went down
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"began 1 160,284", "began 2 0,0", "moved 1 320,569",
                                                     "ended 1 320,569", "began 1 80,284"}));
}

TEST(InputTranslator, BackKeysQuitAndLifecycle) {
  desktop::InputTranslator input(kFrame);
  Journal journal;
  engine::Size win{360, 640};
  for (SDL_Keycode sym : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) input.handle(key(sym), win, journal.events);
  input.handle(key(SDLK_ESCAPE, true), win, journal.events);  // held down: one back only
  input.handle(key(SDLK_SPACE), win, journal.events);
  // Losing focus and being minimized often come together, so the pair must give one "background",
  // and the pair below one "foreground". The last two events mix the kinds: gaining focus alone
  // also ends a background begun by minimizing.
  input.handle(window(SDL_WINDOWEVENT_FOCUS_LOST), win, journal.events);
  input.handle(window(SDL_WINDOWEVENT_MINIMIZED), win, journal.events);
  input.handle(window(SDL_WINDOWEVENT_RESTORED), win, journal.events);
  input.handle(window(SDL_WINDOWEVENT_FOCUS_GAINED), win, journal.events);
  input.handle(window(SDL_WINDOWEVENT_MINIMIZED), win, journal.events);
  input.handle(window(SDL_WINDOWEVENT_FOCUS_GAINED), win, journal.events);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  input.handle(quit, win, journal.events);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"back", "back", "back", "background", "foreground", "background",
                                                     "foreground", "quit"}));
}

TEST(InputTranslator, GoingToTheBackgroundCancelsTouchesStillDown) {
  desktop::InputTranslator input(kFrame);
  Journal journal;
  engine::Size win{360, 640};
  input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 180, 320), win, journal.events);
  input.handle(finger(SDL_FINGERDOWN, 7, 0.0f, 1.0f), win, journal.events);
  // Touches still down are cancelled at their last known positions before the background call, so
  // the game sees them finished before it pauses.
  input.handle(window(SDL_WINDOWEVENT_FOCUS_LOST), win, journal.events);
  // Both touches are already over, so the late releases must not add an "ended" to the
  // "cancelled".
  input.handle(mouseButton(SDL_MOUSEBUTTONUP, 180, 320), win, journal.events);
  input.handle(finger(SDL_FINGERUP, 7, 0.0f, 1.0f), win, journal.events);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"began 0 160,284", "began 1 0,0", "cancelled 0 160,284",
                                                     "cancelled 1 0,0", "background"}));
}

TEST(InputTranslator, MissingHandlersAreSkipped) {
  desktop::InputTranslator input(kFrame);
  // No handler is set here. Each kind of event must check before calling, as an empty handler
  // cannot be called.
  desktop::BackendEvents none;
  engine::Size win{360, 640};
  input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1), win, none);
  input.handle(key(SDLK_ESCAPE), win, none);
  input.handle(window(SDL_WINDOWEVENT_FOCUS_LOST), win, none);
  // The translator's own state must change even when nobody listens.
  EXPECT_TRUE(input.inBackground());
}

}  // namespace
