/*
 * Sends synthetic touches through the director's dispatcher and checks which delegates hear them,
 * in what order and in which phase. The recording delegates append "name:phase" strings to one
 * shared journal, so a single vector comparison covers both who was called and the order across
 * delegates. The fixture owns the recorders it registers, and the dispatcher is handed raw
 * pointers to them. A typical test registers delegates, sends touches, then takes the journal,
 * which empties it for the next round.
 */
#include "engine/runtime/TouchDispatcher.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Touch;
using engine::TouchDispatcher;
using engine::TouchPhase;
using testing_support::ProbeLayer;
using Journal = std::vector<std::string>;

// Lower numbers are asked first, so these three put modal buttons before the blocker and the
// blocker before the menus. They must stay distinct: at equal priority the newest delegate goes
// first, and registration order would decide instead.
constexpr int kModalPriority = -130;
constexpr int kBlockerPriority = -129;
constexpr int kMenuPriority = TouchDispatcher::kMenuHandlerPriority;

// Notes every callback as "name:phase"; claims according to `claims`.
class Recorder : public engine::TargetedTouchDelegate {
 public:
  Recorder(std::string name, Journal* journal) : name_(std::move(name)), journal_(journal) {}
  bool touchBegan(Touch* touch) override {
    note("began");
    // The hook runs after the note and before the answer, so a delegate that unregisters itself
    // here is still journaled and still returns its claim.
    if (onBegan) onBegan(touch);
    return claims(touch);
  }
  void touchMoved(Touch*) override { note("moved"); }
  void touchEnded(Touch*) override { note("ended"); }
  void touchCancelled(Touch*) override { note("cancelled"); }

  // Claims every touch unless a test replaces it; a replacement can decide by finger or by
  // position.
  std::function<bool(Touch*)> claims = [](Touch*) { return true; };
  std::function<void(Touch*)> onBegan;

 private:
  void note(const char* what) { journal_->push_back(name_ + ":" + what); }
  std::string name_;
  Journal* journal_;
};

// These callbacks return nothing, so a standard delegate can neither claim nor swallow a touch.
class StandardRecorder : public engine::StandardTouchDelegate {
 public:
  StandardRecorder(std::string name, Journal* journal) : name_(std::move(name)), journal_(journal) {}
  void touchesBegan(const std::vector<Touch*>& touches) override { note("began", touches); }
  void touchesMoved(const std::vector<Touch*>& touches) override { note("moved", touches); }
  void touchesEnded(const std::vector<Touch*>& touches) override { note("ended", touches); }
  void touchesCancelled(const std::vector<Touch*>& touches) override { note("cancelled", touches); }

 private:
  void note(const char* what, const std::vector<Touch*>& touches) {
    // Touches are expected one per call. An empty or longer list adds a suffix, which makes the
    // journal comparison fail instead of passing unnoticed.
    journal_->push_back(name_ + ":" + what + (touches.size() == 1 ? "" : " (not one touch)"));
  }
  std::string name_;
  Journal* journal_;
};

class TouchDispatcherTest : public testing_support::EngineTest {
 protected:
  TouchDispatcher& dispatcher() { return director().touchDispatcher(); }

  /// A targeted delegate registered now; owned by the test.
  Recorder& targeted(const std::string& name, int priority, bool swallows = false) {
    // Each recorder lives in its own heap block, so the returned reference and the dispatcher's
    // pointer stay valid when the vector grows, even if a callback adds a recorder in the middle
    // of a dispatch.
    recorders_.push_back(std::make_unique<Recorder>(name, &journal_));
    dispatcher().addTargetedDelegate(recorders_.back().get(), priority, swallows);
    return *recorders_.back();
  }
  StandardRecorder& standard(const std::string& name, int priority) {
    standards_.push_back(std::make_unique<StandardRecorder>(name, &journal_));
    dispatcher().addStandardDelegate(standards_.back().get(), priority);
    return *standards_.back();
  }

  Journal take() {
    Journal out;
    // Swapping empties the journal but leaves the member at the same address, which the recorders
    // keep pointing to.
    out.swap(journal_);
    return out;
  }

  // Declared before the recorders, so it is destroyed after the objects that point to it.
  Journal journal_;
  std::vector<std::unique_ptr<Recorder>> recorders_;
  std::vector<std::unique_ptr<StandardRecorder>> standards_;
};

TEST_F(TouchDispatcherTest, DelegatesAreAskedInAscendingPriorityNewestFirstAmongEquals) {
  // A braced list is evaluated left to right, so "menu" is registered before "newer menu". Both
  // have the same priority, and the newer one must be asked first.
  for (auto* r :
       {&targeted("zero", 0), &targeted("menu", kMenuPriority), &targeted("modal", kModalPriority),
        &targeted("blocker", kBlockerPriority), &targeted("newer menu", kMenuPriority), &targeted("late", 5)}) {
    r->claims = [](Touch*) { return false; };
  }
  touch(TouchPhase::Began, 1, 1);
  EXPECT_EQ(take(),
            (Journal{"modal:began", "blocker:began", "newer menu:began", "menu:began", "zero:began", "late:began"}));
}

TEST_F(TouchDispatcherTest, OnlyClaimersSeeTheMovesAndTheEnd) {
  targeted("first", -1);
  // A delegate that declines hears the began and nothing more. "first" claims without swallowing,
  // so the ones after it are still asked.
  targeted("declines", 0).claims = [](Touch*) { return false; };
  targeted("last", 1);
  touch(TouchPhase::Began, 1, 1);
  touch(TouchPhase::Moved, 2, 2);
  touch(TouchPhase::Ended, 3, 3);
  EXPECT_EQ(take(), (Journal{"first:began", "declines:began", "last:began", "first:moved", "last:moved", "first:ended",
                             "last:ended"}));
}

TEST_F(TouchDispatcherTest, ASwallowingClaimerHidesTheTouchFromEveryoneAfterIt) {
  // The swallow flag counts only together with a claim: this delegate declines, so the touch goes
  // on to the next.
  targeted("declining swallower", -1, true).claims = [](Touch*) { return false; };
  targeted("swallower", 0, true);
  targeted("after", 1);
  // Its priority of -50 is ahead of the swallower's 0, yet it hears nothing, because targeted
  // delegates are served before standard ones whatever the numbers say.
  standard("standard", -50);
  touch(TouchPhase::Began, 1, 1);
  touch(TouchPhase::Moved, 2, 2);
  touch(TouchPhase::Ended, 3, 3);
  EXPECT_EQ(take(), (Journal{"declining swallower:began", "swallower:began", "swallower:moved", "swallower:ended"}));
}

// A modal screen: a blocker at −129 that swallows everything, its buttons at
// −130 in front of it, the game's menus at −128 behind it.
TEST_F(TouchDispatcherTest, BlockerStopsTheMenusBehindItButNotTheButtonsInFront) {
  targeted("menu", kMenuPriority, true);
  targeted("blocker", kBlockerPriority, true);
  // Claims the left part only: x = 10 is claimed and swallowed here, while x = 100 is declined and
  // falls through to the blocker, which stops it before the menu and the board.
  targeted("button", kModalPriority, true).claims = [](Touch* t) { return t->getLocation().x < 50; };
  standard("board", 0);

  touch(TouchPhase::Began, 10, 10);
  touch(TouchPhase::Ended, 10, 10);
  EXPECT_EQ(take(), (Journal{"button:began", "button:ended"}));

  touch(TouchPhase::Began, 100, 10);
  touch(TouchPhase::Ended, 100, 10);
  EXPECT_EQ(take(), (Journal{"button:began", "blocker:began", "blocker:ended"}));
}

TEST_F(TouchDispatcherTest, StandardDelegatesGetWhatIsNotSwallowedInPriorityOrder) {
  standard("late", 5);
  standard("early", -5);
  // Priority 100 would be last in a common order, but it comes first since targeted delegates
  // precede standard ones. Without swallowing, its claim leaves the touch visible to them.
  targeted("claims without swallowing", 100);
  touch(TouchPhase::Began, 1, 1);
  touch(TouchPhase::Moved, 1, 2);
  touch(TouchPhase::Ended, 1, 2);
  touch(TouchPhase::Began, 1, 1, 1);
  // Finger 1 is still down here, so both kinds of delegate get a cancel, in the same order as the
  // other phases.
  dispatcher().cancelAll();
  EXPECT_EQ(take(),
            (Journal{"claims without swallowing:began", "early:began", "late:began", "claims without swallowing:moved",
                     "early:moved", "late:moved", "claims without swallowing:ended", "early:ended", "late:ended",
                     "claims without swallowing:began", "early:began", "late:began",
                     "claims without swallowing:cancelled", "early:cancelled", "late:cancelled"}));
}

TEST_F(TouchDispatcherTest, DelegatesMayRegisterAndUnregisterWhileATouchIsHandedOut) {
  Recorder& quitter = targeted("quitter", 0);
  Recorder& remover = targeted("remover", 1);
  Recorder& removed = targeted("removed", 2);
  // It still claims this touch by returning true, but being unregistered it must not hear the end.
  quitter.onBegan = [&](Touch*) { dispatcher().removeDelegate(&quitter); };
  remover.onBegan = [&](Touch*) {
    // "removed" comes later in the pass that is already running, so it has to be skipped there and
    // not merely from the next touch on.
    dispatcher().removeDelegate(&removed);
    // The count is 3 only during the first touch, so the second one adds no further newcomer.
    // Priority -10 would put it ahead of the rest, but it joins after the pass has started and
    // hears neither the began nor the end of that touch.
    if (recorders_.size() == 3) targeted("newcomer", -10);
  };
  touch(TouchPhase::Began, 1, 1);
  touch(TouchPhase::Ended, 1, 1);
  EXPECT_EQ(take(), (Journal{"quitter:began", "remover:began", "remover:ended"}));

  touch(TouchPhase::Began, 1, 1);
  touch(TouchPhase::Ended, 1, 1);
  EXPECT_EQ(take(), (Journal{"newcomer:began", "remover:began", "newcomer:ended", "remover:ended"}))
      << "the newcomer takes part from the next touch";
}

TEST_F(TouchDispatcherTest, DelegateDestroyedDuringDispatchIsSkipped) {
  Recorder& killer = targeted("killer", 0);
  // Held by a raw pointer, not by the fixture, because the test itself destroys it during the
  // dispatch.
  auto* doomed = new Recorder("doomed", &journal_);
  dispatcher().addTargetedDelegate(doomed, 1, false);
  // The killer has priority 0 and the doomed delegate 1, so the object is gone before its turn
  // comes.
  killer.onBegan = [&](Touch*) { delete doomed; };
  touch(TouchPhase::Began, 1, 1);
  touch(TouchPhase::Ended, 1, 1);
  EXPECT_EQ(take(), (Journal{"killer:began", "killer:ended"}));
  // Nothing here calls removeDelegate; destroying the delegate is enough to end its registration.
  EXPECT_FALSE(dispatcher().isRegistered(doomed));
}

TEST_F(TouchDispatcherTest, FingersAreClaimedApart) {
  targeted("left", 0).claims = [](Touch* t) { return t->getId() == 0; };
  targeted("right", 1).claims = [](Touch* t) { return t->getId() == 1; };
  touch(TouchPhase::Began, 1, 1, 0);
  touch(TouchPhase::Began, 200, 1, 1);
  // Drops four began entries: both delegates are asked about both fingers, and only the claims
  // differ.
  take();
  touch(TouchPhase::Moved, 210, 1, 1);
  touch(TouchPhase::Ended, 210, 1, 1);
  touch(TouchPhase::Ended, 1, 1, 0);
  EXPECT_EQ(take(), (Journal{"right:moved", "right:ended", "left:ended"}));
}

TEST_F(TouchDispatcherTest, UnknownTouchesCancelledTouchesAndDisabledDispatchAreIgnored) {
  targeted("only", 0);
  touch(TouchPhase::Moved, 1, 1, 7);
  touch(TouchPhase::Ended, 1, 1, 7);
  EXPECT_TRUE(take().empty()) << "a move or end of a touch that never began";

  touch(TouchPhase::Began, 1, 1);
  // Cancelling also forgets the touch, so the end that follows belongs to an unknown touch and is
  // ignored.
  dispatcher().cancelAll();
  touch(TouchPhase::Ended, 1, 1);
  EXPECT_EQ(take(), (Journal{"only:began", "only:cancelled"}));

  dispatcher().setDispatchEvents(false);
  touch(TouchPhase::Began, 1, 1);
  EXPECT_TRUE(take().empty());
  dispatcher().setDispatchEvents(true);
}

TEST_F(TouchDispatcherTest, AHoldDropsTouchesThatBeginBeforeItsEndAndLetsThoseDownGoOn) {
  targeted("only", 0);
  touch(TouchPhase::Began, 1, 1, 1);  // down before the hold
  dispatcher().holdNewTouchesUntil(director().totalTime() + 0.1);
  dispatcher().holdNewTouchesUntil(director().totalTime());  // a shorter hold does not shorten it
  // Finger 2 comes down during the hold, so its end is dropped too, while finger 1 was claimed
  // earlier and still gets its end.
  touch(TouchPhase::Began, 1, 1, 2);
  touch(TouchPhase::Ended, 1, 1, 2);
  touch(TouchPhase::Ended, 1, 1, 1);
  EXPECT_EQ(take(), (Journal{"only:began", "only:ended"}));

  step(0.05f);
  touch(TouchPhase::Began, 1, 1, 3);
  touch(TouchPhase::Ended, 1, 1, 3);
  EXPECT_TRUE(take().empty()) << "still held";

  // About 0.15 seconds have now passed, beyond the 0.1 of the hold, so a new touch gets through.
  step(0.1f);
  touch(TouchPhase::Began, 1, 1, 3);
  touch(TouchPhase::Ended, 1, 1, 3);
  EXPECT_EQ(take(), (Journal{"only:began", "only:ended"}));

  dispatcher().holdNewTouchesUntil(director().totalTime() + 10);
  // Reset clears both the ten-second hold and the registrations: the next touch is heard at once,
  // and "only" is silent.
  dispatcher().reset();
  targeted("after reset", 0);
  touch(TouchPhase::Began, 1, 1);
  EXPECT_EQ(take(), (Journal{"after reset:began"}));
}

TEST_F(TouchDispatcherTest, TouchKnowsWhereItStartedAndWhereItWasLast) {
  struct Seen {
    engine::Vec2 location, previous, start, delta;
  };
  std::vector<Seen> seen;
  struct Watcher : engine::TargetedTouchDelegate {
    // A local struct cannot capture the test's variables, so it carries a pointer, which must be
    // set before the first move.
    std::vector<Seen>* seen;
    bool touchBegan(Touch*) override { return true; }
    void touchMoved(Touch* t) override {
      seen->push_back({t->getLocation(), t->getPreviousLocation(), t->getStartLocation(), t->getDelta()});
    }
  } watcher;
  watcher.seen = &seen;
  dispatcher().addTargetedDelegate(&watcher, 0, true);
  touch(TouchPhase::Began, 10, 20);
  touch(TouchPhase::Moved, 15, 20);
  touch(TouchPhase::Moved, 15, 32);
  touch(TouchPhase::Ended, 15, 32);
  // Must be fatal, since the checks below index the second entry.
  ASSERT_EQ(seen.size(), 2u);
  // The second move is the telling one, as in the first the previous point equals the start. Here
  // the delta is (15, 32) minus (15, 20), which is (0, 12), not the distance from the start.
  EXPECT_EQ(seen[1].location, engine::Vec2(15, 32));
  EXPECT_EQ(seen[1].previous, engine::Vec2(15, 20));
  EXPECT_EQ(seen[1].start, engine::Vec2(10, 20));
  EXPECT_EQ(seen[1].delta, engine::Vec2(0, 12));
}

TEST_F(TouchDispatcherTest, LayersRegisterWhileOnTheStageWithTheirPriorityAndSwallowing) {
  ProbeLayer* front = ProbeLayer::create("front", &journal_);
  ProbeLayer* back = ProbeLayer::create("back", &journal_);
  front->setTouchEnabled(true);
  front->setTouchPriority(kModalPriority);
  front->setSwallowsTouches(true);
  back->setTouchEnabled(true);
  // Enabling touches off the stage only stores the settings; registration waits until the layer
  // enters a running scene.
  EXPECT_FALSE(dispatcher().isRegistered(static_cast<engine::TargetedTouchDelegate*>(front)));
  engine::Scene* scene = runLayer(back);
  scene->addChild(front);
  EXPECT_EQ(dispatcher().priorityOf(static_cast<engine::TargetedTouchDelegate*>(front)), kModalPriority);
  take();

  touch(TouchPhase::Began, 1, 1);
  touch(TouchPhase::Ended, 1, 1);
  EXPECT_EQ(take(), (Journal{"front:began", "front:ended"}));

  // A change made while the layer is registered takes effect from the next touch, so "back" now
  // hears it as well.
  front->setSwallowsTouches(false);
  touch(TouchPhase::Began, 1, 1);
  touch(TouchPhase::Ended, 1, 1);
  EXPECT_EQ(take(), (Journal{"front:began", "back:began", "front:ended", "back:ended"}));

  front->removeFromParent();
  touch(TouchPhase::Began, 1, 1);
  touch(TouchPhase::Ended, 1, 1);
  EXPECT_EQ(take(), (Journal{"front:exit", "front:cleanup", "back:began", "back:ended"}));
  EXPECT_FALSE(dispatcher().isRegistered(static_cast<engine::TargetedTouchDelegate*>(front)));
}

}  // namespace
