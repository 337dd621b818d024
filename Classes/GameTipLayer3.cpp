/*
 * Starts the shared score HUD with a moves sign at 100.
 */
#include "GameTipLayer3.h"

bool GameTipLayer3::init() { return initScoreModeHud("move.png", kMovesLabelTag, kStartMoves); }
