// The reason of a stop of the package, named for the terminal summary.
#include <string>

#include "cgldp/cgldp.hpp"
#include "runtime/format.hpp"
#include "runtime/stop.hpp"

namespace cgldp {

void note_cgl_stop(const rt::Format& F, std::initializer_list<rt::Arg> args, int lines) {
    std::string text;
    for (const std::string& line : rt::format(F, args)) {
        if (lines <= 0) break;
        const auto first = line.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        if (!text.empty()) text += ' ';
        text += line.substr(first, line.find_last_not_of(' ') - first + 1);
        --lines;
    }
    rt::note_stop_reason(IUCGM, text);
}

}  // namespace cgldp
