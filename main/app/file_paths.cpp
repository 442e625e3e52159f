#include "main/app/file_paths.h"

#include <algorithm>

#include "main/app/startup.h"
#include "main/document/package_files.h"
#include "main/document/package_leftovers.h"
#include "main/text/messages.h"
#include "platform/files/file_io.h"
#include "platform/text/encoding.h"

namespace fs = std::filesystem;

namespace {

std::string_view trim_quotes(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '"'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Characters as the teacher counts them: UTF-16 units of valid UTF-8, bytes
// otherwise.
int char_count(std::string_view text) {
    const auto u = utf8_to_ucs2(text);
    return u ? int(u->size()) : int(text.size());
}

bool ends_with_folded(std::string_view s, std::string_view tail) {
    if (s.size() < tail.size()) return false;
    return std::equal(tail.begin(), tail.end(), s.end() - std::ptrdiff_t(tail.size()), [](char lower, char c) {
        return (c >= 'A' && c <= 'Z' ? char(c + 32) : c) == lower;
    });
}

}  // namespace

std::vector<std::string> SplitCommandLinePaths(std::string_view text) {
    std::vector<std::string> out;
    const std::string_view all = trim_quotes(text);
    if (all.empty()) return out;
    if (all.size() <= 3) {
        out.emplace_back(all);
        return out;
    }
    const std::string_view separator = all.substr(0, 3);
    std::size_t start = 0;
    for (std::size_t at = all.find(separator, 3); at != std::string_view::npos; at = all.find(separator, at + 1)) {
        const std::string_view piece = trim_quotes(all.substr(start, at - start));
        if (!piece.empty()) out.emplace_back(piece);
        start = at;
    }
    const std::string_view rest = trim_quotes(all.substr(start));
    if (rest.size() > 1 || out.empty()) out.emplace_back(rest);
    return out;
}

int CheckWorksheetTitleLength(const fs::path& process_work_folder, std::string_view title, std::string& msg) {
    const int base = char_count(process_work_folder.string()) + 1 + char_count(".vnbk");
    const int length = char_count(title);
    if (base + length <= kBackupPathLimit) return 0;
    const std::string named = std::string(title) + "（" + std::to_string(length) + "文字）";
    msg = format_message(246, {named, std::to_string(std::max(0, kBackupPathLimit - base))});
    return -1;
}

std::string WorksheetTitle(const fs::path& path) {
    const std::string name = path.filename().string();
    const std::size_t at = name.find(".vn");
    return at == std::string::npos ? name : name.substr(0, at);
}

int ReadSentWorksheetPath(std::string_view request, fs::path& path, std::string& msg) {
    const std::size_t nul = request.find('\0');
    if (nul != std::string_view::npos) request = request.substr(0, nul);
    if (request.size() > kSentPathLimit) {
        msg = "The path sent is longer than " + std::to_string(kSentPathLimit) + " bytes";
        return -1;
    }
    std::string text(request);
    std::string folded = text;
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    const std::size_t mark = folded.find(".vn");
    if (mark == std::string::npos || text.size() < mark + 5) {
        msg = "The path sent names no worksheet package";
        return -1;
    }
    text.resize(mark + 5);
    if (!ends_with_folded(text, ".vnus") && !ends_with_folded(text, ".vnbk")) {
        msg = "The path sent names no worksheet package";
        return -1;
    }
    if (text.empty() || text.front() != '/' || !utf8_to_ucs2(text)) {
        msg = "The path sent is not an absolute UTF-8 path";
        return -1;
    }
    if (path_kind_nofollow(text) != PATH_FILE) {
        msg = "The path sent is no regular file: " + text;
        return -1;
    }
    path = text;
    return 0;
}

bool SettleWorksheetLeftovers(const std::filesystem::path& package, bool backup_too) {
    if (package.empty()) return false;
    const bool restored = SettleSaveLeftovers(package).restored;
    if (backup_too) SettleSaveLeftovers(BackupPathOf(package));
    return restored;
}

std::string MainWindowTitle(const std::filesystem::path& package, bool changed) {
    if (package.empty() || package.filename().empty())
        return changed ? std::string(kUntitledWorksheetName) + "[*] - " + kMainWindowTitle : kMainWindowTitle;
    return package.filename().string() + "[*] - " + kMainWindowTitle;
}
