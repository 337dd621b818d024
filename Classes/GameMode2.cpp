/*
 * Hands the timed settings, store keys and a picture to the shared score-mode base, leaving only
 * the choice of HUD here.
 */
#include "GameMode2.h"

#include "GameTipLayer2.h"
#include "ScreenKit.h"
#include "StoreKeys.h"
#include "engine/scene/Scene.h"

GameMode2::GameMode2()
    : ScoreModeGame(ModeSettings::timed(),
                    {keys::kScoreMode2, keys::kMode2Best, keys::kNewBest2, "shijiandao.png", true}) {}

engine::Scene* GameMode2::scene() { return kit::sceneWith<GameMode2>(); }

ScoreHud* GameMode2::createHud() { return GameTipLayer2::create(); }
