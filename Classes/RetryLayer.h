#pragma once

#include "StandInScreen.h"

/// Stands in for the out of moves screen until it is built: names itself and leads back into play.
class RetryLayer : public StandInScreen {
 public:
  ENGINE_CREATE_FUNC(RetryLayer)

  bool init() override;
};
