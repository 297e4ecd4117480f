// SECOND: the CPU clock.
#include <sys/resource.h>

#include "simulator/services/services.hpp"

void SECOND(double& T) {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const double s = static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
                     1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
    T = static_cast<float>(s);  // the clock's single-precision accuracy
}
