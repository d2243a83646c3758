#include "Instructions.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

bool CallgrindInstalled()
{
    return std::system("valgrind --version >/dev/null 2>&1") == 0;
}

std::optional<long long> CountInstructions(const std::vector<std::string>& Command,
                                           const std::function<pid_t(const std::vector<std::string>&)>& Start,
                                           const std::function<void()>& Settled, const std::string& OutFile,
                                           int Seconds)
{
    // A shell that starts the benchmark in the background has it ignore SIGINT, and the
    // programs it starts would inherit that.
    signal(SIGINT, SIG_DFL);
    std::vector<std::string> Under = {"valgrind", "--tool=callgrind", "--callgrind-out-file=" + OutFile};
    Under.insert(Under.end(), Command.begin(), Command.end());
    const auto Stop = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
    const pid_t Pid = Start(Under);
    // On a busy machine the start under callgrind may take longer than Seconds.
    Settled();
    std::this_thread::sleep_until(Stop);
    // The program's default end on SIGINT; callgrind then writes what it counted.
    kill(Pid, SIGINT);
    waitpid(Pid, nullptr, 0);

    std::ifstream Profile(OutFile);
    for (std::string Line; std::getline(Profile, Line);)
        if (Line.rfind("summary:", 0) == 0)
            return std::atoll(Line.c_str() + 8);
    return std::nullopt;
}
