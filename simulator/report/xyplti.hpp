// The x-y plot file CASE.XYP for an outside plotting program: XYPLTI writes its header once per
// run; the report's x-y section (xyplot_section, simulator/report/wrapup.hpp) writes a time
// record with one block of values per selected group whenever XYPLOTFREQ is due.
#pragma once

// The header: the titles, the start date and "KOVRA", the initial volumes, the number of groups
// that follow, and every selected group with its variables and their unit codes. OUTCTL.NXYGRP
// is left as the deck reader counted it.
void XYPLTI();

// The name of group g (1..8), 16 characters: "PROD WELLS", "INJ WELLS", "PROD COMPLETIONS",
// "INJ COMPLETIONS", "LAYERS", "MAT BAL REGIONS", "FIELD", "QUALITY OF SOL'N".
const char* xy_group_name(int g);

// The well-head pressure of well w for the x-y record, Pa: 0 without a flow table, else the
// inverse search of the well's table at its bottom-hole pressure PWF(w) and its rates; a
// pressure above the table gives the last well-head pressure of the table's axis, one below it
// the first.
double xy_well_head_pressure(int w);
