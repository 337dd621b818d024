/*
 * Instantiates createPiece for Fence, so callers get a Fence, not a plain Element.
 */
#include "Fence.h"

Fence* Fence::createWithSpriteFrameName(const std::string& frameName) { return createPiece<Fence>(frameName); }
