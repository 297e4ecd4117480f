// KOVRA_DRIVER: one simulator run. The KOVRA_RUN that stands next to this program's executable
// is started directly (no command interpreter, no search of PATH or of the working directory),
// without arguments, in the working directory, and waited for.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "driver/driver.hpp"
#include "driver/storage.hpp"
#include "runtime/runtime.hpp"

extern char** environ;

namespace {

// The command text that the messages name.
constexpr const char* COMMAND = "KOVRA_RUN.exe";
constexpr const char* EXPORT_FILE = "PreSatDataL.dat";

// Exit status of the run; 128 + the signal that ended it; -1 when it could not be started or
// waited for, with the reason in `why`.
int run_simulator(std::string& why) {
    const std::string path(kovra_run_path());
    if (path.empty()) {
        why = "the folder of this program is not known (/proc/self/exe)";
        return -1;
    }
    rt::flush_all();
    std::fflush(stdout);
    std::fflush(stderr);
    char arg0[] = "KOVRA_RUN";
    char* argv[] = {arg0, nullptr};
    pid_t pid = 0;
    if (const int rc = posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ); rc != 0) {
        why = "cannot start \"" + path + "\": " + std::strerror(rc);
        return -1;
    }
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0)
        if (errno != EINTR) {
            why = "cannot wait for \"" + path + "\": " + std::strerror(errno);
            return -1;
        }
    if (WIFEXITED(wstatus)) return WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus)) return 128 + WTERMSIG(wstatus);
    why = "\"" + path + "\" ended neither by exit nor by a signal";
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

    std::string why;
    const int status = run_simulator(why);
    if (status != 0) {
        rt::write_free(unit::STDERR, {" Error in calling aamain: ", status});
        rt::write_free(unit::STDERR, {COMMAND});
        // A run that could not be started: which member's, the program tried and why.
        if (!why.empty()) {
            const int member = store.isample;
            rt::write_free(unit::STDERR, {std::string("assimctl: the simulator run") +
                                          (member > 0 ? " of member " + std::to_string(member) : std::string()) +
                                          " failed: " + why});
        }
        rt::stop(1);
    }
    if (!std::filesystem::exists(EXPORT_FILE, ec))
        stop_free("KOVRA_RUN ended without writing PreSatDataL.dat, STOPPED!");
}
