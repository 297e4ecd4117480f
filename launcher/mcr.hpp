// The component runtime as the launcher sees it: the calls it makes to start the runtime, host
// one component instance, run the component's function and shut everything down.
//
// This build links a small stand-in runtime of our own (mcr.cpp). It runs no component; it
// records every call and answers as the environment tells it, so that the launcher's order of
// calls, arguments and statuses can be checked:
//   MGUI_RT_LOG      file to which every call appends one LF-ended line: its name and arguments,
//                    separated by single blanks.
//   MGUI_RT_ANSWERS  comma-separated name=value pairs: mclInitializeApplication, mclmcrInitialize
//                    and mclInitializeComponentInstance answer 1 or 0 (default 1), mclMain any
//                    integer (default 0).
//   MGUI_RT_PRINT    when set (even empty), mclMain hands its text to the print handler,
//   MGUI_RT_ERROR    then this one's to the error handler, before it answers.
// A malformed MGUI_RT_ANSWERS or a log file that cannot be written stops the process with a
// message on standard error and status 70.
#pragma once
#include <cstddef>

// The handler form of the runtime's output callbacks: a NUL-terminated text in, a count out.
using mcr_output_handler = int (*)(const char* text);
// The form of the function that mclRunMain runs.
using mcr_main_function = int (*)(int argc, const char* const* argv);

// One hosted component instance; the launcher only keeps its address.
struct mcr_instance;

// The component data record: the description of the component that the runtime's component
// initialization reads. Every field is pointer-sized, in this order.
struct mcr_component_data {
    const char* public_key;         // hex form of the component's public key
    const char* name;               // component name
    const char* root;               // empty text
    const char* session_key;        // hex form of the session key
    const char* const* path;        // the component's path list
    std::size_t path_count;
    const char* const* list1;       // a list holding one empty text
    std::size_t list1_count;        // 0
    const char* const* list2;       // a list holding one empty text
    std::size_t list2_count;        // 0
    const char* const* list3;       // a list holding one empty text
    std::size_t list3_count;        // 0
    const char* const* run_options; // run-option list
    std::size_t run_option_count;
    const char* component_id;       // component identifier
    const char* const* warning_states;
    std::size_t warning_state_count;
    const char* path_to_component;  // the component's directory, set at run time
};

bool mclInitializeApplication(const char* const* options, std::size_t count);
int mclRunMain(mcr_main_function fn, int argc, const char* const* argv);
// Puts the directory part of `full_path` into `buf` (at most size - 1 characters and a NUL):
// the text before its last '/', "/" for a name at the root, "." for a name without a '/'.
// Answers false when the text had to be cut (or size is 0).
bool separatePathName(const char* full_path, char* buf, std::size_t size);
bool mclmcrInitialize();
bool mclInitializeComponentInstance(mcr_instance** inst, const mcr_component_data* data,
                                    bool flag1, int kind, int flag2,
                                    mcr_output_handler error_handler,
                                    mcr_output_handler print_handler);
int mclMain(mcr_instance* inst, int argc, const char* const* argv, const char* function,
            int nargout);
void mclWaitForFiguresToDie(mcr_instance* inst);
bool mclTerminateInstance(mcr_instance** inst);
bool mclTerminateApplication();
// Writes `length` characters of `text` to standard output (1) or standard error (2); answers
// the number written (-1 for another stream).
int mclWrite(int stream, const void* text, std::size_t length);
