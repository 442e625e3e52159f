#include "platform/instance/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

extern char** environ;

child_process::~child_process() {
    if (pid_ > 0) cancel();
    close_end_descriptor();
}

void child_process::close_end_descriptor() {
    if (end_fd_ >= 0) ::close(end_fd_);
    end_fd_ = -1;
}

int child_process::start(const fs::path& program, const std::vector<std::string>& args, std::string& msg) {
    if (!program.is_absolute()) {
        msg = "The program path is not absolute: " + program.string();
        return -1;
    }
    std::vector<std::string> argv_text{program.string()};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    const int r = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (r != 0) {
        msg = "Can't start " + program.string() + ": " + std::strerror(r);
        return -1;
    }
    pid_ = pid;
    close_end_descriptor();
#ifdef SYS_pidfd_open
    // The child is not reaped before poll() sees its end, so the id names
    // this child (the descriptor is opened close-on-exec).
    const long fd = ::syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) end_fd_ = int(fd);
#endif
    return 0;
}

int child_process::poll(int& exit_code) {
    if (pid_ <= 0) return 1;
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == 0) return 0;
    if (r < 0 && errno == EINTR) return 0;
    pid_ = -1;
    close_end_descriptor();
    if (r < 0) {
        exit_code = -1;
        return -1;
    }
    if (WIFEXITED(status)) exit_code = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) exit_code = 128 + WTERMSIG(status);
    else exit_code = -1;
    return 1;
}

void child_process::cancel() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        int code = 0;
        if (poll(code) != 0) return;
        ::usleep(20000);
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    close_end_descriptor();
}
