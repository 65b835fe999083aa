#include "pages/pageglobals.h"

CEQPlot *g_eqPlot = nullptr;
