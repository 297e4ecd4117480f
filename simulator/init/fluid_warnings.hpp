// Warnings of fluid data that no reservoir fluid has: a WARNING box in CASE.DBG each, and the
// run goes on. They catch a density given in the unit of another unit set (a specific gravity
// in a METRIC deck makes a water of 1 kg/m3 that no oil can float on).
#pragma once
#include <string_view>

enum class fluid_phase { water, oil, gas };

// The stock-tank density VALUE of parameter PARAM on card CARD, in the deck's unit (UNITLB label
// LABEL); FACTOR converts it to kg/m3. Water and oil lie between 400 and 2000 kg/m3, gas at
// standard conditions between 0.1 and 5 kg/m3: a value outside gets the box, naming the card,
// the value and the unit the deck's unit set expects.
void warn_unlikely_density(std::string_view CARD, std::string_view PARAM, fluid_phase phase,
                           double VALUE, double FACTOR, int LABEL);

// A model of oil and water (no gas) that starts with no oil in place (less than a millionth of
// the pore volume) gets the box.
void warn_no_oil_in_place();
