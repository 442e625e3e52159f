/*
 * Turns the stored file of one problem into the text and lines of its entry. LoadProblemFrames
 * finds the entry and its path, descrambles the file, and has the markup repaired as UCS-2 before
 * it goes back to UTF-8. The entry's text is replaced only after each of these steps has
 * succeeded, so a failure with a message leaves the earlier text in place. The problem index is
 * rebuilt last, from whatever lines the entry then holds.
 */
#include "main/search/problem_frames.h"

#include "main/app/message_box.h"
#include "main/builder/problem_tidy.h"
#include "main/compose/markup_helpers.h"
#include "main/document/problem_text_index.h"
#include "main/document/records/scrambler.h"
#include "main/text/text_helpers.h"
#include "platform/text/encoding.h"

namespace fs = std::filesystem;

namespace {

bool written_in_worksheet(const std::string& id) {
    return id.starts_with("90") || id.starts_with("91");
}

// Puts the placeholder of the problem's object key in front of "frm" after
// every exact occurrence of the element or attribute text.
std::string mark_object_ids(const std::string& text) {
    // A marked id no longer has "frm" directly after the quote, so text that passes through twice
    // is marked once: frm01 becomes XXXYYXXX_frm01 and stays so.
    std::string out = replace_str_all(text, "<mobj id=\"frm", "<mobj id=\"XXXYYXXX_frm");
    out = replace_str_all(out, "<dobj id=\"frm", "<dobj id=\"XXXYYXXX_frm");
    return replace_str_all(out, "anchored-mobj=\"frm", "anchored-mobj=\"XXXYYXXX_frm");
}

// Splits at "\r\n", each line trimmed of blanks and tabs; at most 5,120.
void split_lines(Mondai& m, std::string& msg) {
    m.lines.clear();
    const std::string& t = m.frame_text_all;
    for (std::size_t at = 0; at < t.size();) {
        std::size_t end = t.find("\r\n", at);
        if (end == std::string::npos) end = t.size();
        if (int32_t(m.lines.size()) >= kMaxProblemLines) {
            msg = "Too short provided memory for line array(make_line_array)";
            break;
        }
        std::string line = t.substr(at, end - at);
        const std::size_t first = line.find_first_not_of(" \t");
        const std::size_t last = line.find_last_not_of(" \t");
        // A blank line is kept as an empty string, so the lines after it keep their positions.
        line = first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
        m.lines.push_back(std::move(line));
        // At the last line this steps past the end and stops the loop; a text ending in a line
        // break therefore gives no extra empty line.
        at = end + 2;
    }
    m.line_count = int32_t(m.lines.size());
}

}  // namespace

fs::path problem_file_path(const problem_frames_env& env, const Mondai& entry) {
    if (!eight_digits(entry.id)) return {};
    const fs::path data = env.data_root / "Data";
    if (entry.id.starts_with("8")) {
        if (env.from_package) return data / kOwnBookId / (entry.id + ".vndat");
        return env.data_root / "UserCreate" / "Question" / entry.id / (entry.id + ".vndat");
    }
    if (!eight_digits(entry.book_folder)) return {};
    return data / entry.book_folder / (entry.id + ".vndat");
}

int LoadProblemFrames(const problem_frames_env& env, const std::string& problem_id, std::string& msg) {
    if (!env.problems) return 1;
    mondai_array& a = *env.problems;
    Mondai* target = nullptr;
    fs::path file;
    for (Mondai& m : a.entries) {
        if (m.id != problem_id) continue;
        // The text of such a problem does not come from a file, so the entry keeps what it has and
        // only the index below is made.
        if (written_in_worksheet(m.id)) break;
        std::error_code ec;
        file = problem_file_path(env, m);
        if (!file.empty() && fs::is_regular_file(file, ec)) {
            target = &m;
            break;
        }
    }
    if (target) {
        std::string text;
        std::optional<std::u16string> wide;
        if (read_scrambled_text(file, text) == 0) {
            text = replace_str_all(text, "&pgh;", "");
            wide = utf8_to_ucs2(escape_quoted_chars(text));
        }
        // Still unset when either the reading or the conversion from UTF-8 failed; both end in the
        // same message.
        if (!wide) {
            char shown[1024];
            std::snprintf(shown, sizeof shown, kProblemFileUnreadable, problem_id.c_str());
            ShowMessageText(shown);
            return 0;
        }
        if (RemoveUnpairedStyleMarkers(*wide) < 0 || CompleteFontTags(*wide) < 0) {
            ShowMessage(8);
            return 0;
        }
        if (wide->find(u"anchored-fig") != std::u16string::npos || wide->find(u"anchored-mobj") != std::u16string::npos ||
            wide->find(u"<table") != std::u16string::npos) {
            if (PrepareProblemXml(*wide, 0, 0) != 1) {
                ShowMessage(222);
                return 0;
            }
        }
        target->frame_text_all = mark_object_ids(ucs2_to_utf8(*wide));
        split_lines(*target, msg);
    }
    std::string index_msg;
    // Runs without a file too. A failed index replaces the line-limit message, and the result is
    // still 1.
    if (make_mondai_array(a, problem_id, index_msg, false) < 0) msg = index_msg;
    return 1;
}
