/*
 * Both notification hooks do nothing here; a subclass overrides either one.
 */
#include "TNavNotify0.h"

void TNavNotify0::NotifyMe_After(TNavOpts) {}

void TNavNotify0::NotifyMe_Before(TNavOpts) {}
