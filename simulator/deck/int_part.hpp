// Conversions of the deck's numbers into the integers and counts the run works with. Every
// place where a number read from the deck becomes an integer goes through these, so that no
// value, however large, wraps around or meets undefined arithmetic.
#pragma once

// INT(x): truncation toward zero, the value first taken into -2147483647 .. 2147483647 (a value
// beyond it takes the nearest end, NaN gives 0). The range is symmetric, so the result can
// always be negated.
int int_part(double x);

// True when the grid NX x NY x NZ has more than LIMIT cells. Each size is compared with LIMIT
// before the product is formed, so sizes near the 32-bit range cannot wrap the count around.
// Sizes below 1 are not judged here (their product is not a cell count).
bool cells_above(int NX, int NY, int NZ, int LIMIT);
