#include "Instructions.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

bool CallgrindInstalled()
{
    return std::system("valgrind --version >/dev/null 2>&1") == 0;
}

std::optional<long long> CountInstructions(const std::vector<std::string>& Command,
                                           const std::function<pid_t(const std::vector<std::string>&)>& Start,
                                           const std::string& OutFile, int Seconds)
{
    std::vector<std::string> Under = {"valgrind", "--tool=callgrind", "--callgrind-out-file=" + OutFile};
    Under.insert(Under.end(), Command.begin(), Command.end());
    const pid_t Pid = Start(Under);
    sleep(unsigned(Seconds));
    // The program's default end on SIGINT; callgrind then writes what it counted.
    kill(Pid, SIGINT);
    waitpid(Pid, nullptr, 0);

    std::ifstream Profile(OutFile);
    for (std::string Line; std::getline(Profile, Line);)
        if (Line.rfind("summary:", 0) == 0)
            return std::atoll(Line.c_str() + 8);
    return std::nullopt;
}
