// The compiled limits of the simulator (MXCELL ... MXWORK): build settings, generated into the
// build folder as runtime/limits.hpp from runtime/limits.hpp.in (see cmake/limits.cmake).
#pragma once
#include "runtime/limits.hpp"
