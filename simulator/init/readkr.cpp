// STAND-IN for READKR until the saturation tables are built: it reads the rock-fluid section with
// the deck reader into its work slices and scratch arrays and builds nothing; a reader status
// other than 0 starts the error pass at stage 5.
#include "simulator/init/readkr.hpp"

#include "runtime/array.hpp"
#include "simulator/deck/clenup.hpp"
#include "simulator/deck/ilkr.hpp"
#include "simulator/init/blocks.hpp"
#include "simulator/run/blocks.hpp"
#include "simulator/run/limits.hpp"

void READKR(double* /*SATCOL*/, double* /*KRACOL*/, double* /*KRBCOL*/, double* /*PCCOL*/,
            double* /*XFIT*/, double* /*YFIT*/, double* WOTAB, double* GOTAB, int* NWOTAB,
            int* NGOTAB, double* /*TWORK*/, int /*NTWORK*/) {
    const int nkr = GRIDMP.NKR;
    // The storage of the cards that are read and never used, and of what the tables would keep.
    static rt::Array1<double, MXKREG> RCOMP, REFP, SWC, CR;
    static rt::Array1<int, MXKREG> ICRTYP;
    static rt::Array2<double, 3, MXKREG> KRCOEF;
    RCOMP.fill(0.0);
    REFP.fill(0.0);
    SWC.fill(-9999.0);
    int IFORM = 0;
    INPSTA.IRDST = ILKR(nkr, MXTABL, rt::View3<double>(WOTAB, 4, MXTABL, nkr),
                        rt::View3<double>(GOTAB, 4, MXTABL, nkr), rt::View1<double>(RCOMP.data(), nkr),
                        rt::View1<double>(REFP.data(), nkr), rt::View1<int>(NWOTAB, nkr),
                        rt::View1<int>(NGOTAB, nkr), rt::View1<int>(ICRTYP.data(), nkr),
                        rt::View2<double>(KRCOEF.data(), 3, nkr), rt::View1<double>(SWC.data(), nkr),
                        rt::View1<double>(CR.data(), nkr), rt::View1<double>(CR.data(), nkr), IFORM,
                        IFORM);
    if (INPSTA.IRDST != 0) CLENUP(5);
}
