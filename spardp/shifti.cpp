// The downward move of an integer array inside the work array.
#include "spardp/spardp.hpp"

namespace spardp {

void SHIFTI(int* DST, const int* SRC, int n) {
    for (int i = 0; i < n; ++i) DST[i] = SRC[i];
}

}  // namespace spardp
