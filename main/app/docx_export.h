// The host side of the docx export: the converter program beside ours
// ("Halvex/Halvex" in the program folder, present when the shared settings
// file names its version under kDocxConverterKey and the program is there),
// and its argument vector; the window waits for it as a child process while
// it keeps painting, and the teacher can cancel it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/instance/child_process.h"

// The key of the shared settings file that says the converter is installed.
constexpr const char* kDocxConverterKey = "Halvex";

std::filesystem::path DocxConverterPath(const std::filesystem::path& program_folder);
// True when the key is set and the converter is an executable regular file.
bool DocxConverterPresent(const std::filesystem::path& program_folder);
// "/src:<work folder>", "/dst:<target>", "/collabo".
std::vector<std::string> DocxArguments(const std::filesystem::path& work_folder, const std::filesystem::path& target);
