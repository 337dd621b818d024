/*
 * Tracks the current application in one static pointer and turns the host's lifecycle events into
 * game hooks and notifications; the background flag makes repeated events do nothing.
 */
#include "engine/runtime/Application.h"

#include "engine/base/Log.h"
#include "engine/data/KeyValueStore.h"
#include "engine/runtime/Director.h"

namespace engine {
namespace {
Application*& current() {
  static Application* app = nullptr;
  return app;
}
}  // namespace

Application::Application() {
  assertReport(current() == nullptr, "a second Application was created");
  current() = this;
}

Application::~Application() {
  // If a later application has taken the slot, destroying this one leaves it alone.
  if (current() == this) current() = nullptr;
}

Application* Application::shared() { return current(); }

bool Application::run() { return applicationDidFinishLaunching(); }

void Application::enterBackground() {
  if (background_) return;
  background_ = true;
  Director::shared().touchDispatcher().cancelAll();
  // Runs before the flush, so that what the game stores here is saved too.
  applicationDidEnterBackground();
  // The host may end a process in the background without warning: save now.
  KeyValueStore::shared().flush();
  Director::shared().notificationCenter().postNotification("app_background");
}

void Application::enterForeground() {
  if (!background_) return;
  background_ = false;
  applicationWillEnterForeground();
  Director::shared().notificationCenter().postNotification("app_foreground");
}

}  // namespace engine
