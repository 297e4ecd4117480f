// The workspace shortfall stop of the initialization routines.
#include "simulator/init/workspace.hpp"

#include <string>

#include "runtime/format.hpp"
#include "runtime/stop.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/services/services.hpp"

// Each line is formatted once, and the same five-line block goes to every report unit. The last
// figure is the shortfall need - available, so a need of 1200 with 1000 available prints 200.
void workspace_stop(std::string_view routine, std::int64_t need, std::int64_t available,
                    std::string_view stopping) {
    static const rt::Format HEAD("('INSUFFICIENT WORKSPACE AVAILABLE IN ',A)");
    static const rt::Format REQUIRED("('THE WORKSPACE REQUIRED IS                ',I10)");
    static const rt::Format AVAILABLE("('THE AVAILABLE WORKSPACE IS               ',I10)");
    static const rt::Format INCREASE("('THE PARAMETER MXWORK MUST BE INCREASED BY',I10)");
    const std::string lines[] = {rt::format1(HEAD, {routine}), rt::format1(REQUIRED, {need}),
                                 rt::format1(AVAILABLE, {available}),
                                 rt::format1(INCREASE, {need - available})};
    for (int unit : {IOUNIT.IUDBG, IOUNIT.IUPRN, IOUNIT.IUSUM})
        write_page_block(unit, {lines[0], lines[1], lines[2], lines[3], stopping});
    // Nothing after this runs. The declaration is [[noreturn]], so callers rely on the run ending
    // here with status 1.
    rt::stop(1);
}
