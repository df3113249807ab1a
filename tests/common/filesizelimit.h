#pragma once

#include <csignal>
#include <sys/resource.h>

// Lowers the largest file this process may write while it lives; writes past
// it fail as on a full disk.
struct FileSizeLimit
{
    rlimit saved {};
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limited = saved;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved); }
};
