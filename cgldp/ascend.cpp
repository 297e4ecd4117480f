// ASCEND: the column numbers of every row sorted ascending.
#include "cgldp/cgldp.hpp"

namespace cgldp {

namespace {

// Rows hold a few tens of entries: insertion sort. Equal columns are equal integers, so the
// result is the one a selection of the first smallest key gives.
void sort_row(int* a, int n) {
    for (int k = 1; k < n; ++k) {
        const int v = a[k];
        int m = k;
        while (m > 0 && a[m - 1] > v) {
            a[m] = a[m - 1];
            --m;
        }
        a[m] = v;
    }
}

}  // namespace

void ASCEND(int N, CIView IA, CIView JA, IView JSORT, FView /*KEY*/) {
    for (int i = 1; i <= N; ++i) {
        const int first = IA(i), n = IA(i + 1) - IA(i);
        for (int k = 0; k < n; ++k) JSORT(first + k) = JA(first + k);
        sort_row(&JSORT(first), n);
    }
}

}  // namespace cgldp
