/*
 * Fills and applies the print properties: a print's name and the two flags of its print break.
 * Opening fills the state for one of three cases: a new print, the print at the caret (print_index
 * below 0) or a print chosen by index. Accepting follows the same three cases, so SelectPrint and
 * new_print must be settled before either call. For the print at the caret the flags live in the
 * break tag of the document text; for a chosen print they live in its header entry. After a
 * successful accept the selection is cleared.
 */
#include "main/settings/print_properties.h"

#include <cstdio>

#include "main/editengine/marking.h"
#include "main/editengine/tag_edit.h"
#include "platform/text/encoding.h"

namespace {

constexpr std::string_view kBreakOpen = "<ptbreak ";
constexpr std::string_view kTargetMark = "<target-frame />";

// The value of an attribute in one tag's text; empty when absent.
std::string attribute(std::string_view tag, std::string_view name) {
    // The leading space and the equals sign make the whole name match, so page is not found inside
    // reset-page.
    const std::string key = " " + std::string(name) + "=\"";
    const std::size_t at = tag.find(key);
    if (at == std::string_view::npos) return {};
    const std::size_t from = at + key.size(), to = tag.find('"', from);
    return to == std::string_view::npos ? std::string() : std::string(tag.substr(from, to - from));
}

// The closing quote belongs to the pattern: 12 gives f012 with its quote, which cannot match the
// start of a longer id. Three digits are a minimum width, so 1234 gives f1234.
std::string frame_id_text(int frame_id) {
    char id[32];
    std::snprintf(id, sizeof id, "id=\"f%03d\"", frame_id);
    return id;
}

const char16_t* flag_word(int32_t flag) {
    return flag ? u"true" : u"false";
}

}  // namespace

// Pairs each print break with the next frame tag behind it and takes the break whose frame has the
// wanted id. The two flags are written only when true is returned.
bool ReadPrintBreakFlags(std::string_view internal, int frame_id, int32_t& reset_daimon, int32_t& reset_page) {
    const std::string id = frame_id_text(frame_id);
    for (std::size_t at = internal.find(kBreakOpen); at != std::string_view::npos;
         at = internal.find(kBreakOpen, at + 1)) {
        const std::size_t end = internal.find('>', at);
        if (end == std::string_view::npos) return false;
        const std::size_t frame = internal.find("<frame", end);
        if (frame == std::string_view::npos) return false;
        const std::size_t frame_end = internal.find('>', frame);
        if (frame_end == std::string_view::npos) return false;
        // Looks inside the frame's opening tag only, so ids of elements within the frame do not
        // count. On a mismatch the loop goes on to the next break.
        if (internal.substr(frame, frame_end - frame).find(id) == std::string_view::npos) continue;
        const std::string_view tag = internal.substr(at, end - at + 1);
        // Only the exact word true sets a flag; a missing attribute reads as empty and gives 0.
        reset_daimon = attribute(tag, "reset-daimon") == "true" ? 1 : 0;
        reset_page = attribute(tag, "reset-page") == "true" ? 1 : 0;
        return true;
    }
    return false;
}

// Gives 1 with the new text in out, 0 when no mark or no break in front of it is found, and -1
// when the marking fails. Only the result 1 writes out.
int SetPrintBreakFlags(std::string_view internal, int frame_id, int32_t reset_daimon, int32_t reset_page,
                       std::string& out, std::string& msg) {
    std::string marked;
    if (mark_and_restore_target_frame(frame_id, internal, marked, msg) != 0) return -1;
    const std::size_t mark = marked.find(kTargetMark);
    if (mark == std::string::npos) return 0;
    // Searching backwards from the mark finds the last break in front of the frame, not that of an
    // earlier print.
    const std::size_t at = std::string_view(marked).substr(0, mark).rfind(kBreakOpen);
    if (at == std::string::npos) return 0;
    const std::size_t end = marked.find('>', at);
    // A tag that closes only behind the mark would make the length of the middle piece below wrap
    // around.
    if (end == std::string::npos || end > mark) return 0;
    std::u16string tag = utf8_to_ucs2(std::string_view(marked).substr(at, end - at + 1)).value_or(u"");
    SetTagAttribute(flag_word(reset_page), tag, tag, u"reset-page");
    SetTagAttribute(flag_word(reset_daimon), tag, tag, u"reset-daimon");
    // Puts the text together from the part before the break, the changed tag, the part up to the
    // mark and the part behind it, so the temporary mark is left out.
    out = marked.substr(0, at) + ucs2_to_utf8(tag) + marked.substr(end + 1, mark - end - 1) +
          marked.substr(mark + kTargetMark.size());
    return 1;
}

std::u16string PrintBreakText(int32_t reset_daimon, int32_t reset_page) {
    return std::u16string(u"<ptbreak reset-daimon=\"") + flag_word(reset_daimon) + u"\" reset-page=\"" +
           flag_word(reset_page) + u"\" />";
}

std::u16string TrimPrintName(std::u16string_view name) {
    // Includes U+3000, the full-width space of Japanese input, so a name made only of such spaces
    // trims to empty and is refused on accept.
    auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\u3000'; };
    std::size_t b = 0, e = name.size();
    while (b < e && blank(name[b])) ++b;
    while (e > b && blank(name[e - 1])) --e;
    return std::u16string(name.substr(b, e - b));
}

void SelectPrint(print_props_state& state, const PrintTable& table, int32_t print_id) {
    state.print_id = print_id;
    // Stays -1 if the id is not in the table, which the other functions take as the print at the
    // caret. If an id occurred twice, the last one would win.
    state.print_index = -1;
    for (int32_t i = 0; i < table.count; ++i)
        if (table.records[std::size_t(i)].print_id == print_id) state.print_index = i;
}

void OpenPrintProps(print_props_state& state, const print_props_env& env) {
    state.boxes_enabled = true;
    if (state.new_print) {
        state.reset_daimon = state.reset_page = 1;
        state.name = env.table ? MakeDefaultPrintName(*env.table) : std::u16string();
    } else if (state.print_index < 0) {
        state.name = env.name_at_caret ? env.name_at_caret() : std::u16string();
        if (state.caret_page == 1) state.boxes_enabled = false;
    } else {
        if (env.table && state.print_index < env.table->count)
            state.name = SjisToWideString(env.table->records[std::size_t(state.print_index)].print_name);
        // Checked apart from the table because the titles are a list of their own and may be
        // shorter.
        if (env.headers && std::size_t(state.print_index) < env.headers->titles.size()) {
            const PrintHeader& h = env.headers->titles[std::size_t(state.print_index)];
            state.reset_daimon = h.resetDaimon;
            state.reset_page = h.resetPage;
        }
        // The first print's break flags cannot be changed; AcceptPrintProps likewise writes header
        // flags only for an index above 0.
        if (state.print_index == 0) state.boxes_enabled = false;
    }
    // The caret's print break: only for the print at the caret. The tree's
    // print is another print than the caret's in general, and its flags are
    // those of its header entry.
    if (!state.new_print && state.print_index < 0 && env.internal_text && env.caret_frame_id >= 0) {
        // Read into locals first; without a matching break the state keeps the flags it had.
        int32_t d = 0, p = 0;
        if (ReadPrintBreakFlags(env.internal_text(), env.caret_frame_id, d, p)) {
            state.reset_daimon = d;
            state.reset_page = p;
        }
    }
    // Comes last because it depends on boxes_enabled, which the cases above may have turned off.
    state.daimon_enabled = state.boxes_enabled && numbers_live(env.runs);
}

int AcceptPrintProps(print_props_state& state, const print_props_env& env, const settings_ui& ui) {
    const std::u16string name = TrimPrintName(state.name);
    if (name.empty()) {
        ui.show(291);
        return 0;
    }
    if (state.new_print && env.document_style) {
        varno_style& s = *env.document_style;
        // Both questions come before the table is touched, so a refusal inserts no print. A start
        // of 1 or less asks nothing; a start of 5 asks and becomes 1 on agreement.
        if (s.start_questnum > 1) {
            if (!ui.ask(334)) return 0;
            s.start_questnum = 1;
        }
        if (s.start_pagenum > 1) {
            if (!ui.ask(357)) return 0;
            s.start_pagenum = 1;
        }
    }
    if (env.table && env.table_env) {
        if (state.new_print) {
            InsertPrintAtCaret(name, *env.table, *env.table_env);
        } else if (state.print_index < 0) {
            int32_t index = 0;
            if (env.print_at_caret && env.print_at_caret(index)) RenamePrint(index, *env.table, name, *env.table_env);
            std::string text, msg;
            // Anything but 1 means there is no changed text to apply; the rename above stands all
            // the same.
            if (env.internal_text && env.caret_frame_id >= 0 &&
                SetPrintBreakFlags(env.internal_text(), env.caret_frame_id, state.reset_daimon, state.reset_page,
                                   text, msg) == 1) {
                // A text that cannot be applied is reported and undone. The rebuild runs only when
                // the text went in.
                if (!env.apply_text || env.apply_text(text) != 0) {
                    ui.show(316);
                    if (env.undo) env.undo();
                } else if (env.rebuild) {
                    env.rebuild();
                }
            }
        } else {
            RenamePrint(state.print_index, *env.table, name, *env.table_env);
            // The tag text and the two numbers are set together, since OpenPrintProps reads the
            // numbers and not the tag. The rebuild follows once all three agree.
            if (env.headers && state.print_index > 0 && std::size_t(state.print_index) < env.headers->titles.size()) {
                PrintHeader& h = env.headers->titles[std::size_t(state.print_index)];
                h.breakTag = PrintBreakText(state.reset_daimon, state.reset_page);
                h.resetDaimon = state.reset_daimon;
                h.resetPage = state.reset_page;
                if (env.rebuild) env.rebuild();
            }
        }
    }
    state.name = name;
    // Clears the choice, so that an index from this round does not carry over into the next
    // opening.
    state.print_id = state.print_index = -1;
    if (env.show_print_name) env.show_print_name(name);
    return 1;
}
