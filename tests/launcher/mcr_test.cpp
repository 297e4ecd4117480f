// The launcher's routines and the stand-in runtime, called directly.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "launcher/mcr.hpp"
#include "launcher/mgui.hpp"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> log_lines(const fs::path& p) {
    std::vector<std::string> lines;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Each case passes a full program path and a buffer size, and expects back the directory part and
// whether it fit with its terminator. For example, "/opt/kovra/bin/mgui" has a 14-character
// directory. With size 15 the whole directory fits. With size 14 only 13 characters are kept and
// the call reports false. A bare name gives "." and a file at the root gives "/".
TEST(SeparatePathName, KeepsTheDirectoryWithinTheBuffer) {
    struct Case {
        const char* full;
        std::size_t size;
        const char* dir;
        bool fits;
    };
    const Case cases[] = {
        {"/opt/kovra/bin/mgui", 521, "/opt/kovra/bin", true},
        {"./mgui", 521, ".", true},
        {"mgui", 521, ".", true},
        {"/mgui", 521, "/", true},
        {"/opt/kovra/bin/mgui", 5, "/opt", false},
        {"/opt/kovra/bin/mgui", 15, "/opt/kovra/bin", true},
        {"/opt/kovra/bin/mgui", 14, "/opt/kovra/bi", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.full) + " " + std::to_string(c.size));
        // The buffer is 8 bytes longer than the size passed and filled with 'x'. Any write past
        // the stated size would change the byte at index size.
        std::vector<char> buf(c.size + 8, 'x');
        EXPECT_EQ(separatePathName(c.full, buf.data(), c.size), c.fits);
        EXPECT_STREQ(buf.data(), c.dir);
        EXPECT_EQ(buf[c.size], 'x');  // nothing written past the buffer
    }
    // With size 0 not even a terminator may be written, and the call reports false.
    char none = 'x';
    EXPECT_FALSE(separatePathName("/a/b", &none, 0));
    EXPECT_EQ(none, 'x');
}

TEST(DefaultHandlers, WriteTheTextAndAnswerTheCount) {
    struct Case {
        bool error;
        const char* text;
        int result;
        const char* shown;
    };
    // The error handler adds a newline when the text lacks one and returns the count including it.
    // An empty text writes nothing and returns 0. The print handler writes the text as given and
    // returns its length.
    const Case cases[] = {
        {true, "abc", 4, "abc\n"},
        {true, "abc\n", 4, "abc\n"},
        {true, "", 0, ""},
        {true, "\n", 1, "\n"},
        {false, "hello", 5, "hello"},
        {false, "two\nlines", 9, "two\nlines"},
        {false, "", 0, ""},
    };
    // Cleared so that no log path set elsewhere in the process is in effect while output is
    // captured.
    unsetenv("MGUI_RT_LOG");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.error) {
            ::testing::internal::CaptureStderr();
            EXPECT_EQ(mclDefaultErrorHandler(c.text), c.result);
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.shown);
        } else {
            ::testing::internal::CaptureStdout();
            EXPECT_EQ(mclDefaultPrintHandler(c.text), c.result);
            EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.shown);
        }
    }
}

TEST(MguiInitialize, SecondCallAfterSuccessAsksNothing) {
    // The process id in the folder name keeps concurrent test processes from sharing one folder.
    fs::path dir = fs::temp_directory_path() / ("kovra_mgui_init_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path log = dir / "calls.log";
    fs::path settings = dir / "mgui.settings";
    {
        std::ofstream out(settings);
        // The lengths are 320 characters for the public key, 256 for the session key and 32 after
        // the "mgui_" prefix. These are the same lengths the end-to-end settings tests accept.
        out << "public_key=" << std::string(320, 'A') << "\nsession_key=" << std::string(256, '7')
            << "\ncomponent_id=mgui_" << std::string(32, 'C') << "\n";
    }
    setenv("MGUI_RT_LOG", log.c_str(), 1);
    setenv("MGUI_SETTINGS", settings.c_str(), 1);
    // With no answers set, each runtime call answers as in a normal run.
    unsetenv("MGUI_RT_ANSWERS");

    // The instance slot must still be empty, so this test has to run before anything else in the
    // process initializes the component.
    ASSERT_EQ(__mcr_inst, nullptr);
    EXPECT_TRUE(mguiInitialize());
    EXPECT_NE(__mcr_inst, nullptr);
    // The 36 in the logged call is the component record's path count, checked in the next test.
    const std::vector<std::string> once{"mclmcrInitialize",
                                        "mclInitializeComponentInstance mgui 36 1 0 0"};
    EXPECT_EQ(log_lines(log), once);
    // The record now carries the keys from the settings.
    EXPECT_EQ(std::string(__MCC_mgui_component_data.session_key), std::string(256, '7'));
    EXPECT_EQ(std::string(__MCC_mgui_component_data.component_id), "mgui_" + std::string(32, 'C'));

    // With the settings file gone, a second successful call shows that neither the file nor the
    // runtime is consulted again. It returns true from the stored instance.
    fs::remove(settings);  // not read again either
    EXPECT_TRUE(mguiInitialize());
    EXPECT_EQ(log_lines(log), once);

    mcr_instance* inst = __mcr_inst;
    mguiTerminate();
    // Terminating logs the runtime call but leaves __mcr_inst set.
    EXPECT_EQ(__mcr_inst, inst);  // the slot is left as it is
    std::vector<std::string> after = once;
    after.push_back("mclTerminateInstance");
    EXPECT_EQ(log_lines(log), after);

    // The environment is reset so later tests in this process see neither the log nor the settings
    // path.
    unsetenv("MGUI_RT_LOG");
    unsetenv("MGUI_SETTINGS");
    fs::remove_all(dir);
}

TEST(ComponentRecord, HoldsTheListsTheRuntimeExpects) {
    const mcr_component_data& d = __MCC_mgui_component_data;
    EXPECT_STREQ(d.name, "mgui");
    EXPECT_STREQ(d.root, "");
    ASSERT_EQ(d.path_count, 36u);
    EXPECT_STREQ(d.path[0], "mgui/");
    EXPECT_STREQ(d.path[1], "toolbox/compiler/deploy/");
    EXPECT_STREQ(d.path[2], "$TOOLBOXMATLABDIR/general/");
    EXPECT_STREQ(d.path[33], "$TOOLBOXMATLABDIR/plottools/");
    EXPECT_STREQ(d.path[34], "toolbox/local/");
    EXPECT_STREQ(d.path[35], "toolbox/compiler/");
    // Each of the four lists holds a single empty-string entry, while every count stays 0.
    for (const char* const* list : {d.list1, d.list2, d.list3, d.run_options}) EXPECT_STREQ(list[0], "");
    EXPECT_EQ(d.list1_count + d.list2_count + d.list3_count + d.run_option_count, 0u);
    ASSERT_EQ(d.warning_state_count, 1u);
    EXPECT_STREQ(d.warning_states[0], "off:MATLAB:dispatcher:nameConflict");
}

}  // namespace
