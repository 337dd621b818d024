/*
 * Gives both requests empty bodies, so a subclass may override either one.
 */
#include "EnterDelegate.h"

EnterDelegate::~EnterDelegate() = default;

void EnterDelegate::showEnterLayer() {}

void EnterDelegate::saveOffset() {}
