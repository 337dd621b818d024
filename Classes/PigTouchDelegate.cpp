/*
 * Gives both reports empty bodies, so a receiver overrides just the ones it needs.
 */
#include "PigTouchDelegate.h"

PigTouchDelegate::~PigTouchDelegate() = default;

void PigTouchDelegate::adjudgePigPoint(engine::Ref*, int) {}

void PigTouchDelegate::propsEffect(int, engine::Node*) {}
