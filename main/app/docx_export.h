// The host side of the docx export: the converter program beside ours
// ("Halvex/Halvex" in the program folder, present when the shared settings
// file names its version under kDocxConverterKey and the program is there),
// its argument vector, and a child process that the window waits for while
// it keeps painting and that the teacher can cancel.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

// The key of the shared settings file that says the converter is installed.
constexpr const char* kDocxConverterKey = "Halvex";

std::filesystem::path DocxConverterPath(const std::filesystem::path& program_folder);
// True when the key is set and the converter is an executable regular file.
bool DocxConverterPresent(const std::filesystem::path& program_folder);
// "/src:<work folder>", "/dst:<target>", "/collabo".
std::vector<std::string> DocxArguments(const std::filesystem::path& work_folder, const std::filesystem::path& target);

// A program run as a child with an argument vector (never a shell or the
// search path), its standard input from /dev/null.
class child_process {
  public:
    child_process() = default;
    ~child_process();
    child_process(const child_process&) = delete;
    child_process& operator=(const child_process&) = delete;

    // 0, or -1 with a message when the program cannot be started.
    int start(const std::filesystem::path& program, const std::vector<std::string>& args, std::string& msg);
    // 0 while it runs; 1 when it has ended, with its exit code (128 + the
    // signal for a program ended by a signal).
    int poll(int& exit_code);
    // Ends the program (SIGTERM, then SIGKILL after a grace period) and
    // reaps it.
    void cancel();
    bool running() const { return pid_ > 0; }

  private:
    pid_t pid_ = -1;
};
