// The program entry of mgui: start the runtime, run the component through it.
#include "launcher/mcr.hpp"
#include "launcher/mgui.hpp"
#include "runtime/stop.hpp"

int main(int argc, char** argv) {
    int status = 0;
    if (mclInitializeApplication(__MCC_mgui_component_data.run_options,
                                 __MCC_mgui_component_data.run_option_count))
        status = mclRunMain(run_main, argc, argv);
    rt::stop(status);
}
