#include "RetryLayer.h"

#include "engine/scene/Scene.h"

bool RetryLayer::init() { return initWithTitle("RetryLayer", "try again", &StandInScreen::playCurrentLevel); }
