// The test hook: one Newton system appended to a text file, the doubles in hexadecimal.
#include <cstdio>
#include <string>

#include "cgldp/cgldp.hpp"
#include "runtime/stop.hpp"

namespace cgldp {

void dump_system(const char* path, int N, const int* IA, const int* JA, const double* A,
                 const double* B, double SCALE) {
    std::FILE* f = std::fopen(path, "a");
    if (f == nullptr) rt::stop(1, std::string("KOVRA_RUN: cannot open ") + path);
    const int NZJ = IA[N] - 1;
    std::fprintf(f, "SYSTEM %d %d\n", N, NZJ);
    for (int i = 0; i <= N; ++i) std::fprintf(f, "%d\n", IA[i]);
    for (int k = 0; k < NZJ; ++k) std::fprintf(f, "%d\n", JA[k]);
    for (int k = 0; k < NZJ; ++k) std::fprintf(f, "%a\n", A[k]);
    for (int i = 0; i < N; ++i) std::fprintf(f, "%a\n", B[i]);
    std::fprintf(f, "%a\n", SCALE);
    std::fclose(f);
}

}  // namespace cgldp
