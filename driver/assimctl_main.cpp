// assimctl: the ensemble Kalman filter driver. No command-line arguments.
#include "driver/assimctl.hpp"
#include "runtime/runtime.hpp"

int main() {
    ASSIMCTL();
    rt::stop(0);
}
