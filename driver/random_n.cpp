// RANDOM_N: standard normal deviates by the polar Box-Muller method, one deviate kept in
// reserve, drawn from L'Ecuyer's combined multiplicative congruential generator. The generator
// is never seeded: both states start from the same values in every run, so every run draws the
// same sequence.
#include <cmath>
#include <cstdint>

#include "driver/driver.hpp"

namespace {

constexpr std::int64_t START1 = 2147483562;
constexpr std::int64_t START2 = 2147483398;

struct generator_state {
    std::int64_t s1 = START1;
    std::int64_t s2 = START2;
    bool pending = false;  // a second deviate is kept
    double spare = 0.0;
};
generator_state state;

}  // namespace

double uniform_random() {
    state.s1 = (40014 * state.s1) % 2147483563;
    state.s2 = (40692 * state.s2) % 2147483399;
    std::int64_t z = state.s1 - state.s2;
    if (z < 1) z += 2147483562;
    return static_cast<double>(z) * 4.656613057e-10;
}

double RANDOM_N() {
    if (state.pending) {
        state.pending = false;
        return state.spare;
    }
    double x = 0.0, y = 0.0, r = 0.0;
    do {
        const double u1 = uniform_random();
        const double u2 = uniform_random();
        x = 2.0 * u1 - 1.0;
        y = 2.0 * u2 - 1.0;
        r = x * x + y * y;
    } while (!(r > 0.0 && r < 1.0));
    const double f = std::sqrt(-2.0 * std::log(r) / r);
    state.spare = y * f;
    state.pending = true;
    return x * f;
}

void restart_random_n() { state = generator_state{}; }
