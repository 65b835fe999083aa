#pragma once

// The utility unit of the parameter model: frequency grid and plot maps, response maths,
// value conversions and the master volume step tables.

#include "globaldefinelib/conversions.h"
#include "globaldefinelib/freqgrid.h"
#include "globaldefinelib/response.h"
#include "globaldefinelib/volumesteps.h"
