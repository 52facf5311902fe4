/*
 * Starts the built program as a child process for a test and hands back its exit status and both
 * output streams. The fixture makes an empty folder per test and points the child's data home and
 * home into it; a test may change `env` and `unset` before it starts the program. `start` sends
 * the output to files in that folder, and `wait` reads them once the child has ended, so they are
 * complete. `run` does both in one go, while separate calls let a test act on the running program.
 */
#pragma once
// Runs the built `shipguard` program in a scratch folder of its own: its data home points
// there (so no test touches the real save), and its output is captured.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace app_tests {

namespace fs = std::filesystem;

struct Outcome {
    // It stays -1 when waitpid did not collect the child.
    int status = -1;  // the exit status, or 128 + the signal that ended the program
    std::string out;
    std::string err;
};

// A file that cannot be opened gives an empty string, not an error.
inline std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class ProgramTest : public ::testing::Test {
  protected:
    // The process id and test name keep parallel runs apart. A parameterised test's name holds a
    // slash, so the folder nests and create_directories has to make both levels.
    ProgramTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("shipguard-app-" + std::to_string(getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        env["XDG_DATA_HOME"] = (dir / "data").string();
        env["HOME"] = (dir / "home").string();
    }
    ~ProgramTest() override { fs::remove_all(dir); }

    /// Starts the program; `wait()` collects it.
    pid_t start(const std::vector<std::string>& args) {
        std::vector<std::string> argStore{SHIPGUARD_BINARY};
        argStore.insert(argStore.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // These pointers reach into argStore, which must not change until the spawn is done.
        for (auto& a : argStore)
            argv.push_back(a.data());
        argv.push_back(nullptr);

        std::map<std::string, std::string> all;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            // Splitting at the first '=' keeps a value that itself holds one whole.
            const auto eq = entry.find('=');
            all[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
        for (const auto& [k, v] : env)
            all[k] = v;
        // Removal comes last, so a name in `unset` is gone even if `env` sets it.
        for (const auto& k : unset)
            all.erase(k);
        std::vector<std::string> envStore;
        for (const auto& [k, v] : all)
            envStore.push_back(k + "=" + v);
        std::vector<char*> envp;
        for (auto& e : envStore)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, (dir / "stdout").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, (dir / "stderr").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = -1;
        const int failed =
            posix_spawn(&pid, SHIPGUARD_BINARY, &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(failed, 0) << "cannot start " << SHIPGUARD_BINARY;
        return pid;
    }

    Outcome wait(pid_t pid) {
        Outcome o;
        int raw = 0;
        // A child ended by signal 9 gives 128 + 9 = 137.
        if (waitpid(pid, &raw, 0) == pid)
            o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        o.out = readText(dir / "stdout");
        o.err = readText(dir / "stderr");
        return o;
    }

    Outcome run(const std::vector<std::string>& args) { return wait(start(args)); }

    static std::string source(const std::string& relative) {
        return std::string(SHIPGUARD_SOURCE_DIR) + "/" + relative;
    }

    fs::path dir;
    std::map<std::string, std::string> env;
    std::vector<std::string> unset;
};

}  // namespace app_tests
