#pragma once
// Starting a real program from a benchmark: its stdout dropped, its stderr on
// a pipe the caller reads (the programs report on stderr).
#include <spawn.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace bench {

/// Starts `args`; on success `pid` is the child and the result the read end
/// of its stderr (the caller closes it and waits for the child); -1 on failure.
inline int spawnReadingStderr(const std::vector<std::string>& args, pid_t& pid) {
    int fd[2];
    if (pipe(fd) != 0) return -1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fd[1], 2);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", 0, 0);
    posix_spawn_file_actions_addclose(&fa, fd[0]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(fd[1]);
    if (rc != 0) {
        close(fd[0]);
        return -1;
    }
    return fd[0];
}

}  // namespace bench
