// A fresh folder per test, removed afterwards, and whole-file helpers.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace rt_test {

// The folder name joins the suite, test, process id and a counter shared by every TempDir in the
// process, so each object gets its own folder; anything left under that name is removed first.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        static int count = 0;
        path = std::filesystem::temp_directory_path() /
               ("kovra_rt_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                std::to_string(::getpid()) + "_" + std::to_string(++count));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

// Reads every byte in binary mode, so CR LF and NUL bytes come back as written.
inline std::string slurp(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Truncates the file and writes the bytes in binary mode, with no line-ending translation.
inline void spit(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary);
    out << bytes;
}

}  // namespace rt_test
