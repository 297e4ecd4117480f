// KOVRA_RUN: the black-oil simulator. No arguments; it works in the current directory.
#include "simulator/run/run.hpp"

int main() { AAMAIN(); }
