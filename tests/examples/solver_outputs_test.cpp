// The examples' outputs held to the byte with every linear solver: gas-injection and
// waterflood-1d run with the direct solver and with the iterative solver under order and fill
// flags 10 and 40, and the size and a 64-bit FNV-1a digest of CASE.SUM, CASE.SOL, CASE.PRN and
// "PreSatDataL.dat" of each run compared with the recorded ones in reference/solver_outputs.txt.
// A speed-up of the assembly, the properties or a solver must leave every one of them alone.
//
// When a change of results is meant, run this test with KOVRA_WRITE_REFERENCE=1 to write the
// reference file anew (and say in the commit why the outputs changed); bench/bitcompare.py
// shows where two builds' outputs part.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/examples/support/step_files.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace {

const std::string REFERENCE =
    std::string(KOVRA_SOURCE_DIR) + "/tests/examples/reference/solver_outputs.txt";

const char* const FILES[] = {"CASE.SUM", "CASE.SOL", "CASE.PRN", "PreSatDataL.dat"};

struct Solver {
    const char* name;
    const char* card;
};
const Solver SOLVERS[] = {{"direct", "EQNSOLVER DIRECT"},
                          {"cgl10", "EQNSOLVER CGL 0 0 0 10"},
                          {"cgl40", "EQNSOLVER CGL"},
                          {"cgl140", "EQNSOLVER CGL 0 0 0 140"}};

std::string digest(const std::string& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char text[40];
    std::snprintf(text, sizeof text, "%zu %016llx", bytes.size(),
                  static_cast<unsigned long long>(h));
    return text;
}

// "example solver file" -> "size digest".
std::map<std::string, std::string> read_reference() {
    std::map<std::string, std::string> ref;
    std::ifstream in(REFERENCE);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        std::string example, solver, file, size, hash;
        s >> example >> solver >> file >> size >> hash;
        ref[example + " " + solver + " " + file] = size + " " + hash;
    }
    return ref;
}

TEST(SolverOutputs, ExamplesByteForByteWithEverySolver) {
    const bool write = std::getenv("KOVRA_WRITE_REFERENCE") != nullptr;
    const std::map<std::string, std::string> ref = read_reference();
    if (!write) {
        ASSERT_FALSE(ref.empty()) << "no reference file " << REFERENCE;
    }
    std::ostringstream out;
    out << "# example solver file size FNV-1a-64, written by tests/examples/solver_outputs_test.cpp\n";
    for (const char* example : {"gas-injection", "waterflood-1d"}) {
        for (const Solver& solver : SOLVERS) {
            kt::CaseDir c;
            c.write_deck(kt::replace_card(kt::example_text(example, "KOVRA.deck"), "EQNSOLVER",
                                          solver.card));
            ASSERT_EQ(c.run(), 0) << example << " " << solver.name << "\n" << c.stderr_text();
            for (const char* file : FILES) {
                ASSERT_TRUE(c.exists(file)) << example << " " << solver.name << " " << file;
                const std::string key = std::string(example) + " " + solver.name + " " + file;
                const std::string got = digest(c.read(file));
                out << key << " " << got << "\n";
                if (write) continue;
                const auto it = ref.find(key);
                ASSERT_NE(it, ref.end()) << "no reference for " << key;
                EXPECT_EQ(got, it->second) << key << " differs from the recorded output";
            }
        }
    }
    if (write) {
        std::ofstream f(REFERENCE, std::ios::binary);
        f << out.str();
        ASSERT_TRUE(f.good()) << "cannot write " << REFERENCE;
    }
}

}  // namespace
