#include "main/builder/print_header_harvest.h"

#include <tinyxml2.h>

#include <new>

#include "main/builder/builder_env.h"
#include "main/builder/frame_capture.h"
#include "main/document/print_table.h"
#include "main/document/records/print_style.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/wide_text.h"
#include "main/search/records/mondai.h"
#include "main/search/records/tree_rec.h"
#include "main/text/messages.h"
#include "main/text/units.h"

namespace {

constexpr dominant_block kQuestionBlock{"mondai", "b-qu-header", "s-qu-header"};
constexpr dominant_block kExplanationBlock{"kaito", "b-an-header", "s-an-header"};
constexpr dominant_block kAnswerBlock{"kotae", "b-ko-header", "s-ko-header"};
constexpr dominant_block kNoBlock{};

// The heading a print gets when it has none of its own.
constexpr std::u16string_view kDefaultHeading =
    u"<frame type=\"zenkaito\" multicol=\"true\" font=\"ＭＳ 明朝\" show=\"1\" font-size=\"14pt\" "
    u"space-after=\"20pt\"><p text-align=\"center\"><font name=\"ＭＳ 明朝\" size=\"14pt\" /><ul-s "
    u"frame=\"thin\" />答・解説<ul-e /></p></frame>";

struct type_counts {
    int kotae = 0, kaito = 0, mondai = 0, text = 0, ptheader = 0, zenkaito = 0;
};

type_counts count_types(std::string_view document) {
    type_counts n;
    n.kotae = CountSubstring(document, "type=\"kotae\"");
    n.kaito = CountSubstring(document, "type=\"kaito\"");
    n.mondai = CountSubstring(document, "type=\"mondai\"");
    n.text = CountSubstring(document, "type=\"text\"");
    n.ptheader = CountSubstring(document, "type=\"ptheader\"");
    n.zenkaito = CountSubstring(document, "type=\"zenkaito\"");
    return n;
}

// The block type that rules the document, from the counts, the settings it
// was generated with and its own style.
dominant_block dominant_of(const type_counts& n, const worksheet_view_state& view, const varno_style& doc) {
    const bool loaded = view.loaded_document != 0;
    if (view.prev_order >= 0 && view.prev_order <= 3) {
        if (n.mondai >= n.kotae && n.mondai >= n.kaito) {
            if (n.mondai != n.kotae && n.mondai != n.kaito) return kQuestionBlock;
            if (doc.show_mondai != 0 || loaded) return kQuestionBlock;
            if (n.kaito > n.kotae) return doc.show_kaisetsu == 1 ? kExplanationBlock : kQuestionBlock;
            if (doc.show_kotae == 1) return kAnswerBlock;
            if (n.kaito < n.kotae) return kQuestionBlock;
            return doc.show_kaisetsu == 1 ? kExplanationBlock : kQuestionBlock;
        }
        const bool kotae = view.prev_show_kotae == 1, kaisetsu = view.prev_show_kaisetsu == 1;
        if (kotae && kaisetsu) return n.kaito > n.kotae ? kExplanationBlock : kAnswerBlock;
        if (kotae) return kAnswerBlock;
        if (kaisetsu) return n.kotae > n.kaito ? kAnswerBlock : kExplanationBlock;
        return kNoBlock;
    }
    if (view.prev_order == KAITOONLY) {
        if (n.mondai > n.kotae && n.mondai > n.kaito) return kQuestionBlock;
        if (view.prev_show_kotae == 1 || n.kotae > n.kaito) return kAnswerBlock;
        if (view.prev_show_kaisetsu == 1) return kExplanationBlock;
    }
    return kNoBlock;
}

std::u16string default_title_frame(const varno_style& current) {
    const std::string paragraph = "<p text-align=\"left\"><font name=\"" + to_utf8(current.daimon_jfont) +
                                  "\" size=\"" + float_to_str(current.daimon_size) + "pt\" /></p>";
    return to_wide("<frame space-before=\"5pt\" space-after=\"20pt\" multicol=\"true\" type=\"ptheader\">" +
                   paragraph + "</frame>\r\n");
}

// The parser drops a text of white space alone between two tags even when
// it keeps white space: a space typed between two marks of a line (after a
// font change, between two runs) would be lost with each harvest. Such runs
// of spaces and tabs go to it as character references, which it keeps as
// text; a run that holds a line break is the document's own layout and is
// left to the parser.
std::string harvest_spaces_kept(std::string_view document) {
    std::string out;
    out.reserve(document.size() + 16);
    for (std::size_t i = 0; i < document.size(); ++i) {
        out += document[i];
        if (document[i] != '>') continue;
        std::size_t end = i + 1;
        while (end < document.size() && (document[end] == ' ' || document[end] == '\t')) ++end;
        if (end == i + 1 || end >= document.size() || document[end] != '<') continue;
        for (std::size_t k = i + 1; k < end; ++k) out += document[k] == ' ' ? "&#32;" : "&#9;";
        i = end - 1;
    }
    return out;
}

// The document parsed for a harvest, its spaces between tags kept.
bool harvest_parse(tinyxml2::XMLDocument& parsed, std::string_view document) {
    const std::string text = harvest_spaces_kept(document);
    return parsed.Parse(text.data(), text.size()) == tinyxml2::XML_SUCCESS;
}

std::string_view attribute(const tinyxml2::XMLElement* e, const char* name) {
    const char* value = e->Attribute(name);
    return value ? std::string_view(value) : std::string_view();
}

// The children of the root in order, with the print break in front of the
// title being collected.
struct title_walk {
    PrintHeader pending;

    // Takes a `ptbreak` element into the pending entry; false for others.
    bool take_break(const tinyxml2::XMLElement* e) {
        if (std::string_view(e->Name()) != "ptbreak") return false;
        std::u16string text = ElementToText(e);
        if (!text.empty()) pending.breakTag = std::move(text);
        pending.resetDaimon = attribute(e, "reset-daimon") == "true" ? 1 : 0;
        pending.resetPage = attribute(e, "reset-page") == "true" ? 1 : 0;
        return true;
    }
    // Appends the pending break with the title frame and clears it.
    void append_title(std::vector<PrintHeader>& titles, std::u16string frame) {
        pending.frameXml = std::move(frame);
        titles.push_back(std::move(pending));
        pending = {};
    }
};

// The heading text to append: a kept saved heading's in place of the
// element's own.
std::u16string heading_text(const std::vector<ZenkaitoHeader>& saved, std::size_t z, std::u16string own) {
    if (z < saved.size() && saved[z].keep != 0) return saved[z].frameXml;
    return own;
}

struct harvest_run {
    harvest_env& h;
    PrintHeaderSet& set;
    const type_counts& n;
    std::u16string default_title;
    const tinyxml2::XMLElement* root = nullptr;

    // Pass T: titles with the problem each print begins with.
    void titles_with_starts(const dominant_block& d) {
        for (Mondai& m : h.problems.entries)
            m.print_header_index = -1;
        set.titles.clear();
        title_walk walk;
        bool in_title = false;
        for (const tinyxml2::XMLElement* e = root ? root->FirstChildElement() : nullptr; e;
             e = e->NextSiblingElement()) {
            const std::string_view type = attribute(e, "type");
            if (type.empty()) {
                walk.take_break(e);
                continue;
            }
            if (type == "ptheader") {
                std::u16string text = ElementToText(e);
                if (!text.empty()) {
                    walk.append_title(set.titles, std::move(text));
                    in_title = true;
                }
                continue;
            }
            const bool block = type == "text" || (!d.type.empty() && type == d.type) ||
                               (!d.lead_header.empty() && type == d.lead_header) ||
                               (!d.sub_header.empty() && type == d.sub_header);
            const std::string_view id = attribute(e, "mondai-id");
            if (!in_title || !block || id.empty() || attribute(e, "delete-flg") == "1") continue;
            const int32_t index = find_mondai(h.problems, id);
            if (index >= 0 && !set.titles.empty())
                h.problems.entries[static_cast<std::size_t>(index)].print_header_index =
                    static_cast<int32_t>(set.titles.size()) - 1;
            in_title = false;
        }
    }

    // Pass Z: a question document; each title's print gets its heading.
    void question_document(const std::vector<ZenkaitoHeader>& saved) {
        title_walk walk;
        int title_count = 0, limit = 1;
        std::size_t k = 0, z = 0;
        for (const tinyxml2::XMLElement* e = root ? root->FirstChildElement() : nullptr; e;
             e = e->NextSiblingElement()) {
            const std::string_view type = attribute(e, "type");
            if (type.empty()) {
                walk.take_break(e);
            } else if (type == "ptheader") {
                if (++title_count > limit) {
                    if (z < saved.size() && saved[z].keep != 0) {
                        set.answerHeadings.push_back({saved[z].frameXml, 0});
                    } else if (n.zenkaito == 0 && k < set.answerHeadings.size()) {
                        set.answerHeadings[k].keep = 0;
                    } else {
                        set.answerHeadings.push_back({std::u16string(kDefaultHeading), 0});
                    }
                    ++z, ++k, ++limit;
                }
                std::u16string text = ElementToText(e);
                if (!text.empty()) walk.append_title(set.titles, std::move(text));
            } else if (type == "zenkaito") {
                ++k, ++limit;
                std::u16string text = ElementToText(e);
                if (!text.empty()) set.answerHeadings.push_back({heading_text(saved, z, std::move(text)), 0});
                ++z;
            }
        }
    }

    // Pass Z2: any other document; the headings stand for the prints. A
    // print that has a title frame of its own keeps that frame with the
    // break in front of it (an answers-only document has one heading for
    // all its prints, whose titles would otherwise be lost).
    void answer_document(std::vector<PrintHeader>& before, const std::vector<ZenkaitoHeader>& saved) {
        title_walk walk;
        std::size_t z_count = 0, z = 0;
        bool titled = false;  // the print in hand has its title
        for (const tinyxml2::XMLElement* e = root ? root->FirstChildElement() : nullptr; e;
             e = e->NextSiblingElement()) {
            const std::string_view type = attribute(e, "type");
            if (type.empty()) {
                if (walk.take_break(e)) titled = false;
                continue;
            }
            if (type == "ptheader") {
                std::u16string text = ElementToText(e);
                if (!text.empty() && !titled) {
                    walk.append_title(set.titles, std::move(text));
                    titled = true;
                }
                continue;
            }
            if (type != "zenkaito") continue;
            if (++z_count > before.size()) before.push_back(walk.pending);
            if (!titled) {
                PrintHeader title = before[z];
                title.breakTag = walk.pending.breakTag;
                title.resetDaimon = walk.pending.resetDaimon;
                title.resetPage = walk.pending.resetPage;
                if (title.frameXml.empty()) title.frameXml = default_title;
                set.titles.push_back(std::move(title));
                walk.pending = {};
                titled = true;
            }
            std::u16string text = ElementToText(e);
            if (!text.empty()) set.answerHeadings.push_back({heading_text(saved, z, std::move(text)), 0});
            ++z;
        }
    }

    // A worksheet with titles but no print start: its first problem opens
    // the first print.
    void first_print_start() {
        if (set.titles.empty()) return;
        for (const Mondai& m : h.problems.entries)
            if (m.print_header_index >= 0) return;
        for (Mondai& m : h.problems.entries) {
            const bool on_sheet = m.tree_order >= 0 || m.placed == 1 || m.print_position >= 0;
            if (on_sheet && m.print_position == 0) {
                m.print_header_index = 0;
                return;
            }
        }
    }
};

}  // namespace

std::u16string ElementToText(const tinyxml2::XMLElement* element) {
    if (!element) return {};
    tinyxml2::XMLPrinter printer(nullptr, true);
    element->Accept(&printer);
    std::u16string text =
        to_wide(std::string_view(printer.CStr(), static_cast<std::size_t>(std::max(printer.CStrSize() - 1, 0))));
    // The caret an edit left in a head is no part of its text: a worksheet
    // rebuilt from the heads would hold it beside the caret of the next
    // edit, and the caret would come back to it after every keystroke.
    wreplace_all(text, u"<caret/>", u"");
    return text;
}

void BuildPrintHeaders(std::string_view document, const varno_style& doc_style, harvest_env& harvest,
                       int titlesOnly) {
    PrintHeaderSet& set = harvest.env.headers;
    worksheet_view_state& view = harvest.env.view;
    try {
        const type_counts n = count_types(document);
        const dominant_block dominant = dominant_of(n, view, doc_style);
        harvest_run run{harvest, set, n, default_title_frame(harvest.current)};
        // A worksheet without titles gets the default one, which stays
        // when the document has no title or heading to take.
        const bool untitled = set.titles.empty();
        if (untitled) set.titles.push_back({u"", run.default_title, 0, 0});
        std::vector<PrintHeader> titles_before = set.titles;

        tinyxml2::XMLDocument parsed(true, tinyxml2::PRESERVE_WHITESPACE);
        if (harvest_parse(parsed, document)) run.root = parsed.FirstChildElement("fctext");

        if (view.work_mode != WORK_MODE_MYDB) {
            if (view.loaded_document == 1) run.titles_with_starts(dominant);
            if (set.treeEdited == 0) {
                const bool question_doc = n.text + n.mondai > 0 && n.mondai >= n.kaito && n.mondai >= n.kotae &&
                                          n.ptheader > 0;
                set.titles.clear();
                std::vector<ZenkaitoHeader> saved;
                if (n.zenkaito > 0) saved.swap(set.answerHeadings);
                if (question_doc)
                    run.question_document(saved);
                else
                    run.answer_document(titles_before, saved);
                if (untitled && set.titles.empty()) set.titles.push_back({u"", run.default_title, 0, 0});
            }
        }
        run.first_print_start();
        if (harvest.tree && harvest.tree_record) harvest.tree_record->LoadFromTree(*harvest.tree, harvest.problems);
        set.treeEdited = 0;
        if (titlesOnly != 0) return;

        frame_capture capture(harvest, document, doc_style, dominant);
        harvest_problems(capture, run.root);
        view.prev_order = harvest.current.order;
        view.prev_show_kotae = harvest.current.show_kotae;
        view.prev_show_kaisetsu = harvest.current.show_kaisetsu;
        view.prev_show_mondai = harvest.current.show_mondai;
    } catch (const std::bad_alloc&) {
        if (harvest.show_message) harvest.show_message(std::string(message_text(8)));
    }
}

void CollectTitleFrames(std::string_view document, PrintHeaderSet& set, int firstOnly) {
    const bool titles = document.find("type=\"ptheader\"") != std::string_view::npos;
    const bool headings = document.find("type=\"zenkaito\"") != std::string_view::npos;
    if (!titles && !headings) return;
    tinyxml2::XMLDocument parsed(true, tinyxml2::PRESERVE_WHITESPACE);
    if (!harvest_parse(parsed, document)) return;
    const tinyxml2::XMLElement* root = parsed.FirstChildElement("fctext");
    if (!root) return;
    // The n-th frame of the type with a text replaces the text of entry n;
    // one beyond the entries, or any in an empty list, is appended.
    auto collect = [&](std::string_view type, auto& list, auto take) {
        const bool was_empty = list.empty();
        std::size_t n = 0;
        for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
            if (attribute(e, "type") != type) continue;
            if (was_empty && n > 0 && firstOnly != 0) break;
            std::u16string text = ElementToText(e);
            if (text.empty()) continue;
            if (n >= list.size()) list.emplace_back();
            take(list[n++], std::move(text));
        }
    };
    if (titles) collect("ptheader", set.titles, [](PrintHeader& h, std::u16string text) { h.frameXml = std::move(text); });
    if (headings)
        collect("zenkaito", set.answerHeadings, [](ZenkaitoHeader& h, std::u16string text) {
            h.frameXml = std::move(text);
            h.keep = 0;
        });
}

int32_t SyncComboSelection(std::string_view document, PrintTable& prints, worksheet_view_state& view,
                           int32_t selected_print_id) {
    const int32_t count = std::min<int32_t>(prints.count, static_cast<int32_t>(prints.records.size()));
    for (int32_t i = 0; i < count; ++i) {
        PrintRecord& record = prints.records[static_cast<std::size_t>(i)];
        if (record.print_id != view.current_print) continue;
        record.answer_text = std::string(document);
        break;
    }
    view.current_print = selected_print_id;
    return selected_print_id;
}
