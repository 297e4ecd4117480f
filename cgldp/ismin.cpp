// ISMIN: the position of the smallest single-precision value, the first of equal ones.
#include "cgldp/cgldp.hpp"

namespace cgldp {

int ISMIN(int N, const float* S, int INC) {
    if (N < 2) return N;
    int best = 1;
    for (int i = 1 + INC; i <= N; i += INC)
        if (S[i - 1] < S[best - 1]) best = i;
    return best;
}

}  // namespace cgldp
