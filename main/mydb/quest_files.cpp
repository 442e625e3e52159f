/*
 * Turns problem ids into folders below the data root, edits markup held as UTF-16 text, and writes
 * or removes the files of a problem. Paths built from an id go through own_problem_folder, which
 * answers a rejected id with an empty path, so callers test for empty before they write or delete.
 * The text passes edit their string in place by searching for literal tags. WriteQuestFile joins
 * these steps, while the last two functions work on paths their caller supplies.
 */
#include "main/mydb/quest_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "main/app/message_box.h"
#include "main/document/files/file_tree.h"
#include "main/document/files/folder_delete.h"
#include "main/document/records/scrambler.h"
#include "main/mydb/quest_text.h"
#include "platform/files/file_io.h"
#include "platform/text/encoding.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t npos = std::u16string::npos;

}  // namespace

int digits_number(std::string_view s) {
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return 0;
        v = v * 10 + (c - '0');
        // The check after each digit also keeps v inside int: at most 99999999 * 10 + 9 is reached
        // before the return.
        if (v > 99999999) return 0;  // no id has more digits
    }
    return v;
}

int leading_number(std::string_view s) {
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') break;
        v = v * 10 + (c - '0');
        // Unlike digits_number, this keeps what was read so far: "12a" gives 12, and "1234567890"
        // stops at 123456789.
        if (v > 99999999) break;
    }
    return v;
}

fs::path own_problem_folder(const fs::path& data_root, std::string_view id) {
    if (!is_own_problem_id(id)) return {};
    return data_root / "UserCreate" / "Question" / std::string(id);
}

fs::path own_problem_file(const fs::path& data_root, std::string_view id) {
    const fs::path folder = own_problem_folder(data_root, id);
    // Appending to an empty path would give a relative name below the working directory, so the
    // empty path is passed on as it is.
    return folder.empty() ? folder : folder / (std::string(id) + ".vndat");
}

fs::path own_parts_folder(const fs::path& data_root, std::string_view id) {
    const fs::path folder = own_problem_folder(data_root, id);
    return folder.empty() ? folder : folder / "Parts" / (std::string(id) + "_D");
}

bool RemoveBreakPass(std::u16string& s, std::u16string_view tag, bool after_frames) {
    bool found = false;
    // The search resumes at p + 1 even after an erase, so a tag that slides down to p is left for
    // a further pass. The result reports a tag seen, including one that no branch removed.
    for (std::size_t p = s.find(tag); p != npos; p = p + 1 < s.size() ? s.find(tag, p + 1) : npos) {
        found = true;
        // Erases from "from" through the first '>' at or after "search", or to the end of the text
        // when there is none.
        auto cut_to_gt = [&](std::size_t from, std::size_t search) {
            const std::size_t g = search < s.size() ? s.find(u'>', search) : npos;
            s.erase(from, g == npos ? npos : g + 1 - from);
        };
        if (p >= 4 && s.compare(p - 4, 4, u"</p>") == 0) {
            const std::u16string_view next = std::u16string_view(s).substr(p + tag.size());
            // The space or '>' after "<p" keeps other tags such as "<pgbreak />" from passing as a
            // paragraph. "a</p><pgbreak /><p>b</p>" becomes "ab</p>".
            if (next.starts_with(u"<p ") || next.starts_with(u"<p>")) {
                // The paragraph before the break and the one after it become one.
                cut_to_gt(p - 4, p + tag.size());
            } else {
                // After the last paragraph of a frame only the break goes: the
                // cut must not reach into the frame's end tag.
                s.erase(p, tag.size());
            }
        } else if (after_frames && p >= 8 && s.compare(p - 8, 8, u"</frame>") == 0) {
            cut_to_gt(p, p + 1);
        } else if (after_frames && p >= 10 && s.compare(p - 10, 8, u"</frame>") == 0) {
            cut_to_gt(p - 2, p + 1);
        }
    }
    return found;
}

void RemoveSourceSpans(std::u16string& s) {
    for (;;) {
        const std::size_t t = s.find(u"<source-s />");
        if (t == npos) return;
        const std::size_t o = s.find(u"<source-e />", t);
        if (o == npos) {
            s.erase(t, 12);
            continue;
        }
        // Each mark is 12 characters long; 16 also skips a "</p>" behind the end mark, so the '>'
        // found closes the tag after it. "a<source-s />x<source-e /></p><p>b" becomes "ab".
        const std::size_t g = o + 16 < s.size() ? s.find(u'>', o + 16) : npos;
        std::u16string right = g == npos ? std::u16string() : s.substr(g + 1);
        if (g == npos || right.starts_with(u"<tgroup ")) right = s.substr(o + 12);
        s = s.substr(0, t) + right;
    }
}

int WriteQuestFile(quest_written& sheet, std::u16string t, std::u16string_view f, std::string_view source_id,
                   const tagFcminiMydbQuestInfo& record, const fs::path& data_root) {
    RemoveSourceSpans(t);
    // The sheet is filled before any check, so it holds the new text and numbers even when -1 is
    // returned.
    sheet.document = std::move(t);
    sheet.new_number = digits_number(record.QuestID);
    sheet.source_number = digits_number(source_id);
    const fs::path path = own_problem_file(data_root, record.QuestID);
    if (path.empty()) return -1;
    const std::string text = ucs2_to_utf8(f);
    if (text.size() > kMaxQuestFileBytes) return -1;
    if (CountOccurrences(f, u"\r\n") > kMaxQuestFileLines) return -1;
    if (write_scrambled_text(text, path) != 0) {
        char buf[512];
        std::snprintf(buf, sizeof buf, kQuestFileUnwritable, path.string().c_str());
        ShowMessageText(buf);
        return -1;
    }
    return 0;
}

// QuestID may hold several ids separated by commas; "80000001,80000002" clears Parts in two
// folders, and ids that may not name a folder are passed over.
int RemoveQuestParts(const tagFcminiMydbQuestInfo& record, const fs::path& data_root) {
    std::string_view ids = record.QuestID;
    while (!ids.empty()) {
        const std::size_t comma = ids.find(',');
        const std::string_view id = ids.substr(0, comma);
        if (const fs::path folder = own_problem_folder(data_root, id); !folder.empty())
            DeleteFolderRecursive(folder / "Parts");
        // Leaving here is needed for the last id: npos + 1 wraps to 0, nothing would be cut off
        // and the loop would not end.
        if (comma == std::string_view::npos) break;
        ids.remove_prefix(comma + 1);
    }
    return 1;
}

void RemoveQuestFolder(const fs::path& data_root, std::string_view id) {
    if (const fs::path folder = own_problem_folder(data_root, id); !folder.empty()) DeleteFolderRecursive(folder);
}

int HasHiddenSubQuestions(const worksheet_tree& tree, const mondai_array& problems, std::string_view problem_id) {
    const tree_handle root = tree.GetRootItem();
    if (root == kTreeNone || problem_id.empty()) return 0;
    for (tree_handle print = tree.GetChildItem(root); print != kTreeNone; print = tree.GetNextSiblingItem(print))
        for (tree_handle item = tree.GetChildItem(print); item != kTreeNone; item = tree.GetNextSiblingItem(item)) {
            // The item data holds the problem's index in thousands: 12003 refers to entry 12.
            const int32_t index = tree.GetItemData(item) / 1000;
            if (index < 0 || std::size_t(index) >= problems.entries.size()) continue;
            if (problems.entries[std::size_t(index)].id != problem_id) continue;
            for (tree_handle sub = tree.GetChildItem(item); sub != kTreeNone; sub = tree.GetNextSiblingItem(sub))
                if (tree.GetCheck(sub) == 0) return 1;
        }
    return 0;
}

int write_work_text(std::string_view text, const fs::path& path) {
    std::string bytes, msg;
    // Scrambling comes before the open, so a failure there leaves an existing file untruncated.
    if (scramble_text(text, bytes) != 0) return -1;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    const bool written = write_fd(fd, bytes, msg) == 0;
    // close runs first so that the descriptor is released after a failed write too, and its own
    // error counts as a failure.
    return ::close(fd) == 0 && written ? 0 : -1;
}

bool place_problem_folder(const fs::path& from, const fs::path& target) {
    CFileTreeOperation op;
    // A rename keeps the old modes, hence the chmod below; with a umask of 022 the folders get
    // 0755.
    if (op.MoveTree(from, target)) {
        // The folders as a copy makes them.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        std::vector<fs::path> folders{target};
        std::error_code ec;
        for (fs::recursive_directory_iterator it(target, fs::directory_options::none, ec), end; !ec && it != end;
             it.increment(ec))
            if (path_kind_nofollow(it->path()) == PATH_FOLDER) folders.push_back(it->path());
        for (const fs::path& f : folders)
            ::chmod(f.c_str(), 0777 & ~mask);
        return true;
    }
    // Only a move across file systems falls back to copying; other errors leave the job undone.
    if (op.error_code != EXDEV) return false;
    CFileTreeOperation copy;
    // The copy is given the parent of target, so "from" must already end in target's folder name.
    // The source is deleted only after the copy succeeded.
    if (!copy.CopyTree(from, target.parent_path())) return false;
    DeleteFolderRecursive(from);
    return true;
}
