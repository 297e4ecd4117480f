// ILSIZE, the reader of the deck's header section (SIMULATOR ... MODELSIZE, PROGPARMS).
#pragma once
#include <string>
#include <string_view>

#include "runtime/array.hpp"

// The values the header delivers. The caller presets SIMTYP ("KOVRA "), IFLAG (1) and EQSPAR
// (0.0 each); ILSIZE sets every other default itself, except NX, NY, NZ, which keep the
// caller's values when MODELSIZE does not set them.
struct HeaderValues {
    std::string SIMTYP = "KOVRA ";  // text*6, simulator word of the SIMULATOR card
    int ITIME = -1;                 // RESTART RECNUM: -1 initial run, k >= 0 restart point k
    int IFLAG = 1;                  // RESTART IFLAG, the restart-file mode (AAMAIN's IRSTMD)
    double START = 0.0;             // start date as a decimal year
    int UTYPE = 1;                  // 1 ENGLISH, 2 METRIC, 3 SI, 4 LAB
    int ISCHEM = 2;                 // 1 IMPES, 2 IMPLICIT, 3 QAD
    int ICOMPS = 1;                 // 1 OWG, 2 OW, 3 OG, 4 WG, 5 OMG, 6 OM, 7 MG
    int IFDIST = -99999;            // 0 DISPERSED, 1 MIXED, 2 SEGREGATED, -99999 not given
    int NPOINT = 7;                 // stencil points, always 7
    int NKR = 1, NMBR = 0, NEQUIL = 1, NPVT = 1;  // NREGIONS
    int IPSEUD = 0;                 // 1 when the PSEUDOKR card is there
    int EQSTYPE = 0;                // 1 DIRECT, 2 BAND, 3 CGL, 4 QUIKR; 0 no EQNSOLVER card
    rt::Array1<double, 5> EQSPAR{};  // EQNSOLVER P1..P5
    int NX = 0, NY = 0, NZ = 0;     // MODELSIZE
    rt::Array1<std::string, 2> TITLE;  // text*60 each
    int NTITLE = 0;                 // titles kept, 0..2
    // Read and checked for their form only.
    int MAXWELLS = 20, MAXMODELCOMPL = 100, MAXWELLCOMPL = 5, MAXSEP = 10, MAXSTAGE = 5;
    int NCOMP = 1;
    int IWPSEU = 0;  // 1 when the WELLPSEUDO card is there
};

// Reads the header from the current deck position (the deck's first line at start-up), writes
// its ILSIZE boxes to CASE.DBG, and returns RDCODE: 0, 2 or 6. Also sets LINBUF.SIMTYP,
// LINBUF.IFDCPY and the echo switches ECHOFL.
int ILSIZE(HeaderValues& H);

// The name of unit set UTYPE (1 ENGLISH, 2 METRIC, 3 SI, 4 LAB) as the UNITS card writes it.
std::string_view unit_set_name(int UTYPE);
