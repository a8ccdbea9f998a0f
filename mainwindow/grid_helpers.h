#pragma once
// The grid helpers live with the widgets, where the dialogs reach them too.
#include "widgets/grid_helpers.h"
