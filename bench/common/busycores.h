#pragma once

// One busy loop per core, as other programs on a loaded machine, as long as
// the object lives; a loop left behind by a killed benchmark ends by itself.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <vector>

class BusyCores
{
public:
    static constexpr int LimitSeconds = 600;

    BusyCores()
    {
        const long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
        for (long i = 0; i < cores; ++i) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                const time_t end = ::time(nullptr) + LimitSeconds;
                volatile unsigned long spin = 0;
                while (::time(nullptr) < end) {
                    for (int n = 0; n < 1000000; ++n)
                        spin = spin + 1;
                }
                ::_exit(0);
            }
            if (pid > 0)
                m_children.push_back(pid);
        }
    }
    ~BusyCores()
    {
        for (const pid_t pid : m_children)
            ::kill(pid, SIGKILL);
        for (const pid_t pid : m_children)
            ::waitpid(pid, nullptr, 0);
    }
    BusyCores(const BusyCores &) = delete;
    BusyCores &operator=(const BusyCores &) = delete;

private:
    std::vector<pid_t> m_children;
};
