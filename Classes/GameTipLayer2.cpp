/*
 * Starts the shared score HUD with a clock sign at 60.
 */
#include "GameTipLayer2.h"

bool GameTipLayer2::init() { return initScoreModeHud("time.png", kTimeLabelTag, kStartSeconds); }
