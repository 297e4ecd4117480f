// ISRCHE, ISRCHG, ISRCHL: the first position whose integer is equal to, greater than or less
// than the target; N + 1 when none is.
#include "cgldp/cgldp.hpp"

namespace cgldp {

int ISRCHE(int N, const int* IX, int INC, int ITARGET) {
    for (int i = 1; i <= N; i += INC)
        if (IX[i - 1] == ITARGET) return i;
    return N + 1;
}

int ISRCHG(int N, const int* IX, int INC, int ITARGET) {
    for (int i = 1; i <= N; i += INC)
        if (IX[i - 1] > ITARGET) return i;
    return N + 1;
}

int ISRCHL(int N, const int* IX, int INC, int ITARGET) {
    for (int i = 1; i <= N; i += INC)
        if (IX[i - 1] < ITARGET) return i;
    return N + 1;
}

}  // namespace cgldp
