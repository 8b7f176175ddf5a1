#pragma once

// The list managers in one include: the interfaces other libraries see
// (TwuxListManager0.h), the list observers that report to a manager
// (TwuxListNotify_man.h), the manager over a list of nodes
// (TwuxListManager000.h) and the observer that keeps a manager on an owning
// navigator (TListManNotify.h).
#include "TListManNotify.h"
#include "TwuxListManager0.h"
#include "TwuxListManager000.h"
#include "TwuxListNotify_man.h"
