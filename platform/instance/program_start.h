// Starting a further instance of a program: the executable by its absolute
// path with an argument vector, never through a shell or the search path. The
// new process is detached (its parent is not this process), so it never
// lingers as a child that nobody waits for.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Starts the program; pid receives the new process's id. 0, or -1 with a
// message when the path is not absolute or the program cannot be started.
int start_program(const std::filesystem::path& program, const std::vector<std::string>& args, int& pid,
                  std::string& msg);

// The absolute path of the running executable (/proc/self/exe); empty when
// it cannot be read.
std::filesystem::path running_program_path();
