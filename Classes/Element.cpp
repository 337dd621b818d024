/*
 * Creation goes through the shared createPiece, instantiated here for Element.
 */
#include "Element.h"

Element* Element::createWithSpriteFrameName(const std::string& frameName) { return createPiece<Element>(frameName); }
