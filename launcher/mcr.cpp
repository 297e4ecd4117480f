// The stand-in component runtime (see mcr.hpp): records each call, answers from the environment.
#include "launcher/mcr.hpp"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

// Holds the state of the one hosted instance: the two handlers that mclMain calls, and live, which
// mclInitializeComponentInstance sets and mclTerminateInstance clears. mclMain refuses an instance
// that is not live.
struct mcr_instance {
    mcr_output_handler error_handler = nullptr;
    mcr_output_handler print_handler = nullptr;
    bool live = false;
};

namespace {

// The one instance this runtime hosts; static so that nothing is left to free.
mcr_instance the_instance;

// Writes the message to standard error, flushes both standard streams and ends the process with
// status 70 through _Exit, so no atexit handlers or static destructors run.
[[noreturn]] void fail(const std::string& message) {
    std::string line = "mgui stand-in runtime: " + message + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(70);
}

// Appends one line to the call log, when there is one.
void log_call(const std::string& line) {
    // The log is opened in append mode again for each line, so lines from every call pile up and
    // none stays buffered. An unset or empty MGUI_RT_LOG turns logging off.
    const char* path = std::getenv("MGUI_RT_LOG");
    if (path == nullptr || *path == '\0') return;
    std::FILE* f = std::fopen(path, "ab");
    if (f == nullptr) fail(std::string("cannot append to MGUI_RT_LOG file ") + path);
    std::string text = line + "\n";
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose runs even when the write fell short, and either failure stops the process.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) fail(std::string("cannot append to MGUI_RT_LOG file ") + path);
}

// Gives the count, then each argument after one blank, with a null argument as empty text: argc 2
// with "a" and "b" gives "2 a b".
std::string argv_text(int argc, const char* const* argv) {
    std::string s = std::to_string(argc);
    for (int i = 0; i < argc; ++i) {
        s += ' ';
        s += argv[i] != nullptr ? argv[i] : "";
    }
    return s;
}

// The answer MGUI_RT_ANSWERS gives for `name`, or `fallback`. The last pair of a name counts.
long answer(std::string_view name, long fallback) {
    // Each call reads and checks the whole variable again, so a bad pair stops the process even
    // when it names another call.
    const char* env = std::getenv("MGUI_RT_ANSWERS");
    if (env == nullptr) return fallback;
    long result = fallback;
    std::string_view rest(env);
    while (!rest.empty()) {
        std::size_t comma = rest.find(',');
        std::string_view pair = rest.substr(0, comma);
        // With no further comma the loop ends after this pair; empty pairs, as from ",," or a
        // trailing comma, are skipped.
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (pair.empty()) continue;
        std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos) fail("MGUI_RT_ANSWERS entry without '=': " + std::string(pair));
        std::string key(pair.substr(0, eq));
        std::string value(pair.substr(eq + 1));
        bool is_bool = key == "mclInitializeApplication" || key == "mclmcrInitialize" ||
                       key == "mclInitializeComponentInstance";
        // Only the four names in the accepted set pass; any other key stops the process.
        if (!is_bool && key != "mclMain") fail("MGUI_RT_ANSWERS names no answer: " + key);
        char* end = nullptr;
        errno = 0;
        // Rejected values: empty text, trailing characters, a range overflow, a boolean key's
        // value other than 0 or 1, and anything outside the 32-bit int range, since mclMain's
        // answer is cast to int.
        long v = value.empty() ? 0 : std::strtol(value.c_str(), &end, 10);
        bool bad = value.empty() || *end != '\0' || errno != 0 ||
                   (is_bool && v != 0 && v != 1) || v < INT32_MIN || v > INT32_MAX;
        if (bad) fail("MGUI_RT_ANSWERS value not accepted: " + std::string(pair));
        // Later pairs overwrite earlier ones, so "mclMain=3,mclMain=5" makes mclMain answer 5.
        if (key == name) result = v;
    }
    return result;
}

}  // namespace

bool mclInitializeApplication(const char* const* /*options*/, std::size_t count) {
    log_call("mclInitializeApplication " + std::to_string(count));
    // The options themselves are ignored; only their count reaches the log.
    return answer("mclInitializeApplication", 1) != 0;
}

int mclRunMain(mcr_main_function fn, int argc, const char* const* argv) {
    log_call("mclRunMain " + argv_text(argc, argv));
    // Runs fn on the calling thread and returns its status unchanged.
    return fn(argc, argv);
}

bool separatePathName(const char* full_path, char* buf, std::size_t size) {
    std::string path = full_path != nullptr ? full_path : "";
    log_call("separatePathName " + path + " " + std::to_string(size));
    // The call is logged before this check, so a zero size or a null buffer is still recorded.
    if (size == 0 || buf == nullptr) return false;
    std::size_t slash = path.rfind('/');
    // "/opt/x/mgui" gives "/opt/x", "/mgui" gives "/", and "mgui" gives ".".
    std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    // At most size - 1 characters are copied so that the NUL fits: with size 4 and directory
    // "/opt/x", "/op" is stored and false is answered.
    std::size_t n = dir.size() < size ? dir.size() : size - 1;
    std::memcpy(buf, dir.data(), n);
    buf[n] = '\0';
    return n == dir.size();
}

bool mclmcrInitialize() {
    log_call("mclmcrInitialize");
    return answer("mclmcrInitialize", 1) != 0;
}

bool mclInitializeComponentInstance(mcr_instance** inst, const mcr_component_data* data,
                                    bool flag1, int kind, int flag2,
                                    mcr_output_handler error_handler,
                                    mcr_output_handler print_handler) {
    std::string name = data != nullptr && data->name != nullptr ? data->name : "";
    std::size_t count = data != nullptr ? data->path_count : 0;
    log_call("mclInitializeComponentInstance " + name + " " + std::to_string(count) + " " +
             std::to_string(flag1 ? 1 : 0) + " " + std::to_string(kind) + " " +
             std::to_string(flag2));
    // On a refusal nothing is stored and *inst is left untouched.
    if (answer("mclInitializeComponentInstance", 1) == 0) return false;
    the_instance.error_handler = error_handler;
    the_instance.print_handler = print_handler;
    // Each successful call hands out the address of the same static instance and overwrites its
    // handlers.
    the_instance.live = true;
    *inst = &the_instance;
    return true;
}

int mclMain(mcr_instance* inst, int argc, const char* const* argv, const char* function,
            int nargout) {
    log_call("mclMain " + argv_text(argc, argv) + " " + (function != nullptr ? function : "") +
             " " + std::to_string(nargout));
    // A null or terminated instance stops the process instead of returning a status.
    if (inst == nullptr || !inst->live) fail("mclMain without a component instance");
    // Print text goes first, then error text. A variable that is set but empty still counts, and a
    // null handler is skipped.
    if (const char* text = std::getenv("MGUI_RT_PRINT"); text != nullptr && inst->print_handler)
        inst->print_handler(text);
    if (const char* text = std::getenv("MGUI_RT_ERROR"); text != nullptr && inst->error_handler)
        inst->error_handler(text);
    return static_cast<int>(answer("mclMain", 0));
}

void mclWaitForFiguresToDie(mcr_instance* inst) {
    // Only the address is logged, as an unsigned integer; nothing waits.
    log_call("mclWaitForFiguresToDie " + std::to_string(reinterpret_cast<std::uintptr_t>(inst)));
}

bool mclTerminateInstance(mcr_instance** inst) {
    log_call("mclTerminateInstance");
    // Only live is cleared; *inst keeps its address, so a later mclMain through that pointer stops
    // the process.
    if (inst == nullptr || *inst == nullptr) return false;
    (*inst)->live = false;
    return true;
}

bool mclTerminateApplication() {
    log_call("mclTerminateApplication");
    return true;
}

int mclWrite(int stream, const void* text, std::size_t length) {
    log_call("mclWrite " + std::to_string(stream) + " " + std::to_string(length));
    // Streams other than 1 and 2 write nothing and answer -1.
    std::FILE* f = stream == 1 ? stdout : stream == 2 ? stderr : nullptr;
    if (f == nullptr) return -1;
    // A zero length skips fwrite but still flushes. The answer is fwrite's count, cast to int.
    std::size_t n = length == 0 ? 0 : std::fwrite(text, 1, length, f);
    std::fflush(f);
    return static_cast<int>(n);
}
