#include "main/app/sheet_head_duplication.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "main/app/message_box.h"
#include "main/builder/print_header_harvest.h"
#include "main/commands/edit_commands.h"
#include "main/document/print_doc.h"
#include "main/document/print_headers.h"
#include "main/document/print_table.h"
#include "main/editengine/marking.h"
#include "platform/text/encoding.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPartExtensions[] = {".emf", ".zqe", ".zqd", ".txt", ".wmf"};

std::u16string wide(std::string_view s) {
    return utf8_to_ucs2(s).value_or(u"");
}

std::u16string stem(std::u16string_view prefix, int32_t print_id) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%05d", int(print_id));
    return u" id=\"" + std::u16string(prefix) + wide(digits) + u"_frm";
}

std::u16string three(int32_t n) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", int(n));
    return wide(digits);
}

void replace_all(std::u16string& text, std::u16string_view find, std::u16string_view by) {
    if (find.empty()) return;
    for (std::size_t at = text.find(find); at != std::u16string::npos; at = text.find(find, at + by.size()))
        text.replace(at, find.size(), by);
}

void erase_all(std::u16string& text, std::u16string_view what) {
    replace_all(text, what, u"");
}

int32_t largest(const std::vector<int32_t>& numbers) {
    return numbers.empty() ? 0 : *std::max_element(numbers.begin(), numbers.end());
}

// Every stem of one prefix followed by n becomes the stem of another
// followed by the number map gives.
void renumber(std::u16string& text, const std::vector<int32_t>& numbers, std::u16string_view from,
              std::u16string_view to, int32_t offset) {
    std::vector<int32_t> once;
    for (int32_t n : numbers)
        if (std::find(once.begin(), once.end(), n) == once.end()) once.push_back(n);
    for (int32_t n : once) replace_all(text, std::u16string(from) + three(n), std::u16string(to) + three(n + offset));
}

// The caret goes to the start of the new head's first paragraph.
bool caret_into_first_paragraph(std::u16string& frame) {
    const std::size_t p = frame.find(u"<p ");
    const std::size_t gt = p == std::u16string::npos ? p : frame.find(u'>', p);
    if (gt == std::u16string::npos) return false;
    frame.insert(gt + 1, u"<caret />");
    return true;
}

// The head's files copied into the replaced head's folder: its formula and
// figure parts under the numbers that follow the replaced head's, every
// other file under its own name, or, when the replaced head has a file of
// that name, under a free "%03d_%s" name (the source name's references in
// the new head follow), so that the replaced head's file stays for undo.
struct head_copy {
    fs::path from, to;
    std::vector<int32_t> numbers;
    int32_t offset = 0;
    std::vector<std::pair<std::string, std::string>> renamed;  // (name, new name)
};

bool part_extension(std::string_view ext) {
    return std::find(std::begin(kPartExtensions), std::end(kPartExtensions), ext) != std::end(kPartExtensions);
}

std::vector<std::string> other_files(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        if (e.is_symlink(ec) || !e.is_regular_file(ec)) continue;
        const std::string name = e.path().filename().string();
        const std::size_t dot = name.rfind('.');
        if (dot == std::string::npos || dot == 0 || part_extension(std::string_view(name).substr(dot))) continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Free names for the files whose name the replaced head already has.
void plan_names(head_copy& c) {
    std::error_code ec;
    for (const std::string& name : other_files(c.from)) {
        if (!fs::exists(c.to / name, ec)) continue;
        for (int n = 1; n < 1000; ++n) {
            char prefix[16];
            std::snprintf(prefix, sizeof prefix, "%03d_", n);
            const std::string candidate = prefix + name;
            if (!fs::exists(c.to / candidate, ec) && !fs::exists(c.from / candidate, ec)) {
                c.renamed.emplace_back(name, candidate);
                break;
            }
        }
    }
}

void follow_names(std::u16string& frame, const head_copy& c) {
    for (const auto& [name, renamed] : c.renamed)
        replace_all(frame, u"src=\"" + wide(name) + u"\"", u"src=\"" + wide(renamed) + u"\"");
}

void copy_head_parts(const head_copy& c) {
    std::error_code ec;
    if (!fs::is_directory(c.to, ec)) fs::create_directories(c.to, ec);
    for (const std::string& name : other_files(c.from)) {
        std::string target = name;
        for (const auto& [from, renamed] : c.renamed)
            if (from == name) target = renamed;
        fs::copy_file(c.from / name, c.to / target, fs::copy_options::overwrite_existing, ec);
    }
    for (int32_t n : c.numbers)
        for (const char* ext : kPartExtensions) {
            char from[32], to[32];
            std::snprintf(from, sizeof from, "frm%03d%s", int(n), ext);
            std::snprintf(to, sizeof to, "frm%03d%s", int(n + c.offset), ext);
            if (fs::is_regular_file(c.from / from, ec))
                fs::copy_file(c.from / from, c.to / to, fs::copy_options::overwrite_existing, ec);
        }
}

fs::path head_folder(const fs::path& process, int32_t print_id, const char* kind) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", int(print_id));
    return process / "Printhead" / digits / kind;
}

int32_t print_index_of(const PrintTable& prints, int32_t id) {
    for (int32_t i = 0; i < prints.count; ++i)
        if (prints.records[std::size_t(i)].print_id == id) return i;
    return 0;
}

// Branch A: the answer sheet's head.
int sheet_head(head_duplication_host& h) {
    CPrintDoc& doc = *h.doc;
    const int32_t index = print_index_of(*h.prints, h.selected_print);
    if (index < 0 || std::size_t(index) >= h.headers->titles.size()) return 0;
    const int32_t print_id = h.prints->records[std::size_t(index)].print_id;
    std::u16string s = h.headers->titles[std::size_t(index)].frameXml;

    std::u16string internal = wide(doc.m_internalXml);
    erase_all(internal, u"<pend />");
    doc.m_internalXml = ucs2_to_utf8(internal);
    doc.forget_internal_change();
    std::string marked, msg;
    if (mark_and_restore_target_frame(h.caret_frame, doc.m_internalXml, marked, msg) != 0) return 0;
    const std::u16string m = wide(marked);
    const std::size_t marker = m.find(u"<target-frame />");
    const std::size_t open = marker == std::u16string::npos ? marker : m.find(u"<frame ", marker);
    const std::size_t close = open == std::u16string::npos ? open : m.find(u"</frame>", open);
    if (close == std::u16string::npos) return 0;
    const std::u16string f = m.substr(open, close - open);
    if (f.find(u"ptheader") == std::u16string::npos) return 0;  // not the answer sheet's head
    std::u16string before = m.substr(0, open >= 16 ? open - 16 : 0), after = m.substr(close + 8);

    head_copy copy;
    copy.from = head_folder(h.process_folder, print_id, "QuestHead");
    copy.to = head_folder(h.process_folder, print_id, "AnswerSheetHead");
    copy.numbers = HeadPartNumbers(s, u"921", print_id);
    copy.offset = largest(HeadPartNumbers(f, u"921", print_id));
    // Two rounds: a number moved once is not moved again.
    renumber(s, copy.numbers, stem(u"921", print_id), stem(u"XXX", print_id), 0);
    renumber(s, copy.numbers, stem(u"XXX", print_id), stem(u"921", print_id), copy.offset);
    plan_names(copy);
    follow_names(s, copy);
    std::u16string u = s.empty() ? std::u16string(u"<p text-align=\"left\"><font size=\"12pt\" /></p>\r\n") : s;
    erase_all(u, u"<caret />");
    if (u.find(u"<p ") != std::u16string::npos) {
        erase_all(before, u"<caret />");
        erase_all(after, u"<caret />");
        caret_into_first_paragraph(u);
    }
    std::u16string text = before + u + after;
    erase_all(text, u"<pend />");
    std::string work = ucs2_to_utf8(text);

    // The document takes the text first: a refused store files nothing.
    if ((h.commands ? h.commands->StoreCommandText(work) : doc.SetXmlText(work)) != 1) return 0;
    if (h.commands) h.commands->PushUndo(work, msg);
    copy_head_parts(copy);
    if (!h.recompose || h.recompose() != 0) {
        ShowMessage(315);
        if (h.full_recompose) h.full_recompose();
        if (h.commands) h.commands->Undo(msg);
        return 0;
    }
    if (h.after_sheet_head) h.after_sheet_head();
    return 1;
}

// Branch B: the print's all-answers heading.
int all_answers_heading(head_duplication_host& h) {
    CPrintDoc& doc = *h.doc;
    PrintHeaderSet& set = *h.headers;
    if (set.answerHeadings.empty()) return 0;
    if (!doc.m_internalXml.empty()) {
        std::string marked, msg;
        if (mark_and_restore_target_frame(h.caret_frame, doc.m_internalXml, marked, msg) != 0) return 0;
    }
    int32_t index = 0;
    if (!h.print_at_caret || !h.print_at_caret(index)) index = 0;
    if (index < 0 || index >= h.prints->count) return 0;
    const int32_t print_id = h.prints->records[std::size_t(index)].print_id;
    if (doc.m_xmlText) CollectTitleFrames(*doc.m_xmlText, set, 0);
    // A print beyond the head set's entries changes nothing.
    if (std::size_t(index) >= set.titles.size() || std::size_t(index) >= set.answerHeadings.size()) return 0;
    std::u16string s = set.titles[std::size_t(index)].frameXml;
    replace_all(s, u"type=\"ptheader\"", u"type=\"zenkaito\"");
    erase_all(s, u"<caret />");
    caret_into_first_paragraph(s);

    head_copy copy;
    copy.from = head_folder(h.process_folder, print_id, "QuestHead");
    copy.to = head_folder(h.process_folder, print_id, "AnswerHead");
    copy.numbers = HeadPartNumbers(s, u"921", print_id);
    copy.offset = largest(HeadPartNumbers(set.answerHeadings[std::size_t(index)].frameXml, u"922", print_id));
    renumber(s, copy.numbers, stem(u"921", print_id), stem(u"922", print_id), copy.offset);
    plan_names(copy);
    follow_names(s, copy);
    // The type attribute stands first in the start tag.
    erase_all(s, u"type=\"zenkaito\"");
    if (s.size() >= 6) s.insert(6, u" type=\"zenkaito\"");
    // The heading is kept with the worksheet, also where the print shown
    // does not show it.
    if (set.answerHeadings[std::size_t(index)].frameXml != s && h.commands) h.commands->MarkWorksheetChanged();
    set.answerHeadings[std::size_t(index)] = {s, 1};
    copy_head_parts(copy);
    if (h.rebuild_with_heading) h.rebuild_with_heading();
    return 1;
}

}  // namespace

std::vector<int32_t> HeadPartNumbers(std::u16string_view frame, std::u16string_view prefix, int32_t print_id) {
    std::vector<int32_t> numbers;
    const std::u16string s = stem(prefix, print_id);
    for (std::size_t at = frame.find(s); at != std::u16string_view::npos; at = frame.find(s, at + s.size())) {
        int32_t n = 0;
        for (std::size_t k = at + s.size(); k < frame.size() && frame[k] >= u'0' && frame[k] <= u'9'; ++k)
            n = n * 10 + (frame[k] - u'0');
        numbers.push_back(n);
    }
    return numbers;
}

int OnDuplicateSheetHead(head_duplication_host& host) {
    if (!host.doc || !host.headers || !host.prints) return 0;
    if (!host.confirm || !host.confirm()) return 0;
    if (host.work_mode == 6 || host.doc_kind == 3) return sheet_head(host);
    return all_answers_heading(host);
}
