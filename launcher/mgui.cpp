// The launcher: the component data record, run_main, the component's initialization and
// termination, and the two default output handlers.
#include "launcher/mgui.hpp"

#include <cstddef>
#include <cstring>

namespace {

const char* const path_list[] = {
    "mgui/",
    "toolbox/compiler/deploy/",
    "$TOOLBOXMATLABDIR/general/",
    "$TOOLBOXMATLABDIR/ops/",
    "$TOOLBOXMATLABDIR/lang/",
    "$TOOLBOXMATLABDIR/elmat/",
    "$TOOLBOXMATLABDIR/elfun/",
    "$TOOLBOXMATLABDIR/specfun/",
    "$TOOLBOXMATLABDIR/matfun/",
    "$TOOLBOXMATLABDIR/datafun/",
    "$TOOLBOXMATLABDIR/polyfun/",
    "$TOOLBOXMATLABDIR/funfun/",
    "$TOOLBOXMATLABDIR/sparfun/",
    "$TOOLBOXMATLABDIR/scribe/",
    "$TOOLBOXMATLABDIR/graph2d/",
    "$TOOLBOXMATLABDIR/graph3d/",
    "$TOOLBOXMATLABDIR/specgraph/",
    "$TOOLBOXMATLABDIR/graphics/",
    "$TOOLBOXMATLABDIR/uitools/",
    "$TOOLBOXMATLABDIR/strfun/",
    "$TOOLBOXMATLABDIR/imagesci/",
    "$TOOLBOXMATLABDIR/iofun/",
    "$TOOLBOXMATLABDIR/audiovideo/",
    "$TOOLBOXMATLABDIR/timefun/",
    "$TOOLBOXMATLABDIR/datatypes/",
    "$TOOLBOXMATLABDIR/verctrl/",
    "$TOOLBOXMATLABDIR/codetools/",
    "$TOOLBOXMATLABDIR/helptools/",
    "$TOOLBOXMATLABDIR/winfun/",
    "$TOOLBOXMATLABDIR/demos/",
    "$TOOLBOXMATLABDIR/timeseries/",
    "$TOOLBOXMATLABDIR/hds/",
    "$TOOLBOXMATLABDIR/guide/",
    "$TOOLBOXMATLABDIR/plottools/",
    "toolbox/local/",
    "toolbox/compiler/",
};
constexpr std::size_t path_count = sizeof(path_list) / sizeof(path_list[0]);
static_assert(path_count == 36);

const char* const empty_list1[] = {""};
const char* const empty_list2[] = {""};
const char* const empty_list3[] = {""};
const char* const run_option_list[] = {""};
const char* const warning_state_list[] = {"off:MATLAB:dispatcher:nameConflict"};

// The keys and the identifier, once read from the settings; the record points into them.
mgui_settings loaded;

}  // namespace

mcr_component_data __MCC_mgui_component_data = {
    nullptr,  // public key: from the settings
    "mgui",
    "",
    nullptr,  // session key: from the settings
    path_list,
    path_count,
    empty_list1,
    0,
    empty_list2,
    0,
    empty_list3,
    0,
    run_option_list,
    0,
    nullptr,  // component identifier: from the settings
    warning_state_list,
    1,
    nullptr,  // the component's directory: set by run_main
};

// The record is handed over as 18 pointer-sized fields in this order.
#define MGUI_FIELD_AT(member, index) \
    static_assert(offsetof(mcr_component_data, member) == (index) * sizeof(void*))
MGUI_FIELD_AT(public_key, 0);
MGUI_FIELD_AT(name, 1);
MGUI_FIELD_AT(root, 2);
MGUI_FIELD_AT(session_key, 3);
MGUI_FIELD_AT(path, 4);
MGUI_FIELD_AT(path_count, 5);
MGUI_FIELD_AT(list1, 6);
MGUI_FIELD_AT(list1_count, 7);
MGUI_FIELD_AT(list2, 8);
MGUI_FIELD_AT(list2_count, 9);
MGUI_FIELD_AT(list3, 10);
MGUI_FIELD_AT(list3_count, 11);
MGUI_FIELD_AT(run_options, 12);
MGUI_FIELD_AT(run_option_count, 13);
MGUI_FIELD_AT(component_id, 14);
MGUI_FIELD_AT(warning_states, 15);
MGUI_FIELD_AT(warning_state_count, 16);
MGUI_FIELD_AT(path_to_component, 17);
#undef MGUI_FIELD_AT
static_assert(sizeof(mcr_component_data) == 18 * sizeof(void*));

mcr_instance* __mcr_inst = nullptr;

int run_main(int argc, const char* const* argv) {
    // Kept for the whole run of the component: the record holds its address.
    static char path_buffer[521];
    separatePathName(argv[0], path_buffer, sizeof path_buffer);
    __MCC_mgui_component_data.path_to_component = path_buffer;
    if (!mguiInitialize()) return -1;
    int r = mclMain(__mcr_inst, argc, argv, "GUI_Kovra", 1);
    if (r == 0) mclWaitForFiguresToDie(nullptr);
    mguiTerminate();
    mclTerminateApplication();
    return r;
}

bool mguiInitializeWithHandlers(mcr_output_handler error_handler,
                                mcr_output_handler print_handler) {
    if (__mcr_inst != nullptr) return true;
    // The keys come from the settings file; without them nothing is asked of the runtime.
    if (!read_mgui_settings(loaded)) return false;
    __MCC_mgui_component_data.public_key = loaded.public_key.c_str();
    __MCC_mgui_component_data.session_key = loaded.session_key.c_str();
    __MCC_mgui_component_data.component_id = loaded.component_id.c_str();
    if (!mclmcrInitialize()) return false;
    return mclInitializeComponentInstance(&__mcr_inst, &__MCC_mgui_component_data, true, 0, 0,
                                          error_handler, print_handler);
}

bool mguiInitialize() {
    return mguiInitializeWithHandlers(mclDefaultErrorHandler, mclDefaultPrintHandler);
}

void mguiTerminate() {
    if (__mcr_inst != nullptr) mclTerminateInstance(&__mcr_inst);
}

int mclDefaultPrintHandler(const char* text) {
    return mclWrite(1, text, std::strlen(text));
}

int mclDefaultErrorHandler(const char* text) {
    std::size_t len = std::strlen(text);
    int written = mclWrite(2, text, len);
    if (len > 0 && text[len - 1] != '\n') written += mclWrite(2, "\n", 1);
    return written;
}
