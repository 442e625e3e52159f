#include "main/commands/core/clipboard_sources.h"

#include <algorithm>

#include "main/text/messages.h"

namespace {

bool all_digits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int refuse(std::string& msg) {
    msg = message_text(198);
    return -1;
}

}  // namespace

bool is_problem_id_text(std::string_view text) {
    return text.size() == 8 && all_digits(text);
}

bool is_part_name(std::string_view text) {
    return text.size() > 3 && text.substr(0, 3) == "frm" && all_digits(text.substr(3));
}

int CheckSourceFolder(const std::filesystem::path& work_root, std::string_view text,
                      std::filesystem::path& folder, std::string& msg) {
    const std::string root = work_root.string();
    if (root.empty() || text.size() <= root.size() + 1 || text.substr(0, root.size()) != root ||
        text[root.size()] != '/')
        return refuse(msg);
    // One name of digits, or two: the work root of a program and its
    // per-process folder inside it. Each level a real folder, no link.
    const std::string_view rest = text.substr(root.size() + 1);
    const std::size_t slash = rest.find('/');
    const std::string_view first = rest.substr(0, slash);
    const std::string_view second = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    if (!all_digits(first) || (slash != std::string_view::npos && !all_digits(second))) return refuse(msg);
    const std::filesystem::path top = work_root / std::string(first);
    if (path_kind_nofollow(top) != PATH_FOLDER) return refuse(msg);
    folder = second.empty() ? top : top / std::string(second);
    if (path_kind_nofollow(folder) != PATH_FOLDER) return refuse(msg);
    return 0;
}

int CheckSourcePath(const std::filesystem::path& folder, std::string_view text, std::filesystem::path& file,
                    std::string& msg) {
    const std::string base = folder.string() + "/";
    if (text.size() <= base.size() || text.substr(0, base.size()) != base) return refuse(msg);
    std::string_view rest = text.substr(base.size());
    while (true) {
        const std::size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        if (name.empty() || name == "." || name == ".." || name.find('\\') != std::string_view::npos)
            return refuse(msg);
        if (slash == std::string_view::npos) break;
        rest = rest.substr(slash + 1);
    }
    file = std::filesystem::path(std::string(text));
    return 0;
}

path_kind SourceFileKind(const std::filesystem::path& folder, const std::filesystem::path& file) {
    const path_kind top = path_kind_nofollow(folder);
    if (top != PATH_FOLDER) return top;
    std::filesystem::path at = folder;
    const std::filesystem::path rel = file.lexically_relative(folder);
    if (rel.empty()) return PATH_ERROR;
    for (auto it = rel.begin(); it != rel.end(); ++it) {
        at /= *it;
        const path_kind kind = path_kind_nofollow(at);
        const bool last = std::next(it) == rel.end();
        if (last) return kind;
        if (kind != PATH_FOLDER) return kind == PATH_LINK ? PATH_LINK : kind;
    }
    return PATH_ERROR;
}
