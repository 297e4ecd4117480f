// FLATTEN and PARTITION: a member's four fields (and predicted data) to and from its state
// vector. Layer by layer, the layer's Y1, Y2, pressure and oil saturation one after the other,
// each row by row with the column index fastest; the data follow the last layer.
#include "driver/driver.hpp"
#include "driver/parametr.hpp"

void FLATTEN(const darray<double>& Y1, const darray<double>& Y2, const darray<double>& pres,
             const darray<double>& soil, const darray<double>& d, int n, darray<double>& v) {
    const PARAMETR& p = parametr;
    if (n != 4 * p.nxyz + p.prod_data) stop_free("size error in flatten, Stopped!");
    const darray<double>* field[4] = {&Y1, &Y2, &pres, &soil};
    std::ptrdiff_t q = 0;
    for (int k = 1; k <= p.nz; ++k)
        for (int f = 0; f < 4; ++f) {
            for (int j = 1; j <= p.ny; ++j)
                for (int i = 1; i <= p.nx; ++i) v(q + (j - 1) * p.nx + i) = (*field[f])(j, i, k);
            q += p.nxy;
        }
    for (int m = 1; m <= p.prod_data; ++m) v(q + m) = d(m);
}

void PARTITION(darray<double>& Y1, darray<double>& Y2, darray<double>& pres,
               darray<double>& soil, int nm, const darray<double>& v) {
    const PARAMETR& p = parametr;
    if (4 * p.nxyz != nm - p.nfcsobs) stop_free("utilities, Ln100: mistake! itemp/=nm-nfcsobs, STOPPED!");
    darray<double>* field[4] = {&Y1, &Y2, &pres, &soil};
    std::ptrdiff_t q = 0;
    for (int k = 1; k <= p.nz; ++k)
        for (int f = 0; f < 4; ++f) {
            for (int j = 1; j <= p.ny; ++j)
                for (int i = 1; i <= p.nx; ++i) (*field[f])(j, i, k) = v(q + (j - 1) * p.nx + i);
            q += p.nxy;
        }
}
