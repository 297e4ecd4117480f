// Everything a program needs of the I/O runtime.
#pragma once
#include "runtime/array.hpp"
#include "runtime/format.hpp"
#include "runtime/stop.hpp"
#include "runtime/units.hpp"
