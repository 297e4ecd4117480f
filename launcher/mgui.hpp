// mgui: starts the component through the component runtime, runs its function "GUI_Kovra" with
// the program's own arguments, waits for its figures and shuts down.
#pragma once
#include <string>

#include "launcher/mcr.hpp"

// The component data record handed to the runtime's component initialization. The keys and the
// component identifier are filled from the settings file before the first initialization; the
// component's directory is set by run_main.
extern mcr_component_data __MCC_mgui_component_data;
// The component instance: 0 until the runtime creates it.
extern mcr_instance* __mcr_inst;

int run_main(int argc, const char* const* argv);
bool mguiInitializeWithHandlers(mcr_output_handler error_handler,
                                mcr_output_handler print_handler);
bool mguiInitialize();
void mguiTerminate();
int mclDefaultPrintHandler(const char* text);
int mclDefaultErrorHandler(const char* text);

// The settings that hold the component's keys and identifier (never built into the program):
// the file that MGUI_SETTINGS names, else "mgui.settings" beside the executable. Lines
//   public_key=<320 hex digits>
//   session_key=<256 hex digits>
//   component_id=mgui_<32 upper-case hex digits>
// (blank lines allowed, each name once).
struct mgui_settings {
    std::string public_key;
    std::string session_key;
    std::string component_id;
};
// Reads the settings file. On failure writes one line naming the file to standard error and
// answers false; the message never holds a key.
bool read_mgui_settings(mgui_settings& settings);
