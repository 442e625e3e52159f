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

std::vector<std::string> SplitCommandLinePaths(const std::vector<std::string>& arguments) {
    std::vector<std::string> out;
    for (const std::string& argument : arguments) {
        const std::string path =
            path_kind_nofollow(argument) != PATH_MISSING ? argument : std::string(trim_quotes(argument));
        if (path.empty()) continue;
        std::error_code ec;
        const fs::path whole = fs::absolute(path, ec);
        out.push_back(ec ? path : whole.string());
    }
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

namespace {

// The checks of one sent path, the package's name cut where it ends.
int check_sent_path(const std::string& text, std::string& msg) {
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
    return 0;
}

}  // namespace

int ReadSentWorksheetPath(std::string_view request, fs::path& path, std::string& msg) {
    const std::size_t nul = request.find('\0');
    if (nul != std::string_view::npos) request = request.substr(0, nul);
    if (request.size() > kSentPathLimit) {
        msg = "The path sent is longer than " + std::to_string(kSentPathLimit) + " bytes";
        return -1;
    }
    const std::string text(request);
    std::string folded = text;
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    // A package that is there under the whole path is that package, a
    // folder of its path named ".vn…" or not; otherwise the package's name
    // ends five characters after a ".vn" (the first where one is there).
    std::string ignored;
    if (check_sent_path(text, ignored) == 0) {
        path = text;
        return 0;
    }
    int first = 1;
    for (std::size_t mark = folded.find(".vn"); mark != std::string::npos; mark = folded.find(".vn", mark + 1)) {
        if (text.size() < mark + 5) break;
        const std::string cut = text.substr(0, mark + 5);
        std::string why;
        if (check_sent_path(cut, why) == 0) {
            path = cut;
            return 0;
        }
        if (first == 1) msg = why;
        first = 0;
    }
    if (first == 1) msg = "The path sent names no worksheet package";
    return -1;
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
