// IDAMAX: the position of the largest absolute value, the first of equal ones.
#include <cmath>

#include "cgldp/cgldp.hpp"

namespace cgldp {

int IDAMAX(int N, const double* X, int INC) {
    if (N < 2) return N;
    int best = 1;
    double dmax = std::fabs(X[0]);
    for (int i = 1 + INC; i <= N; i += INC) {
        if (std::fabs(X[i - 1]) > dmax) {
            best = i;
            dmax = std::fabs(X[i - 1]);
        }
    }
    return best;
}

}  // namespace cgldp
