// OVERRD: the override cards read into per-grid-cell working arrays, written back into the rock,
// transmissibility and start-of-step blocks, then the state made consistent.
#include "simulator/init/overrd.hpp"

#include <cmath>
#include <span>
#include <string>
#include <string_view>

#include "runtime/format.hpp"
#include "simulator/deck/clenup.hpp"
#include "simulator/deck/ilgarr.hpp"
#include "simulator/deck/ilwarr.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/init/copyar.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/init/sattab.hpp"
#include "simulator/props/satpre.hpp"
#include "simulator/props/satrsx.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/services/services.hpp"
#include "simulator/services/stop_notes.hpp"
#include "simulator/state/step_control.hpp"

namespace {

// Keys of the override arrays in the deck reader's grid-array list.
constexpr int K_POREVOLUME = 12;
// Key order of the working arrays: 12 POREVOLUME, 15..17 X/Y/ZTRANS, 18 PRESS, 19 BUBBLEP, 20 RS,
// 21 OILSAT, 22 WATERSAT, 23 GASSAT.
constexpr int K_PRESS = 18;
constexpr int K_BUBBLEP = 19;
constexpr int K_RS = 20;
constexpr int K_OILSAT = 21;
constexpr int K_GASSAT = 23;

// Keys 13 and 14 fall between the override keys, but they are not overrides.
bool is_override(int key) { return key == K_POREVOLUME || (key >= 15 && key <= K_GASSAT); }

// The keyword as the deck reader lists it, 12 characters.
std::string_view keyword(int key) {
    // A key outside the 54 names gives 12 blanks, which keeps the A12 field of each message
    // aligned.
    if (key >= 1 && key <= 54) return GRDNAM[key - 1];
    return "            ";
}

void keyword_error(int key) {
    static const rt::Format F(
        "('ERROR IN READING CELL DATA.  ',A12,' KEYWORD INCORRECT OR ','OUT OF ORDER.')");
    // This error box is marked so the run closes once the rest of the data has been read.
    write_sim_box(IOUNIT.IUDBG, SimBox::Error, {rt::format1(F, {keyword(key)})}, CLOSE_AFTER_DATA);
}

void copy_error(int key) {
    static const rt::Format F(
        "(A12,' ARRAY MAY NOT BE COPIED FROM IN THIS SECTION ','FOR THIS MODEL.')");
    write_sim_box(IOUNIT.IUDBG, SimBox::Error, {rt::format1(F, {keyword(key)})}, CLOSE_AFTER_DATA);
}

void values_error(int key) {
    static const rt::Format F(
        "(//1X,6('=====  ERROR  =====')/5X,'ERROR IN READING VALUES FOR ',A12,'.'//"
        "5X,'THE RUN WILL TERMINATE AFTER PROCESSING REMAINDER OF DATA.')");
    static const rt::Format NOTE("('ERROR IN READING VALUES FOR ',A12,'.')");
    // The short note goes to the error record, and the full block is written to the debug file.
    note_error(IOUNIT.IUDBG, rt::format1(NOTE, {keyword(key)}));
    rt::write(IOUNIT.IUDBG, F, {keyword(key)});
}

void pore_volume_error(int i, int j, int k, int L) {
    static const rt::Format F(
        "(//1X,6('=====  ERROR  =====')/5X,'CELL ',3I5,' (ACT #',I5,') HAS INVALID PORE VOLUME.'"
        "//5X,'THE RUN WILL TERMINATE AFTER PROCESSING REMAINDER OF DATA.')");
    static const rt::Format NOTE("('CELL ',3I5,' (ACT #',I5,') HAS INVALID PORE VOLUME.')");
    note_cell_error(IOUNIT.IUDBG, rt::format1(NOTE, {i, j, k, L}), "POREVOLUME", i, j, k);
    rt::write(IOUNIT.IUDBG, F, {i, j, k, L});
}

void saturation_sum_error(int i, int j, int k, int L, double sw, double so, double sg) {
    static const rt::Format F(
        "(//1X,6('=====  ERROR  =====')/5X,'CELL ',3I5,' (ACT #',I5,') SUM OF SATURATIONS'/"
        "' IS >1.05 OR <0.95; SW, SO, SG = ',3F8.4//"
        "5X,'THE RUN WILL TERMINATE AFTER PROCESSING REMAINDER OF DATA.')");
    static const rt::Format NOTE(
        "('CELL ',3I5,' (ACT #',I5,') SUM OF SATURATIONS IS >1.05 OR <0.95; SW, SO, SG = ',"
        "3F8.4)");
    // The cell's indices and its three saturations appear in both the note and the block.
    note_error_at(IOUNIT.IUDBG, rt::format1(NOTE, {i, j, k, L, sw, so, sg}), {});
    rt::write(IOUNIT.IUDBG, F, {i, j, k, L, sw, so, sg});
}

void pb_after_rs_warning() {
    static const rt::Format F(
        "(//1X,6('===== WARNING =====')/"
        "5X,'BUBBLE-POINT PRESSURE (PB) OVERRIDES WERE ENTERED ',"
        "'FOLLOWING SOLUTION GAS-OIL RATIO (RS) OVERRIDES.'/"
        "5X,'RS VALUES WILL BE REPLACED BY VALUES DETERMINED BY ',"
        "'THE SATURATED OIL RS AT PB WHERE THE DATA OVERLAP.')");
    rt::write(IOUNIT.IUDBG, F, {});
    // The same text goes to the debug file and to the warning record.
    note_warning_box(IOUNIT.IUDBG, rt::format(F, {}));
}

void rs_after_pb_warning() {
    static const rt::Format F(
        "(//1X,6('===== WARNING =====')/"
        "5X,'SOLUTION GAS-OIL RATIO (RS) OVERRIDES WERE ENTERED ',"
        "'FOLLOWING BUBBLE-POINT PRESSURE (PB) OVERRIDES.'/"
        "5X,'SATURATED OIL RS AT PB WILL BE REPLACED BY THE ',"
        "'ENTERED RS VALUES WHERE THE DATA OVERLAP.')");
    rt::write(IOUNIT.IUDBG, F, {});
    note_warning_box(IOUNIT.IUDBG, rt::format(F, {}));
}

void rs_zero_warning(int i, int j, int k, int L, double rssat) {
    static const rt::Format F(
        "(//1X,6('===== WARNING =====')/5X,'CELL ',3I5,' (ACT #',I5,') HAS RS OF 0.0.  ',"
        "'RS OF SATURATED OIL IS ',F10.3)");
    rt::write(IOUNIT.IUDBG, F, {i, j, k, L, rssat});
    note_warning_box(IOUNIT.IUDBG, rt::format(F, {i, j, k, L, rssat}));
}

void rs_high_warning(int i, int j, int k, int L, double rs, double rssat) {
    static const rt::Format F(
        "(//1X,6('===== WARNING =====')/5X,'CELL ',3I5,' (ACT #',I5,') HAS RS OF ',F10.3,"
        "' RS OF SATURATED OIL IS ',F10.3,'.  THE RS OF THE CELL HAS BEEN RESET.')");
    rt::write(IOUNIT.IUDBG, F, {i, j, k, L, rs, rssat});
    note_warning_box(IOUNIT.IUDBG, rt::format(F, {i, j, k, L, rs, rssat}));
}

void rs_low_warning(int i, int j, int k, int L, double rs, double sg, double rssat) {
    static const rt::Format F(
        "(//1X,6('===== WARNING =====')/5X,'CELL ',3I5,' (ACT #',I5,') HAS RS OF ',F10.3,"
        "' AND A SG OF ',F10.3/5X,'; RS OF SATURATED OIL IS ',F10.3,"
        "'.  THE RS OF THE CELL HAS BEEN RESET.')");
    rt::write(IOUNIT.IUDBG, F, {i, j, k, L, rs, sg, rssat});
    note_warning_box(IOUNIT.IUDBG, rt::format(F, {i, j, k, L, rs, sg, rssat}));
}

void below_connate_warning(int i, int j, int k, int L, double sw, double swc) {
    static const rt::Format F(
        "(//1X,6('===== WARNING =====')/5X,'CELL ',3I5,' (ACT #',I5,') HAS A WATER SATURATION ',"
        "'< CONNATE; SW, SWC =',2F8.4)");
    rt::write(IOUNIT.IUDBG, F, {i, j, k, L, sw, swc});
    note_warning_box(IOUNIT.IUDBG, rt::format(F, {i, j, k, L, sw, swc}));
}

double bubble_point(double rs) {
    double pb = 0.0;
    // SATPRE returns in pb the bubble point for rs, both in internal units.
    SATPRE(pb, rs);
    return pb;
}

double saturated_rs(double p) {
    double rs = 0.0;
    double drsdp = 0.0;
    // SATRSX also returns dRs/dp, which is discarded here.
    SATRSX(rs, drsdp, p);
    return rs;
}

}  // namespace

void OVERRD(double* W1, double* POREVOLUME, double* XTRANS, double* YTRANS, double* ZTRANS,
            double* WATERSAT, double* OILSAT, double* GASSAT, double* RS, double* BUBBLEP,
            double* PRESS, int& KEY) {
    // ILWARR is given a single blank 10-character component name.
    static const std::string CMPNAM[1] = {std::string(10, ' ')};
    const int NX = GRIDMP.NX;
    const int NY = GRIDMP.NY;
    const int NZ = GRIDMP.NZ;
    // N counts every grid cell, including inactive ones. Grid cell n = i + (j-1)NX + (k-1)NX·NY.
    const int N = NX * NY * NZ;
    // Internal value = factor × deck value. The working arrays hold deck units: they are divided
    // on fill and multiplied back on write-back.
    const double CFPRES = UNITCV.CFPRES;
    const double CFGOR = UNITCV.CFGOR;
    const double CFLVOL = UNITCV.CFLVOL;
    const double CFKH = UNITCV.CFKH;

    // 1. Working arrays (index n - 1 for grid cell n), undefined in inactive cells.
    for (int n = 1; n <= N; ++n) {
        // IACT maps grid cell n to its active index L, and 0 marks an inactive cell.
        const int L = GRIDMP.IACT(n);
        double* const all[10] = {POREVOLUME, XTRANS, YTRANS, ZTRANS, WATERSAT,
                                 OILSAT,     GASSAT, RS,     BUBBLEP, PRESS};
        // Inactive cells get UNDEF in all ten arrays and are never written back.
        if (L == 0) {
            for (double* a : all) a[n - 1] = UNDEF;
            continue;
        }
        // Pore volume is bulk volume times reference porosity, converted to deck units.
        POREVOLUME[n - 1] = ROCK.VBULK(L) * ROCK.PORREF(L) / CFLVOL;
        XTRANS[n - 1] = TRANS.TX(L) / CFKH;
        YTRANS[n - 1] = TRANS.TY(L) / CFKH;
        ZTRANS[n - 1] = TRANS.TZ(L) / CFKH;
        PRESS[n - 1] = OLDSOL.POLD(L) / CFPRES;
        // Pb comes from SATPRE only when Rs is positive; otherwise it is 0.
        BUBBLEP[n - 1] = OLDSOL.RSOLD(L) > 0.0 ? bubble_point(OLDSOL.RSOLD(L)) / CFPRES : 0.0;
        RS[n - 1] = OLDSOL.RSOLD(L) / CFGOR;
        OILSAT[n - 1] = OLDSOL.SOOLD(L);
        WATERSAT[n - 1] = OLDSOL.SWOLD(L);
        GASSAT[n - 1] = OLDSOL.SGOLD(L);
    }

    // 2. Card loop. The flags: saturations, Rs or Pb, pressure overridden; the last of the RS
    // and BUBBLEP cards (0 none, 1 RS, 2 BUBBLEP).
    bool sat_flag = false;
    // Set by both RS and BUBBLEP cards. It enables the Rs check of step 4.1.
    bool rs_flag = false;
    bool p_flag = false;
    // Lets the second of an RS and BUBBLEP pair know which card came first, so it can warn.
    int last_rs_pb = 0;
    for (;;) {
        // A card that is not an override starts the error pass at stage 7.
        if (!is_override(KEY)) {
            keyword_error(KEY);
            CLENUP(7);
        }
        // The working array of each key 12..23 (13 and 14 are not overrides).
        double* const target[12] = {POREVOLUME, nullptr, nullptr, XTRANS, YTRANS, ZTRANS,
                                    PRESS,      BUBBLEP, RS,      OILSAT, WATERSAT, GASSAT};
        // Null entries belong to keys 13 and 14, which is_override excludes.
        double* const array = target[KEY - K_POREVOLUME];

        if (KEY == K_BUBBLEP) {
            rs_flag = true;
            // When RS came first, Pb is first rebuilt from the current Rs: a positive Rs gives its
            // bubble point, zero gives 0, and anything else gives UNDEF. The card's values then
            // overlay this.
            if (last_rs_pb == 1) {
                for (int i = 0; i < N; ++i) {
                    const double rs = RS[i];
                    BUBBLEP[i] = rs > 0.0 ? bubble_point(CFGOR * rs) / CFPRES
                                          : (rs == 0.0 ? 0.0 : UNDEF);
                }
                pb_after_rs_warning();
            }
            // The status is 0 when read, negative when a COPY card names a source key, and
            // positive when the values are unreadable.
            INPSTA.IRDST = ILGARR(BUBBLEP, NX, NY, NZ);
            // Each positive Pb sets Rs to the saturated Rs at Pb, converted deck→internal→deck. A
            // zero Pb zeroes Rs, and any other value leaves Rs alone.
            for (int i = 0; i < N; ++i) {
                const double pb = BUBBLEP[i];
                if (pb > 0.0) RS[i] = saturated_rs(CFPRES * pb) / CFGOR;
                else if (pb == 0.0) RS[i] = 0.0;
            }
            last_rs_pb = 2;
        } else if (KEY == K_RS) {
            rs_flag = true;
            // RS after BUBBLEP only warns. The entered Rs values overlay those derived from Pb.
            if (last_rs_pb == 2) rs_after_pb_warning();
            INPSTA.IRDST = ILGARR(RS, NX, NY, NZ);
            last_rs_pb = 1;
        } else {
            if (KEY == K_PRESS) p_flag = true;
            // Keys 21..23 cover OILSAT, WATERSAT and GASSAT, and all of them enable step 4.2.
            if (KEY >= K_OILSAT) sat_flag = true;
            INPSTA.IRDST = ILGARR(array, NX, NY, NZ);
        }

        // 2.2 A COPY card ended the array: sources 12 and 15..23 in copy slots 1..10.
        const int s = INPSTA.IRDST;
        if (s < 0) {
            const int m = -s;
            if (is_override(m)) {
                // Slot 1 is POREVOLUME and keys 15..23 take slots 2..10. For example, key 20 (RS)
                // gives slot 7, matching RS's place in the argument list.
                COPYAR(m == K_POREVOLUME ? 1 : m - 13, N, array, POREVOLUME, XTRANS, YTRANS,
                       ZTRANS, PRESS, BUBBLEP, RS, OILSAT, WATERSAT, GASSAT, W1);
            } else {
                // A source that is not an override marks the data in error, and reading goes on.
                copy_error(m);
                INPSTA.INPERR = 2;
            }
        }

        // 2.4 Unreadable values, else the next card name.
        if (s > 0) {
            // Unreadable values start the error pass at stage 8.
            values_error(KEY);
            CLENUP(8);
        }
        // ILWARR reads the next card name into KEY. On 0 the loop reads that card; on 10 the data
        // is marked in error and the loop continues. On 2 the data is marked in error and the loop
        // ends, and any other status just ends it.
        INPSTA.IRDST = ILWARR(KEY, std::span<const std::string>(CMPNAM, 1), 0);
        const int t = INPSTA.IRDST;
        if (t == 0) continue;
        if (t == 10) {
            INPSTA.INPERR = 2;
            continue;
        }
        if (t == 2) INPSTA.INPERR = 2;
        break;
    }

    // 3. Write-back.
    for (int n = 1; n <= N; ++n) {
        const int L = GRIDMP.IACT(n);
        if (L == 0) continue;
        const double v = POREVOLUME[n - 1];
        // A value equal to UNDEF leaves the rock block unchanged.
        if (v != UNDEF) {
            if (v <= 0.0) {
                // For example, with NX 10 and NY 5, n = 57 gives (i, j, k) = (7, 1, 2).
                const int i = (n - 1) % NX + 1;
                const int j = (n - 1) / NX % NY + 1;
                const int k = (n - 1) / (NX * NY) + 1;
                pore_volume_error(i, j, k, L);
                INPSTA.INPERR = 2;
            } else {
                const double V = CFLVOL * v;
                // Bulk volume is kept where it is positive, so porosity takes the change: VBULK
                // 1000 with V 150 gives PORREF 0.15. Failing that, positive porosity is kept and
                // bulk volume takes the change. Otherwise bulk volume = V and porosity = 1.
                if (ROCK.VBULK(L) > 0.0) {
                    ROCK.PORREF(L) = V / ROCK.VBULK(L);
                } else if (ROCK.PORREF(L) > 0.0) {
                    ROCK.VBULK(L) = V / ROCK.PORREF(L);
                } else {
                    ROCK.VBULK(L) = V;
                    ROCK.PORREF(L) = 1.0;
                }
            }
        }
        // The other arrays are written back for every active cell. Values that no card set
        // round-trip through the divide and multiply.
        TRANS.TX(L) = CFKH * XTRANS[n - 1];
        TRANS.TY(L) = CFKH * YTRANS[n - 1];
        TRANS.TZ(L) = CFKH * ZTRANS[n - 1];
        OLDSOL.POLD(L) = CFPRES * PRESS[n - 1];
        OLDSOL.RSOLD(L) = CFGOR * RS[n - 1];
        OLDSOL.SWOLD(L) = WATERSAT[n - 1];
        OLDSOL.SOOLD(L) = OILSAT[n - 1];
        OLDSOL.SGOLD(L) = GASSAT[n - 1];
    }

    // 4. Consistency, K outer, J, I inner.
    const bool state_flag = sat_flag || rs_flag || p_flag;
    for (int k = 1; k <= NZ; ++k) {
        for (int j = 1; j <= NY; ++j) {
            for (int i = 1; i <= NX; ++i) {
                const int L = GRIDMP.IACT(i + (j - 1) * NX + (k - 1) * NX * NY);
                if (L == 0) continue;
                double& Sw = OLDSOL.SWOLD(L);
                double& So = OLDSOL.SOOLD(L);
                double& Sg = OLDSOL.SGOLD(L);
                double& Rs = OLDSOL.RSOLD(L);

                // 4.1 Gas-oil ratio against the saturated value at the cell's pressure.
                if (state_flag && So > 0.0) {
                    const double rssat = saturated_rs(OLDSOL.POLD(L));
                    // The band is ±0.1% of the saturated Rs. With rssat 100 it runs from 99.9 to
                    // 100.1, so an Rs of 100.05 is kept.
                    const double upper = rssat * 1.001;
                    const double lower = rssat - rssat * 0.001;
                    // A non-positive Rs is only reported, not reset.
                    if (Rs <= 0.0) {
                        rs_zero_warning(i, j, k, L, rssat / CFGOR);
                    } else if (Rs > upper) {
                        rs_high_warning(i, j, k, L, Rs / CFGOR, rssat / CFGOR);
                        Rs = rssat;
                    } else if (Rs < lower && Sg > 0.0) {
                        rs_low_warning(i, j, k, L, Rs / CFGOR, Sg, rssat / CFGOR);
                        Rs = rssat;
                    }
                }

                // 4.2 Saturations summing to 1 above connate water.
                if (!sat_flag) continue;
                // Swc is taken from the cell's relative-permeability region.
                const double Swc = SATTAB.SWC(GRIDMP.IKRREG(L));
                // Absent phases are forced first: Sw to Swc, So and Sg to 0.
                if (GRIDMP.IWAT == 0) Sw = Swc;
                if (GRIDMP.IOIL == 0) So = 0.0;
                if (GRIDMP.IGAS == 0) Sg = 0.0;
                const double sum = So + Sw + Sg;
                // A sum outside 0.95..1.05 is an error, and the cell is left as it is.
                if (sum > 1.05 || sum < 0.95) {
                    saturation_sum_error(i, j, k, L, Sw, So, Sg);
                    INPSTA.INPERR = 2;
                } else if (std::abs(sum - 1.0) > 1.0e-5) {
                    // A zero divisor (no mobile part to scale) leaves the cell as it is.
                    if (Sw >= Swc) {
                        // Swc stays fixed and the mobile parts are scaled. For example, with Swc
                        // 0.2, Sw 0.3, So 0.5 and Sg 0.22 the sum is 1.02 and f = 0.8/0.82, giving
                        // Sw 0.2976, So 0.4878, Sg 0.2146 with a sum of 1.
                        if (sum - Swc != 0.0) {
                            const double f = (1.0 - Swc) / (sum - Swc);
                            Sw = Swc + (Sw - Swc) * f;
                            So = So * f;
                            Sg = Sg * f;
                        }
                    } else {
                        // Sw below connate is warned about and kept. So and Sg are scaled to fill
                        // 1 - Sw: for example, Sw 0.1, So 0.6 and Sg 0.32 give So 0.5870 and Sg
                        // 0.3130.
                        below_connate_warning(i, j, k, L, Sw, Swc);
                        if (sum - Sw != 0.0) {
                            const double f = (1.0 - Sw) / (sum - Sw);
                            So = So * f;
                            Sg = Sg * f;
                        }
                    }
                }
            }
        }
    }

    // 5.
    if (INPSTA.INPERR == 2) CLENUP(9);
}
