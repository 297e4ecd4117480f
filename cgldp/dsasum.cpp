// DSASUM: the sum of absolute values at the positions 1, 1 + INC, ... up to N.
#include "cgldp/cgldp.hpp"

namespace cgldp {

double DSASUM(int N, const double* X, int INC) {
    double sum = 0.0;
    for (int i = 1; i <= N; i += INC) {
        if (X[i - 1] > 0.0)
            sum = sum + X[i - 1];
        else
            sum = sum - X[i - 1];
    }
    return sum;
}

}  // namespace cgldp
