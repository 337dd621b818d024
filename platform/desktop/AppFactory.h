#pragma once

#include "engine/runtime/Application.h"
#include "platform/desktop/Options.h"

#include <memory>

/// Makes the application the desktop executable runs: the game's own when the
/// game is built in, else the engine's demo. `options` carries the QA
/// shortcuts (`level`, `screen`) for the application to honour after start-up.
std::unique_ptr<engine::Application> makeApplication(const desktop::Options& options);
