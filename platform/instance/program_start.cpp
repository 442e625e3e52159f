#include "platform/instance/program_start.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

int start_program(const std::filesystem::path& program, const std::vector<std::string>& args, int& pid,
                  std::string& msg) {
    pid = 0;
    if (!program.is_absolute()) {
        msg = "The program path \"" + program.string() + "\" is not absolute";
        return -1;
    }
    // Everything the children touch is prepared before the fork: between
    // fork and exec only async-signal-safe calls run.
    const std::string path = program.string();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        msg = std::string("Can't start the program: ") + std::strerror(errno);
        return -1;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        msg = std::string("Can't start the program: ") + std::strerror(errno);
        return -1;
    }
    if (child == 0) {
        // The middle process: starts the program and ends, so that the
        // program is adopted and never waits as this process's child.
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::execv(argv[0], argv.data());
            const int err = errno;
            // Tells the starter why exec failed: a negative errno.
            const int code = -err;
            (void)!::write(report[1], &code, sizeof code);
            ::_exit(127);
        }
        const int code = grandchild < 0 ? -errno : int(grandchild);
        (void)!::write(report[1], &code, sizeof code);
        ::_exit(0);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    // The first number is the grandchild's id (or the fork's error); a
    // second one, the exec error, arrives only when exec failed.
    int code = 0, exec_error = 0;
    ssize_t n;
    do n = ::read(report[0], &code, sizeof code);
    while (n < 0 && errno == EINTR);
    if (n == sizeof code && code > 0) {
        do n = ::read(report[0], &exec_error, sizeof exec_error);
        while (n < 0 && errno == EINTR);
        if (n != sizeof exec_error) exec_error = 0;
    }
    ::close(report[0]);
    if (code <= 0 || exec_error < 0) {
        const int err = code <= 0 ? -code : -exec_error;
        msg = "Can't start \"" + path + "\": " + std::strerror(err ? err : ECHILD);
        return -1;
    }
    pid = code;
    return 0;
}

std::filesystem::path running_program_path() {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : p;
}
