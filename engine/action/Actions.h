#pragma once

// Everything needed to build and run actions on nodes.
#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/action/Animation.h"
#include "engine/action/CardinalSpline.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/EaseActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
