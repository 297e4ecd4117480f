// KOVRA_DRIVER: one simulator run. The KOVRA_RUN that stands next to this program's executable
// is started directly (no command interpreter, no search of PATH or of the working directory),
// without arguments, in the working directory, and waited for.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "driver/driver.hpp"
#include "runtime/runtime.hpp"

extern char** environ;

namespace {

// The command text that the messages name.
constexpr const char* COMMAND = "KOVRA_RUN.exe";
constexpr const char* EXPORT_FILE = "PreSatDataL.dat";

// Exit status of the run; 128 + the signal that ended it; -1 when it could not be started.
int run_simulator() {
    const std::string path(kovra_run_path());
    if (path.empty()) return -1;
    rt::flush_all();
    std::fflush(stdout);
    std::fflush(stderr);
    char arg0[] = "KOVRA_RUN";
    char* argv[] = {arg0, nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0)
        if (errno != EINTR) return -1;
    if (WIFEXITED(wstatus)) return WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus)) return 128 + WTERMSIG(wstatus);
    return -1;
}

}  // namespace

std::string_view kovra_run_path() {
    static const std::string path = [] {
        std::error_code ec;
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec) return std::string();
        return (self.parent_path() / "KOVRA_RUN").string();
    }();
    return path;
}

void KOVRA_DRIVER() {
    // The previous member's export must not pass for this one's.
    std::error_code ec;
    std::filesystem::remove(EXPORT_FILE, ec);
    if (ec) stop_free("cannot remove the previous PreSatDataL.dat, STOPPED!");

    const int status = run_simulator();
    if (status != 0) {
        rt::write_free(unit::STDERR, {" Error in calling aamain: ", status});
        rt::write_free(unit::STDERR, {COMMAND});
        rt::stop(1);
    }
    if (!std::filesystem::exists(EXPORT_FILE, ec))
        stop_free("KOVRA_RUN ended without writing PreSatDataL.dat, STOPPED!");
}
