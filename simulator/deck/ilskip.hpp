// ILSKIP, the restart skip: moves the deck to the next TIME or DATE card.
#pragma once

// Skips lines (without echoing them) up to the next TIME card (columns 1-5 "TIME" and a blank or
// the tab of the computer type) or DATE card (columns 1-4 "DATE") and consumes it. Returns 0
// with DAYS the card's time in the deck's time unit (the TIME value as written; the DATE's days
// since the start, 86,400 seconds each, in the unit of UNITCV.CFTIME), or 2 with DAYS -1.0 after
// the box of a missing or faulty value (a deck error: the caller starts the error pass); 6 at the
// end of the deck (DAYS -1.0, the echo still off).
int ILSKIP(double& DAYS);

// Whether a RADIAL card (a line whose first word is RADIAL: the grid section of a radial model)
// was among the lines the skip has passed over since the start of the run.
bool radial_card_skipped();
