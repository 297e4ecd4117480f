// The settings file of mgui: the component's public key, session key and identifier.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "launcher/mgui.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"

namespace {

constexpr int IUSET = 91;  // the unit the settings file is read on
constexpr int IUERR = 0;   // standard error

// With upper_only, a to f are rejected. An empty view passes, so callers check the length first.
bool all_hex(std::string_view s, bool upper_only) {
    for (char c : s) {
        bool digit = c >= '0' && c <= '9';
        bool upper = c >= 'A' && c <= 'F';
        bool lower = c >= 'a' && c <= 'f';
        if (!digit && !upper && !(lower && !upper_only)) return false;
    }
    return true;
}

std::string settings_path() {
    // MGUI_SETTINGS wins when it is set, even empty. Otherwise the path comes from beside the
    // executable, found through /proc/self/exe, or else the bare name in the current directory.
    if (const char* env = std::getenv("MGUI_SETTINGS")) return env;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "mgui.settings";
    return (exe.parent_path() / "mgui.settings").string();
}

// Writes one flushed line with the path and the reason, and answers false so callers can return it
// directly. Callers pass only reasons, never values.
bool refuse(const std::string& path, std::string_view why) {
    static const rt::Format F("(A,A,A,A)");
    rt::write(IUERR, F, {"mgui: settings file ", path, ": ", why});
    rt::flush(IUERR);
    return false;
}

}  // namespace

bool read_mgui_settings(mgui_settings& settings) {
    std::string path = settings_path();
    if (int err = rt::open(IUSET, path, rt::Form::Text, rt::Position::Read); err != 0)
        return refuse(path, "cannot be opened");
    mgui_settings got;
    bool have_public = false, have_session = false, have_id = false;
    std::string why;
    std::string line;
    int status = 0;
    // n counts lines from 1, blank ones included, for the messages. The loop stops at the first
    // problem or at a nonzero read status; status 2 becomes a read failure below, and any other
    // nonzero status just ends the file.
    for (int n = 1; why.empty() && (status = rt::read_record(IUSET, line)) == 0; ++n) {
        // An empty line, or one of only blanks and tabs, is skipped.
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        std::size_t eq = line.find('=');
        std::string name = line.substr(0, eq);
        std::string value = eq == std::string::npos ? "" : line.substr(eq + 1);
        if (eq == std::string::npos) {
            why = "line " + std::to_string(n) + " is not name=value";
        } else if (name == "public_key") {
            // A duplicate is reported before its value is checked. The flag is set even for a
            // rejected value, since why already ends the loop.
            if (have_public) why = "public_key given twice";
            else if (value.size() != 320 || !all_hex(value, false))
                why = "public_key is not 320 hexadecimal digits";
            have_public = true;
            got.public_key = value;
        } else if (name == "session_key") {
            if (have_session) why = "session_key given twice";
            else if (value.size() != 256 || !all_hex(value, false))
                why = "session_key is not 256 hexadecimal digits";
            have_session = true;
            got.session_key = value;
        } else if (name == "component_id") {
            if (have_id) why = "component_id given twice";
            else if (value.size() != 37 || value.compare(0, 5, "mgui_") != 0 ||
                     !all_hex(std::string_view(value).substr(5), true))
                why = "component_id is not mgui_ and 32 upper-case hexadecimal digits";
            have_id = true;
            got.component_id = value;
        } else {
            why = "line " + std::to_string(n) + " names no setting";
        }
    }
    rt::close(IUSET);
    if (why.empty() && status == 2) why = "cannot be read";
    // Missing names are checked only after a clean read, in the order public, session, identifier,
    // so only the first problem is reported.
    if (why.empty() && !have_public) why = "has no public_key";
    if (why.empty() && !have_session) why = "has no session_key";
    if (why.empty() && !have_id) why = "has no component_id";
    if (!why.empty()) return refuse(path, why);
    // settings changes only on success; any failure leaves it as it was.
    settings = std::move(got);
    return true;
}
