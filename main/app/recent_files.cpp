#include "main/app/recent_files.h"

#include "main/app/command_ids.h"
#include "main/text/text_helpers.h"

void AddRecentFile(VarnoSettings& settings, const std::string& path, const std::string& name) {
    auto& list = settings.history;
    int found = -1;
    for (int k = 0; k < kRecentFileCount; ++k)
        if (list[size_t(k)].name == name) found = k;
    const int last = found >= 0 ? found : kRecentFileCount - 1;
    for (int k = last; k > 0; --k) list[size_t(k)] = list[size_t(k - 1)];
    list[0] = {cut_utf8(name, kRecentFieldSize - 1), cut_utf8(path, kRecentFieldSize - 1)};
}

std::vector<recent_menu_item> recent_menu_items(const VarnoSettings& settings) {
    std::vector<recent_menu_item> items;
    for (int k = 0; k < kRecentFileCount; ++k) {
        const recent_file_entry& e = settings.history[size_t(k)];
        if (!e.name.empty()) items.push_back({CMD_RECENT_FILE_FIRST + k, e.name, e.path});
    }
    return items;
}

int recent_file_index(int command) {
    return command >= CMD_RECENT_FILE_FIRST && command <= CMD_RECENT_FILE_LAST ? command - CMD_RECENT_FILE_FIRST + 1
                                                                              : 0;
}

std::string recent_file_tip(const VarnoSettings& settings, int command) {
    const int k = recent_file_index(command);
    if (k == 0 || settings.history[size_t(k - 1)].name.empty()) return {};
    return settings.history[size_t(k - 1)].path;
}

std::string recent_file_name(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
