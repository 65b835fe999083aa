#include "pages/pageglobals.h"

// Weak until the link half of the main window, which owns the connection state, is on main;
// its definition then takes the place of this one.
__attribute__((weak)) int g_connected = 0;
