// bench_process: runs a command a few times and prints one JSON line with its wall times, its
// processor times (user and system: on a busy machine the wall time also holds the waits for
// a core) and its peak resident memory, for the start-up and full-battle figures of
// scripts/bench.
//
//   bench_process [--repeat N] [--stdout FILE] [--stderr FILE] -- PROGRAM [ARGS...]
//
// The command's standard output and error go to the given files (truncated on each run) or to
// /dev/null. Output: {"runs", "wall_ms": [...], "median_ms", "min_ms", "cpu_ms": [...],
// "median_cpu_ms", "max_rss_kib", "status"}; the exit status is 0 when every run exited with
// 0, else 1.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Run {
    double wallMs = 0;
    double cpuMs = 0;
    long maxRssKib = 0;
    int status = -1;  // the exit status, or 128 + the signal
};

struct Command {
    int repeat = 1;
    std::string stdoutPath = "/dev/null";
    std::string stderrPath = "/dev/null";
    std::vector<char*> argv;  // null-terminated
};

[[noreturn]] void usage() {
    std::fputs(
        "usage: bench_process [--repeat N] [--stdout FILE] [--stderr FILE] -- PROGRAM "
        "[ARGS...]\n",
        stderr);
    std::exit(2);
}

Command parse(int argc, char** argv) {
    Command c;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) usage();
        const char* value = argv[++i];
        if (option == "--repeat")
            c.repeat = std::max(1, std::atoi(value));
        else if (option == "--stdout")
            c.stdoutPath = value;
        else if (option == "--stderr")
            c.stderrPath = value;
        else
            usage();
    }
    if (i + 1 >= argc) usage();
    for (++i; i < argc; ++i)
        c.argv.push_back(argv[i]);
    c.argv.push_back(nullptr);
    return c;
}

void redirect(const std::string& path, int fd) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0 || ::dup2(file, fd) < 0) _exit(127);
    ::close(file);
}

Run runOnce(const Command& c) {
    Run run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0) return run;
    if (child == 0) {
        redirect(c.stdoutPath, STDOUT_FILENO);
        redirect(c.stderrPath, STDERR_FILENO);
        ::execvp(c.argv[0], c.argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child) return run;
    run.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    run.maxRssKib = usage.ru_maxrss;  // kibibytes on Linux
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

}  // namespace

std::string listed(const std::vector<double>& values) {
    std::string list;
    for (double v : values)
        list += (list.empty() ? "" : ", ") + std::to_string(v);
    return list;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int main(int argc, char** argv) {
    const Command command = parse(argc, argv);
    std::vector<double> walls, cpus;
    long maxRss = 0;
    int lastStatus = 0;
    bool allGood = true;
    for (int i = 0; i < command.repeat; ++i) {
        const Run run = runOnce(command);
        walls.push_back(run.wallMs);
        cpus.push_back(run.cpuMs);
        maxRss = std::max(maxRss, run.maxRssKib);
        lastStatus = run.status;
        allGood = allGood && run.status == 0;
    }
    std::printf(
        "{\"runs\": %d, \"wall_ms\": [%s], \"median_ms\": %.3f, \"min_ms\": %.3f, "
        "\"cpu_ms\": [%s], \"median_cpu_ms\": %.3f, \"max_rss_kib\": %ld, \"status\": %d}\n",
        command.repeat, listed(walls).c_str(), median(walls),
        *std::min_element(walls.begin(), walls.end()), listed(cpus).c_str(), median(cpus), maxRss,
        lastStatus);
    return allGood ? 0 : 1;
}
