#pragma once

#include "engine/runtime/Application.h"
#include "platform/desktop/Options.h"

#include <memory>
#include <string>
#include <vector>

/// Makes the application the desktop executable runs: the game's own when the
/// game is built in, else the engine's demo. `options` carries the QA
/// shortcuts (`level`, `screen`) for the application to honour after start-up.
std::unique_ptr<engine::Application> makeApplication(const desktop::Options& options);

/// The content files without which the application cannot show anything,
/// checked in the content folder before start-up.
std::vector<std::string> essentialContent();

/// Why the QA shortcuts of `options` cannot be honoured ("level 121 has no
/// playable level file"), or empty when they can. Asked before start-up, with
/// the content folder on the search path and before the store is opened, so a
/// refused shortcut changes nothing.
std::string refusedShortcut(const desktop::Options& options);
