// The grid section: the array-name reader ILWARR, its name tables GRDNAM, GRDVAL and GRDEND, and
// the block GRDKEY that it shares with the array-card reader ILGARR.
//
// The grid section is a run of array blocks, each opened by a name card (a line whose first word
// is one of the 54 names of GRDNAM; the row is the array's key) and followed by the array's data:
// array cards or a DX, DY, DZ list (ILGARR), or the radial values after RADIAL (ILGRAD). The
// section ends at the first line whose first word is a section-end word of GRDEND, or any word
// that begins with TIME; that line is given back to the deck.
#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "simulator/state/deck_reader.hpp"

// The grid array names, 12 characters each; the row is the key. Keys 24..26 are the list forms
// of DXA, DYA and GROSS; D9999 marks the empty slots.
inline constexpr std::array<std::string_view, 54> GRDNAM = {
    "DXA         ", "DYA         ", "TDEPTH      ", "GROSS       ", "NET         ",
    "POROSITY    ", "XPERM       ", "YPERM       ", "ZPERM       ", "RPERM       ",
    "THETAPERM   ", "POREVOLUME  ", "KRREGION    ", "MBREGION    ", "XTRANS      ",
    "YTRANS      ", "ZTRANS      ", "PRESS       ", "BUBBLEP     ", "RS          ",
    "OILSAT      ", "WATERSAT    ", "GASSAT      ", "DX          ", "DY          ",
    "DZ          ", "RADIAL      ", "MODIFIEDTRAN", "BURDEN      ", "BURDENAREA  ",
    "D9999       ", "D9999       ", "D9999       ", "D9999       ", "D9999       ",
    "HEATCP      ", "XHCOND      ", "YHCOND      ", "ZHCOND      ", "RHCOND      ",
    "THETAHCOND  ", "HEATCPVOL   ", "D9999       ", "D9999       ", "XHTRANS     ",
    "YHTRANS     ", "ZHTRANS     ", "D9999       ", "D9999       ", "D9999       ",
    "D9999       ", "D9999       ", "D9999       ", "D9999       "};

// Whether a name is valid for the simulator type: [key - 1][0] for the type KOVRA, [key - 1][1]
// for every other type (1 yes, 0 no).
inline constexpr std::array<std::array<int, 2>, 54> GRDVAL = {{
    {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1},  // 1-10
    {1, 0}, {1, 1}, {1, 1}, {1, 0}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 0}, {1, 0},  // 11-20
    {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {0, 1}, {0, 1}, {0, 1},  // 21-30
    {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1},  // 31-40
    {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1},  // 41-50
    {0, 1}, {0, 1}, {0, 1}, {0, 1}}};                                                  // 51-54

// The section-end words, 8 characters each (any word beginning with TIME ends the section too).
inline constexpr std::array<std::string_view, 8> GRDEND = {
    "MAP     ", "WELLFREQ", "COMPFREQ", "MBRFREQ ", "PLV     ", "XYPLOT  ", "TIME    ", "DATE    "};

// Reads name cards until a grid array name or a section-end word. Passes over blank lines and
// NEGTRANS cards (which set GRDKEY.NEGTRN) and reports every other line in a box.
// KEY receives the name's key (DX, DY, DZ as 1, 2, 4), or 0 when the section ended; it is left
// alone at end of file. CMPNAM(1..NCMPNM) are the component names (10 characters) for the
// LMF_/VMF_ names of other simulator types; every caller passes none.
// Returns 0 (a name), 10 (a name after a box of this call), 12 (a name not valid for the
// simulator was met; KEY is the valid name after it or 0), 8 (the section ended), 2 (it ended
// after a box of this call) or 6 (end of file).
int ILWARR(int& KEY, std::span<const std::string> CMPNAM, int NCMPNM);
