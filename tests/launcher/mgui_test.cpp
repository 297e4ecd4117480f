// mgui end to end: the real program under the stand-in runtime, driven by its environment, in a
// temporary folder; checks the runtime's call log, the output and the exit status.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The program under test is found in the build tree's launcher folder.
const fs::path mgui_exe = fs::path(KOVRA_BINARY_DIR) / "launcher" / "mgui";

std::string repeat(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

// Keys of the right form, made up for the tests.
const std::string public_key = repeat("30819F300D06092A", 20);
// Each key is built by repetition to its exact length: 256 characters here, 320 for the public key
// and 32 after "mgui_" for the identifier. The settings tests below reject one character more or
// less.
const std::string session_key = repeat("5eC0", 64);
const std::string component_id = "mgui_" + repeat("0F1E2D3C", 4);

// Reading in binary mode keeps CR LF and other bytes unchanged, so the tests can scan binaries and
// inspect raw output. A missing file yields an empty string.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void write_file(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// getline drops each '\n' but keeps any '\r'. A last line without a newline still counts as a
// line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Settings text in the name=value form, one entry per line, that the program accepts as valid.
std::string good_settings() {
    return "public_key=" + public_key + "\nsession_key=" + session_key +
           "\ncomponent_id=" + component_id + "\n";
}

struct Outcome {
    // Stays -1 when the program could not be started or did not exit normally.
    int status = -1;
    std::vector<std::string> log;
    std::string out, err;
};

class Mgui : public ::testing::Test {
protected:
    // Each test gets its own folder built from the suite name, test name and process id. Slashes
    // from parameterized names are replaced so the name stays one path component.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir = fs::temp_directory_path() / ("kovra_mgui_" + name + "_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        settings = dir / "test.settings";
        write_file(settings, good_settings());
        // Both paths go through env. run() hands the child only these entries plus PATH, so
        // nothing from the test's own environment reaches it.
        env["MGUI_RT_LOG"] = (dir / "calls.log").string();
        env["MGUI_SETTINGS"] = settings.string();
    }
    void TearDown() override {
        // After a failure the folder is kept so its log and output files can be inspected.
        if (!HasFailure()) fs::remove_all(dir);
    }

    // Runs `exe` with argv[0] = argv0 and the given arguments, in `dir`, with exactly the
    // settings in `env` (plus PATH).
    Outcome run(const std::vector<std::string>& args, const fs::path& exe = mgui_exe,
            std::string argv0 = "") {
        // argv[0] defaults to the executable's path. One test passes a relative name instead,
        // because the settings file is looked up from argv[0].
        if (argv0.empty()) argv0 = exe.string();
        // The old log is removed so that a run which writes no log reads back as empty.
        fs::remove(dir / "calls.log");
        std::vector<std::string> argv_s{argv0};
        argv_s.insert(argv_s.end(), args.begin(), args.end());
        std::vector<std::string> env_s{"PATH=/usr/bin:/bin"};
        for (const auto& [k, v] : env) env_s.push_back(k + "=" + v);
        // argv and envp point into argv_s and env_s, which must stay alive and unchanged until
        // posix_spawn returns.
        std::vector<char*> argv, envp;
        for (auto& s : argv_s) argv.push_back(s.data());
        for (auto& s : env_s) envp.push_back(s.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);

        std::string out_path = (dir / "stdout.txt").string(), err_path = (dir / "stderr.txt").string();
        fs::path old = fs::current_path();
        // The child inherits the current directory, so the switch must come before the spawn. It
        // is undone right after so the test process is not left in dir.
        fs::current_path(dir);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        // Descriptors 1 and 2 of the child go to files truncated on every run, so each Outcome
        // holds only that run's output.
        posix_spawn_file_actions_addopen(&fa, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&fa, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        // posix_spawn takes exe as a path and does not search PATH, so the exact file under test
        // is started.
        int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&fa);
        fs::current_path(old);
        Outcome r;
        EXPECT_EQ(rc, 0) << "cannot start " << exe;
        // If the spawn failed, there is no child to wait for; the outcome keeps status -1 and
        // empty fields.
        if (rc != 0) return r;
        int ws = 0;
        waitpid(pid, &ws, 0);
        EXPECT_TRUE(WIFEXITED(ws));
        // A child ended by a signal gives status -1 here, and the expectation above fails.
        r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
        r.log = lines_of(read_file(dir / "calls.log"));
        r.out = read_file(out_path);
        r.err = read_file(err_path);
        // The session key is never shown or logged.
        for (const std::string* s : {&r.out, &r.err})
            EXPECT_EQ(s->find(session_key), std::string::npos);
        // The log is checked as well as both output streams, so the key is not written anywhere
        // the tests can see.
        for (const auto& line : r.log) EXPECT_EQ(line.find(session_key), std::string::npos);
        return r;
    }

    fs::path dir, settings;
    std::map<std::string, std::string> env;
};

// The full log of a run of `mgui alpha beta` that ends normally.
std::vector<std::string> normal_log(const std::string& a0) {
    // The runtime calls in order for `mgui alpha beta`. Argument counts include argv[0]. 521 is
    // the buffer size passed to separatePathName, and 36 is the component's path count.
    return {"mclInitializeApplication 0",
            "mclRunMain 3 " + a0 + " alpha beta",
            "separatePathName " + a0 + " 521",
            "mclmcrInitialize",
            "mclInitializeComponentInstance mgui 36 1 0 0",
            "mclMain 3 " + a0 + " alpha beta GUI_Kovra 1",
            "mclWaitForFiguresToDie 0",
            "mclTerminateInstance",
            "mclTerminateApplication"};
}

// n must not exceed v.size().
std::vector<std::string> first(const std::vector<std::string>& v, std::size_t n) {
    return {v.begin(), v.begin() + n};
}

TEST_F(Mgui, NormalRunCallsTheRuntimeInOrder) {
    Outcome r = run({"alpha", "beta"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.log, normal_log(mgui_exe.string()));
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

TEST_F(Mgui, ArgumentsReachTheComponentUnchanged) {
    Outcome r = run({});
    ASSERT_GE(r.log.size(), 6u);
    // Entry 5 is the mclMain call. With no arguments its count is 1, just argv[0].
    EXPECT_EQ(r.log[5], "mclMain 1 " + mgui_exe.string() + " GUI_Kovra 1");

    r = run({"-x", "", "two words"});
    ASSERT_GE(r.log.size(), 6u);
    // The empty argument is kept, which shows as two spaces after -x. The argument containing a
    // space stays one argument, so the count is 4.
    EXPECT_EQ(r.log[5], "mclMain 4 " + mgui_exe.string() + " -x  two words GUI_Kovra 1");
}

TEST_F(Mgui, StatusFollowsTheRuntimesAnswers) {
    const std::vector<std::string> all = normal_log(mgui_exe.string());
    std::vector<std::string> no_wait = all;
    // Entry 6 is mclWaitForFiguresToDie, which is skipped whenever mclMain answers nonzero.
    no_wait.erase(no_wait.begin() + 6);
    struct Case {
        std::string answers;
        int status;
        std::vector<std::string> log;
    };
    // mclMain's answer becomes the exit status modulo 256, so -2 gives 254. For a repeated name
    // the later answer is the one used. A failed component or runtime initialization exits with
    // 255, and the log ends at the failing call. A failed mclInitializeApplication logs only that
    // call and exits with 0.
    const Case cases[] = {
        {"mclMain=0", 0, all},
        {"mclMain=7", 7, no_wait},
        {"mclMain=-2", 254, no_wait},
        {"mclMain=1,mclMain=0", 0, all},
        {"mclInitializeComponentInstance=0", 255, first(all, 5)},
        {"mclmcrInitialize=0", 255, first(all, 4)},
        {"mclInitializeApplication=0", 0, first(all, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        env["MGUI_RT_ANSWERS"] = c.answers;
        Outcome r = run({"alpha", "beta"});
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.log, c.log);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(Mgui, HandlersWriteTheRuntimesMessages) {
    struct Case {
        const char* name;
        std::string value;
        std::string out, err;
        std::vector<std::string> writes;
    };
    // Write entries give the stream (1 for output, 2 for error) and the byte count. Error text
    // lacking a newline is written in two parts, the text and then a single newline, so "abc"
    // gives 3 and then 1.
    const Case cases[] = {
        {"MGUI_RT_ERROR", "abc", "", "abc\n", {"mclWrite 2 3", "mclWrite 2 1"}},
        {"MGUI_RT_ERROR", "abc\n", "", "abc\n", {"mclWrite 2 4"}},
        {"MGUI_RT_ERROR", "", "", "", {"mclWrite 2 0"}},
        {"MGUI_RT_PRINT", "hello", "hello", "", {"mclWrite 1 5"}},
        {"MGUI_RT_PRINT", "", "", "", {"mclWrite 1 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        env.erase("MGUI_RT_ERROR");
        env.erase("MGUI_RT_PRINT");
        env[c.name] = c.value;
        Outcome r = run({"alpha", "beta"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        std::vector<std::string> want = normal_log(mgui_exe.string());
        // The handler writes fall just before the wait entry at index 6.
        want.insert(want.begin() + 6, c.writes.begin(), c.writes.end());
        EXPECT_EQ(r.log, want);
    }

    // Both: the print handler first; a failing component is not waited for.
    env["MGUI_RT_PRINT"] = "out";
    env["MGUI_RT_ERROR"] = "err";
    env["MGUI_RT_ANSWERS"] = "mclMain=3";
    Outcome r = run({});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "out");
    EXPECT_EQ(r.err, "err\n");
    // 11 entries means the six leading ones plus five after them. There is no wait entry because
    // mclMain answered 3.
    ASSERT_EQ(r.log.size(), 11u);
    EXPECT_EQ(std::vector<std::string>(r.log.begin() + 6, r.log.end()),
              (std::vector<std::string>{"mclWrite 1 3", "mclWrite 2 3", "mclWrite 2 1",
                                        "mclTerminateInstance", "mclTerminateApplication"}));
}

TEST_F(Mgui, BadSettingsStopBeforeTheComponentStarts) {
    const std::string pk = "public_key=" + public_key + "\n";
    const std::string sk = "session_key=" + session_key + "\n";
    const std::string id = "component_id=" + component_id + "\n";
    struct Case {
        std::string what, text;
        bool missing;
    };
    // Every case must fail the same way: status 255, a log ending after separatePathName, and
    // exactly one error line that names the settings path. The cases cover a missing file, an
    // empty file, a missing entry, lengths off by one, a non-hex digit, a lower-case identifier, a
    // wrong prefix, a duplicate, an unknown name and a line without '='.
    const Case cases[] = {
        {"no file", "", true},
        {"empty", "", false},
        {"no component_id", pk + sk, false},
        {"short session key", pk + "session_key=" + session_key.substr(1) + "\n" + id, false},
        {"long public key", "public_key=" + public_key + "0\n" + sk + id, false},
        {"non-hex key", pk + "session_key=" + session_key.substr(1) + "g\n" + id, false},
        {"lower-case identifier", pk + sk + "component_id=mgui_" + repeat("0f1e2d3c", 4) + "\n", false},
        {"identifier without mgui_", pk + sk + "component_id=gui__" + repeat("0F1E2D3C", 4) + "\n", false},
        {"twice", pk + sk + sk + id, false},
        {"unknown name", pk + sk + id + "password=x\n", false},
        {"no equals sign", pk + sk + id + "component_id\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(settings);
        if (!c.missing) write_file(settings, c.text);
        Outcome r = run({"alpha", "beta"});
        EXPECT_EQ(r.status, 255);
        EXPECT_EQ(r.log, first(normal_log(mgui_exe.string()), 3));
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err;
        EXPECT_NE(r.err.find(settings.string()), std::string::npos) << r.err;
    }
}

TEST_F(Mgui, SettingsAcceptBlankLinesAndCrLf) {
    // Entries in any order, blank lines and CR LF endings are accepted. The public key passes in
    // lower case, unlike the identifier.
    write_file(settings, "\r\ncomponent_id=" + component_id + "\r\n\r\nsession_key=" + session_key +
                             "\r\npublic_key=" + repeat("30819f300d06092a", 20) + "\r\n");
    Outcome r = run({"alpha", "beta"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.log, normal_log(mgui_exe.string()));
}

TEST_F(Mgui, SettingsFileBesideTheExecutable) {
    fs::path bin = dir / "bin";
    fs::create_directories(bin);
    fs::copy_file(mgui_exe, bin / "mgui");
    // Without MGUI_SETTINGS, the program looks for mgui.settings in the folder of argv[0]. Here
    // "./bin/mgui" is resolved against dir, the child's working directory.
    env.erase("MGUI_SETTINGS");

    Outcome r = run({"alpha", "beta"}, bin / "mgui", "./bin/mgui");
    EXPECT_EQ(r.status, 255);
    EXPECT_NE(r.err.find((bin / "mgui.settings").string()), std::string::npos) << r.err;
    EXPECT_EQ(r.log, first(normal_log("./bin/mgui"), 3));

    write_file(bin / "mgui.settings", good_settings());
    r = run({"alpha", "beta"}, bin / "mgui", "./bin/mgui");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.log, normal_log("./bin/mgui"));
}

TEST_F(Mgui, StandInRefusesABadAnswerSetting) {
    // A non-numeric value, an out-of-range value, a missing '=' or an unknown call name each make
    // the runtime library exit with 70 and name the variable on standard error.
    for (const char* answers : {"mclMain=x", "mclmcrInitialize=2", "mclMain", "mclExit=1"}) {
        SCOPED_TRACE(answers);
        env["MGUI_RT_ANSWERS"] = answers;
        Outcome r = run({});
        EXPECT_EQ(r.status, 70);
        EXPECT_NE(r.err.find("MGUI_RT_ANSWERS"), std::string::npos) << r.err;
    }
}

// No key or identifier is built into the program or the runtime library.
TEST(MguiBinary, HoldsNoKeyOrIdentifier) {
    auto is_hex = [](unsigned char c) { return std::isxdigit(c) != 0; };
    auto is_upper_hex = [](unsigned char c) { return std::isdigit(c) || (c >= 'A' && c <= 'F'); };
    // Both the program and the runtime library are scanned byte by byte.
    for (const fs::path& p : {mgui_exe, fs::path(KOVRA_BINARY_DIR) / "launcher" / "libmclmcrrt.a"}) {
        SCOPED_TRACE(p.string());
        std::string bytes = read_file(p);
        ASSERT_FALSE(bytes.empty());
        std::size_t run = 0, longest = 0;
        for (unsigned char c : bytes) {
            run = is_hex(c) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        // A run of 256 hex characters would have the session key's length, and the 320-character
        // public key would be longer still.
        EXPECT_LT(longest, 256u);
        // Each "mgui_" must be followed by fewer than 32 upper-case hex digits, the length of a
        // full identifier.
        for (std::size_t at = bytes.find("mgui_"); at != std::string::npos;
             at = bytes.find("mgui_", at + 1)) {
            std::size_t n = 0;
            while (at + 5 + n < bytes.size() && is_upper_hex(bytes[at + 5 + n])) ++n;
            EXPECT_LT(n, 32u) << "at " << at;
        }
    }
}

}  // namespace
