#include "main/settings/style_list.h"

#include "platform/text/encoding.h"

namespace {

// The order is part of the result: ReselectAfterDecline returns the index into this array as a
// list position, and SelectStyleByName repeats the same numbers.
const char16_t* const kLevels[3] = {u"中学", u"高校", u"大学入試"};

// The characters a style name cannot hold: they cannot stand in a file name.
constexpr std::u16string_view kForbidden = u"\\\"/:*?<>|";

}  // namespace

std::u16string style_label(const style_list_entry& entry) {
    return entry.flag == 0 ? u"[" + entry.name + u"]" : entry.name;
}

bool is_builtin_style_name(const std::u16string& name) {
    for (const char16_t* level : kLevels)
        if (name == level) return true;
    return false;
}

void FillStyleList(style_list& list, const std::filesystem::path& program_folder,
                   const std::filesystem::path& user_folder, const std::u16string& select) {
    std::string msg;
    list_style_files(list.entries, kStyleListCapacity, program_folder, user_folder, msg);
    list.current = -1;
    // There is no break, so the last of several equal names wins.
    for (std::size_t i = 0; i < list.entries.size(); ++i)
        if (list.entries[i].name == select) list.current = int(i);
}

int SelectStyleByName(const style_list& list, const std::u16string& name) {
    for (std::size_t i = 0; i < list.entries.size(); ++i)
        if (list.entries[i].name == name) return int(i);
    // These positions are returned without a look at the list's length.
    if (name == u"高校") return 1;
    if (name == u"中学") return 0;
    if (name == u"大学入試") return 2;
    return -1;
}

int ReselectAfterDecline(const style_list& list, const std::u16string& reference_name,
                         const std::u16string& set_name, bool& fallback) {
    fallback = false;
    const std::u16string& name = reference_name.empty() ? set_name : reference_name;
    const int n = int(list.entries.size());
    // With four entries this visits 1, 2, 3, 0. An empty list skips the loop, so k % n never
    // divides by zero.
    for (int k = 1; k <= n; ++k) {
        const int i = k % n;
        if (style_label(list.entries[std::size_t(i)]) != name) continue;
        // A match at 0 is not returned here but left to the level names below.
        if (i != 0) return i;
        break;
    }
    for (int i = 0; i < 3; ++i)
        if (name == kLevels[i]) {
            fallback = true;
            return i;
        }
    return -1;
}

std::filesystem::path style_folder_of(const style_list_entry& entry, const std::filesystem::path& program_folder,
                                      const std::filesystem::path& user_folder) {
    return entry.flag == 0 ? program_folder : user_folder;
}

int CheckStyleName(const std::u16string& name) {
    if (name.empty()) return 44;
    if (name.find_first_of(kForbidden) != std::u16string::npos) return 265;
    if (is_builtin_style_name(name)) return 156;
    return 0;
}

bool style_name_char_allowed(char16_t c) {
    return kForbidden.find(c) == std::u16string_view::npos;
}

int SaveStyleFile(const varno_style& style, const std::filesystem::path& user_folder, const std::u16string& name,
                  const settings_ui& ui) {
    varno_style named = style;
    named.name = name;
    std::string msg;
    bool declined = false;
    const style_confirm_fn confirm = [&](const std::string& question) {
        // Remembered because the writer's result alone does not tell a refusal from a failure; a
        // refusal must return 0 without the M0075 message.
        declined = ui.show_text(question, 0, SETTINGS_OK_CANCEL) != SETTINGS_ANSWER_OK;
        return !declined;
    };
    if (write_varno_style(named, user_folder, name, true, confirm, msg) == 1) return 1;
    if (declined) return 0;
    // The teacher is told; the file that was there stays as it was (the
    // style files are written under a temporary name and renamed).
    ui.show(75);
    return -1;
}
