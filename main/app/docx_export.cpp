#include "main/app/docx_export.h"

#include <unistd.h>

#include "platform/files/file_io.h"
#include "platform/files/shared_settings.h"

namespace fs = std::filesystem;

fs::path DocxConverterPath(const fs::path& program_folder) {
    return program_folder / "Halvex" / "Halvex";
}

bool DocxConverterPresent(const fs::path& program_folder) {
    std::string value, msg;
    if (read_shared_setting(kDocxConverterKey, value, msg) != 1 || value.empty()) return false;
    const fs::path program = DocxConverterPath(program_folder);
    return path_kind_nofollow(program) == PATH_FILE && ::access(program.c_str(), X_OK) == 0;
}

std::vector<std::string> DocxArguments(const fs::path& work_folder, const fs::path& target) {
    return {"/src:" + work_folder.string(), "/dst:" + target.string(), "/collabo"};
}
