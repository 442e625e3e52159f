// A program run as a child with an argument vector (never a shell or the
// search path), its standard input from /dev/null: the converter and the
// figure editor that the main window waits for.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

class child_process {
  public:
    child_process() = default;
    ~child_process();
    child_process(const child_process&) = delete;
    child_process& operator=(const child_process&) = delete;

    // 0, or -1 with a message when the program cannot be started.
    int start(const std::filesystem::path& program, const std::vector<std::string>& args, std::string& msg);
    // 0 while it runs; 1 when it has ended, with its exit code (128 + the
    // signal for a program ended by a signal); -1 when the wait failed
    // without seeing its end (exit code -1): the program is no longer ours
    // to wait for, and what it left is not to be trusted.
    int poll(int& exit_code);
    // Ends the program (SIGTERM, then SIGKILL after a grace period) and
    // reaps it.
    void cancel();
    bool running() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // A descriptor that turns readable when the running program ends (its
    // process descriptor), for a wait that sleeps until then; -1 when the
    // system gives none (the waiter then polls). Valid until the program is
    // reaped by poll() or cancel().
    int end_descriptor() const { return end_fd_; }

  private:
    void close_end_descriptor();

    pid_t pid_ = -1;
    int end_fd_ = -1;
};
