#include "main/commands/paste.h"

#include <cstdio>
#include <vector>

#include "main/commands/core/block_clipboard_decode.h"
#include "main/commands/core/clipboard_block.h"
#include "main/commands/core/clipboard_sources.h"
#include "main/commands/command_selection.h"
#include "main/compose/frame_types.h"
#include "main/compose/layout_access.h"
#include "main/document/files/copy_info.h"
#include "main/document/records/doc_limits.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/markup_tags.h"
#include "main/editengine/paste.h"
#include "main/search/records/mondai.h"
#include "main/text/messages.h"
#include "main/text/units.h"
#include "platform/text/encoding.h"

namespace fs = std::filesystem;

namespace {

// The fragment to paste and where its files come from.
struct paste_source {
    std::string fragment;
    bool own = false;
    bool has_lists = false;
    std::string folder_text;  // the block's source folder as written
    std::vector<part_list_entry> entries;
};

// One file paste copies; every copy is checked before the first is made.
struct file_copy {
    fs::path from, to;
};

bool question_side(int32_t frame_type) {
    return frame_type == FRAME_MONDAI || frame_type == FRAME_TEXT ||
           (frame_type >= FRAME_B_QU_HEADER && frame_type <= FRAME_S_QU_FOOTER);
}

bool contains(std::string_view text, std::string_view what) {
    return text.find(what) != std::string_view::npos;
}

std::string three_digits(int32_t n) {
    return part_number_text(n, 3);
}

std::string base_name(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// §1: the clipboard read into the fragment. 0 to go on, else the message
// (-1: stop without one).
int read_clipboard(const clipboard_command_env& env, paste_source& src) {
    const clipboard_read r = env.clipboard ? env.clipboard->read() : clipboard_read{};
    if (!r.readable) return 90;
    text_clipboard_block block;
    if (r.own_block && ReadClipboardBlock(*r.own_block, block) == 1) {
        if (r.own_block->size() > kClipboardTextCapacity) return 171;
        // The whole-problem block of the block commands pastes with its own command.
        if (DecodeBlockClipboardText(block.scrambled) == 1) return -1;
        std::string msg;
        if (UnscrambleBlockText(block.scrambled, src.fragment, msg) != 0) return 85;
        src.own = true;
        src.has_lists = block.has_lists;
        src.folder_text = block.source_folder;
        src.entries = ParsePartLists(block.part_lists);
        return 0;
    }
    if (!r.text || r.text->empty()) return 90;
    // The limit counts the bytes the text has in code page 932.
    const std::optional<std::string> sjis = utf8_to_sjis(*r.text);
    if ((sjis ? sjis->size() : r.text->size()) > kPlainPasteLimit) return 171;
    src.fragment = *r.text;
    return 0;
}

// The work sub-folder name of the old problem id: the problem's own entry,
// else the number the copy-info file recorded for it.
std::string source_folder_name(const clipboard_command_env& env, std::string_view old_id) {
    const mondai_array* problems = env.place.paths.problems;
    if (problems) {
        const int32_t i = find_mondai(*problems, old_id);
        if (i >= 0) return problems->entries[size_t(i)].folder_name;
    }
    std::string msg;
    const int number = ReadCopyInfo(2, c_atoi(old_id), msg);
    return number > 0 ? part_number_text(number, 8) : std::string{};
}

class part_planner {
  public:
    part_planner(const clipboard_command_env& env, const paste_source& src, fs::path target)
        : env_(env), src_(src), target_(std::move(target)) {}

    std::vector<file_copy> copies;
    std::string msg;

    // §5: every formula and figure object of the fragment gets a new part
    // number and its files. 0, or -1 with M0198.
    int objects(std::string& fragment, int32_t target_id, std::string_view document) {
        const std::string t8 = part_number_text(target_id, 8);
        int32_t n = NextPartNumber(target_);
        std::string out;
        std::size_t done = 0;
        for (std::size_t at = next_object(fragment, 0); at != std::string::npos;
             at = next_object(fragment, at + 1)) {
            const std::size_t key = key_length(fragment, at);
            if (key == 0) continue;
            const std::size_t value = at + key, quote = fragment.find('"', value);
            if (quote == std::string::npos) return refuse();
            const std::string_view val = std::string_view(fragment).substr(value, quote - value);
            if (val.size() < 10 || !is_problem_id_text(val.substr(0, 8)) || val[8] != '_' ||
                !is_part_name(val.substr(9)))
                return refuse();
            const std::string old_id(val.substr(0, 8)), part(val.substr(9));
            const std::string stem = (old_id == t8 ? old_id : t8) + "_frm";
            do {
                ++n;
            } while (contains(document, stem + three_digits(n)) || contains(out, stem + three_digits(n)));
            const bool formula = fragment.compare(at, 4, "mobj") == 0;
            for (const char* ext : {".emf", formula ? ".zqe" : ".zqd", ".txt", ".wmf"}) {
                fs::path from;
                if (source_of(old_id, part, ext, from) != 0) return -1;
                const path_kind kind = SourceFileKind(folder_, from);
                if (kind == PATH_MISSING && std::string_view(ext) == ".wmf") continue;
                if (kind != PATH_FILE) return refuse();
                add_copy(from, target_ / ("frm" + three_digits(n) + ext));
            }
            out.append(fragment, done, value - done);
            out += stem + three_digits(n);
            done = quote;
        }
        out.append(fragment, done, std::string::npos);
        fragment = std::move(out);
        return 0;
    }

    // §6: each image of the list pairs with the figure of its name; a name
    // the target folder holds already becomes "001_name" (002 …) in the
    // file and in the figure's src. 0, or -1 with M0198.
    int images(std::string& fragment) {
        std::vector<bool> used(src_.entries.size(), false);
        std::string out;
        std::size_t done = 0;
        for (std::size_t at = fragment.find("<figure"); at != std::string::npos;
             at = fragment.find("<figure", at + 1)) {
            if (fragment.compare(at + 7, 6, " src=\"") != 0) continue;
            const std::size_t from = at + 13, quote = fragment.find('"', from);
            if (quote == std::string::npos) return refuse();
            const std::string name = fragment.substr(from, quote - from);
            if (!is_bare_file_name(name)) return refuse();
            std::size_t e = 0;
            while (e < src_.entries.size() &&
                   (used[e] || !src_.entries[e].image || base_name(src_.entries[e].path) != name))
                ++e;
            if (e == src_.entries.size()) continue;
            used[e] = true;
            fs::path source;
            if (checked_folder() != 0 || CheckSourcePath(folder_, src_.entries[e].path, source, msg) != 0)
                return -1;
            if (SourceFileKind(folder_, source) != PATH_FILE) return refuse();
            std::string target_name = name;
            for (int k = 1; taken(target_ / target_name); ++k)
                target_name = three_digits(k) + "_" + name;
            add_copy(source, target_ / target_name);
            out.append(fragment, done, from - done);
            out += target_name;
            done = quote;
        }
        out.append(fragment, done, std::string::npos);
        fragment = std::move(out);
        return 0;
    }

  private:
    static std::size_t next_object(const std::string& text, std::size_t from) {
        const std::size_t m = text.find("mobj", from), d = text.find("dobj", from);
        return std::min(m, d);
    }
    // The key at an occurrence: `mobj id="` or `mobj="` (anchoring
    // attributes end so), 0 for any other.
    static std::size_t key_length(const std::string& text, std::size_t at) {
        if (text.compare(at + 4, 5, " id=\"") == 0) return 9;
        if (text.compare(at + 4, 2, "=\"") == 0) return 6;
        return 0;
    }
    int refuse() {
        msg = message_text(198);
        return -1;
    }
    int checked_folder() {
        if (folder_checked_) return folder_ok_ ? 0 : -1;
        folder_checked_ = true;
        folder_ok_ = src_.own && CheckSourceFolder(env_.work_root(), src_.folder_text, folder_, msg) == 0;
        if (!folder_ok_ && msg.empty()) refuse();
        return folder_ok_ ? 0 : -1;
    }
    // The source of one file of a part: the last list entry of the old id
    // and part name, or without lists the part's folder below the source
    // folder.
    int source_of(const std::string& old_id, const std::string& part, std::string_view ext, fs::path& from) {
        if (checked_folder() != 0) return -1;
        if (!src_.has_lists) {
            from = BuildSourcePartsFolderPath(folder_, source_folder_name(env_, old_id), c_atoi(old_id)) /
                   (part + std::string(ext));
            return 0;
        }
        const part_list_entry* found = nullptr;
        for (const part_list_entry& e : src_.entries)
            if (!e.image && e.problem == old_id && base_name(e.path) == part) found = &e;
        if (!found) return refuse();
        return CheckSourcePath(folder_, found->path + std::string(ext), from, msg);
    }
    bool taken(const fs::path& path) const {
        for (const file_copy& c : copies)
            if (c.to == path) return true;
        return path_kind_nofollow(path) != PATH_MISSING;
    }
    void add_copy(const fs::path& from, const fs::path& to) {
        copies.push_back({from, to});
        // Managing own problems keeps a second copy of the parts in "Parts2".
        if (env_.view && IsMyDbEditState(*env_.view)) {
            std::string second = to.string();
            const std::size_t at = second.find("/Parts/");
            if (at != std::string::npos) {
                second.replace(at, 7, "/Parts2/");
                copies.push_back({from, second});
            }
        }
    }

    const clipboard_command_env& env_;
    const paste_source& src_;
    fs::path target_, folder_;
    bool folder_checked_ = false, folder_ok_ = false;
};

// Makes the planned copies; on a failure removes those made. 0 or -1.
int make_copies(const std::vector<file_copy>& copies, std::vector<fs::path>& made, std::string& msg) {
    for (const file_copy& c : copies) {
        std::string bytes;
        std::error_code ec;
        fs::create_directories(c.to.parent_path(), ec);
        if (read_file_nofollow(c.from, bytes, msg) != 0 || write_file_atomic(c.to, bytes, msg) != 0) {
            for (const fs::path& p : made)
                fs::remove(p, ec);
            made.clear();
            msg = message_text(198);
            return -1;
        }
        made.push_back(c.to);
    }
    return 0;
}

void remove_files(const std::vector<fs::path>& files) {
    std::error_code ec;
    for (const fs::path& p : files)
        fs::remove(p, ec);
}

}  // namespace

std::string PlainTextToMarkup(std::string_view text, std::string_view font_tag,
                              std::string_view paragraph_tag) {
    std::u16string wide;
    utf8_decode(text, wide);
    // One line end of every kind before the text is cut into pieces.
    std::u16string lines;
    lines.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        if (wide[i] == u'\r') {
            lines += u'\n';
            if (i + 1 < wide.size() && wide[i + 1] == u'\n') ++i;
        } else {
            lines += wide[i];
        }
    }
    std::string out;
    for (std::size_t at = 0; at < lines.size(); at += kPlainPieceLength) {
        out += font_tag;
        for (char16_t c : std::u16string_view(lines).substr(at, kPlainPieceLength)) {
            switch (c) {
                case u'\n':
                    out += paragraph_tag;
                    break;
                case u'<':
                    out += "&lt;";
                    break;
                case u'>':
                    out += "&gt;";
                    break;
                // The composer reads entity references ("&lt;", "&nbsp;" …)
                // in the characters of one text: the font element again
                // behind the "&" keeps "a&lt;b" as typed.
                case u'&':
                    out += "&amp;";
                    out += font_tag;
                    break;
                default:
                    out += ucs2_to_utf8(std::u16string_view(&c, 1));
            }
        }
    }
    return out;
}

void PlainTextTags(const varno_style& style, int32_t frame_type, std::string& font_tag,
                   std::string& paragraph_tag) {
    const bool question = question_side(frame_type);
    const std::string font = ucs2_to_utf8(question ? style.mondai_jfont : style.kaito_jfont);
    const std::string size = float_to_str(question ? style.mondai_size : style.kaito_size);
    const float indent = (question ? style.mondai_findent : style.kaito_findent) - 2.0f;
    // A style without the key leaves the text in the font at the caret.
    font_tag = font.empty() ? std::string() : "<font name=\"" + font + "\" size=\"" + size + "pt\" />";
    char head[64];
    std::snprintf(head, sizeof head, "</p><p indent=\"%0.1fem\" indent2=\"-1em\" margin-left=\"2em\">",
                  indent);
    paragraph_tag = head + font_tag;
}

namespace {

bool paragraph_start_at(std::string_view text, std::size_t at) {
    return text.compare(at, 3, "<p ") == 0 || text.compare(at, 3, "<p>") == 0;
}

// In a table cell: the paragraph tags of the fragment thinned as a cell's
// para takes them, then made para tags.
std::string cell_paragraph_form(const std::string& fragment) {
    struct tag {
        std::size_t at, length;
        bool start;
    };
    std::vector<tag> tags;
    for (std::size_t at = fragment.find('<'); at != std::string::npos; at = fragment.find('<', at + 1)) {
        if (paragraph_start_at(fragment, at)) {
            const std::size_t gt = fragment.find('>', at);
            if (gt == std::string::npos) break;
            tags.push_back({at, gt + 1 - at, true});
        } else if (fragment.compare(at, 4, "</p>") == 0) {
            tags.push_back({at, 4, false});
        }
    }
    std::vector<bool> drop(tags.size(), false);
    for (std::size_t k = 0; k < tags.size(); ++k) {
        if (tags[k].start)
            drop[k] = k == 0 || tags[k - 1].start;
        else
            drop[k] = k > 0 && !tags[k - 1].start;
    }
    std::size_t cut = fragment.size();
    if (!tags.empty() && !tags.back().start) cut = tags.back().at;
    std::string out;
    std::size_t done = 0;
    for (std::size_t k = 0; k < tags.size() && tags[k].at < cut; ++k) {
        out.append(fragment, done, tags[k].at - done);
        done = tags[k].at + tags[k].length;
        if (drop[k]) continue;
        const std::string_view t = std::string_view(fragment).substr(tags[k].at, tags[k].length);
        // A start tag without attributes becomes one too, so that it closes
        // with its "</para>".
        out += !tags[k].start ? std::string("</para>") : t == "<p>" ? std::string("<para>") : "<para" + std::string(t.substr(2));
    }
    out.append(fragment, done, cut - std::min(cut, done));
    return out;
}

}  // namespace

std::string ParagraphFormForTarget(std::string fragment, bool in_cell) {
    if (in_cell) return cell_paragraph_form(fragment);
    if (!contains(fragment, "<table")) {
        replace_every(fragment, "</para>", "</p>");
        replace_every(fragment, "<para ", "<p ");
        replace_every(fragment, "<para>", "<p>");
        return fragment;
    }
    if (fragment.starts_with("<table")) fragment.insert(0, "</p>");
    if (fragment.ends_with("</table>")) fragment += "<p >";
    return fragment;
}

int CheckPasteFragment(std::string_view fragment, std::size_t document_size, bool in_cell, bool in_nested) {
    if (contains(fragment, "</table>") && !contains(fragment, "<table")) return 174;
    if (in_cell && contains(fragment, "<table") && contains(fragment, "</table>")) return 90;
    if (in_nested && (contains(fragment, "<kakomi") || contains(fragment, "</kakomi>"))) return 242;
    if (in_nested) {
        for (const char* tag : {"<jidori", "</jidori>", "<mobj", "<dobj", "<figure", "<table", "<enc"})
            if (contains(fragment, tag)) return 90;
    }
    for (const char* tag : {"<frame", "</frame>", "<fctext", "</fctext>"})
        if (contains(fragment, tag)) return 90;
    if (document_size + fragment.size() > kDocumentCapacity) return 179;
    return 0;
}

int Paste(clipboard_command_env& env) {
    if (!env.doc || !env.segs || !env.view) return 0;
    const fcmini_ctx& segs = *env.segs;
    const part_folder_place place = env.folder_place();
    const fs::path target = GetCaretPartsFolder(place);

    // 1. The clipboard.
    paste_source src;
    const int read = read_clipboard(env, src);
    if (read != 0) {
        if (read > 0) env.show(read);
        return 0;
    }
    const caret_frame frame = FindCaretFrame(segs);
    const command_selection sel = ReadSelection(segs);
    const bool in_cell = env.view->caret_in_table_cell != 0 || sel.flags.in_cell != 0;
    const bool in_nested = sel.flags.in_nested != 0;

    // 2. Plain text as document text in the frame's font.
    if (!src.own) {
        std::string font_tag, paragraph_tag;
        PlainTextTags(env.style ? *env.style : varno_style{}, frame.frame_type, font_tag, paragraph_tag);
        src.fragment = PlainTextToMarkup(src.fragment, font_tag, paragraph_tag);
    }

    // 3. What the caret's place cannot take.
    const std::string document(env.doc->xml_text ? env.doc->xml_text() : std::string_view{});
    if (const int refused = CheckPasteFragment(src.fragment, document.size(), in_cell, in_nested)) {
        env.show(refused);
        return 0;
    }

    // 4. The target of the insertion.
    fcmini_edit_ctx ctx;
    const selection_range& r = sel.range;
    if (r.first_index < 0 || r.first_index >= segs.seg_count) return 0;
    const fseg* first = &segs.segs[size_t(r.first_index)];
    int32_t start_side = r.first_side;
    // At a table outside its cells the text goes behind what stands before
    // the table.
    const bool at_table = env.view->caret_at_table != 0 || sel.flags.at_table != 0;
    if (at_table && !in_cell && first->moji_id == 0 && r.first_index > 0) {
        first = &segs.segs[size_t(r.first_index - 1)];
        start_side = r.last_side;
    }
    if (first->moji_id == 0) {
        if (!in_nested || r.first_index == 0) {
            env.show(90);
            return 0;
        }
        first = &segs.segs[size_t(r.first_index - 1)];
        start_side = r.last_side;
    }
    // A cell holds one paragraph: a selection over a paragraph end in it
    // cannot take the text.
    if (in_cell && sel.has_selection && r.last_index >= 0) {
        const int lo = std::max(0, std::min(r.first_index, r.last_index));
        const int hi = std::min(segs.seg_count - 1, std::max(r.first_index, r.last_index));
        for (int i = lo; i <= hi; ++i) {
            const fseg& s = segs.segs[size_t(i)];
            if (fseg_base_kind(s.kind) == FSEG_CHAR && s.chr.codes[0] == kParaEndMark) {
                env.show(90);
                return 0;
            }
        }
    }
    ctx.start_frame = first->owner_frame;
    ctx.start_moji = first->moji_id;
    ctx.start_side = start_side;
    if (sel.has_selection && r.last_index >= 0 && r.last_index < segs.seg_count) {
        // A selection's two ends lie in one frame.
        if (segs.segs[size_t(r.last_index)].owner_frame != first->owner_frame) return 0;
        // A selection ending on an enclosed character ends behind its inner
        // text (in the enclosure's own frame), which the pasted text then
        // replaces with it.
        const int inner = in_nested ? -1 : LastCharOfCarriedNest(segs, r.last_index);
        const fseg& last = segs.segs[size_t(inner >= 0 ? inner : r.last_index)];
        ctx.end_frame = last.owner_frame;
        ctx.end_moji = last.moji_id;
        ctx.end_side = r.last_side;
    }
    const int32_t target_id = TargetProblemId(frame, place.caret_print_id);

    // 5, 6. The part files: checked and planned, then copied.
    part_planner planner(env, src, target);
    if (src.own) {
        const bool objects = contains(src.fragment, "mobj") || contains(src.fragment, "dobj");
        if ((objects && planner.objects(src.fragment, target_id, document) != 0) ||
            (src.has_lists && planner.images(src.fragment) != 0)) {
            env.show_text(planner.msg);
            return 0;
        }
        if (!planner.copies.empty() && target.empty()) {
            env.show(198);
            return 0;
        }
    }
    // 7. The paragraphs in the form of the caret's place.
    src.fragment = ParagraphFormForTarget(std::move(src.fragment), in_cell);
    if (src.fragment.size() > kPasteTextLimit) {
        env.show(171);
        return 0;
    }

    // 8. The insertion through the paste entry. With the answers and
    // explanations placed after each problem, the explanation heading and
    // the line ends of the copied text are left out.
    if (env.style && env.style->order == ALTERNATE) {
        replace_every(src.fragment, "<ul-s frame=\"thin\" />解　説<ul-e />", "");
        replace_every(src.fragment, "\r\n", "");
    }
    ctx.paste_text = src.fragment;
    character_font font;
    FindCharacterFont(segs, segs.caret_rec.seg, font);
    ctx.caret_font_name = env.font_box_name.empty() ? std::string("ＭＳ 明朝") : env.font_box_name;
    ctx.caret_font_size = sel.caret.size > 0 ? sel.caret.size : font.size > 0 ? font.size : 10.5f;
    ctx.caret_color = font.colour.empty() ? std::string("0,0,0") : font.colour;
    edit_env edit{segs, *env.view, nullptr, env.style};
    edit.block_segment = env.block_segment;
    const std::string internal(env.doc->internal_text ? env.doc->internal_text() : std::string_view{});
    std::string out, msg;
    if (fcmini_update_text_paste({}, internal, out, ctx, {}, msg, edit) != 0) {
        env.show_text(msg);
        return 0;
    }
    std::vector<fs::path> made;
    if (make_copies(planner.copies, made, msg) != 0) {
        env.show_text(msg);
        return 0;
    }
    // Escape, store, compose, then file the text as stored.
    EscapeUnknownTags(out);
    if (!env.doc->set_xml_text || env.doc->set_xml_text(out) != 1) {
        remove_files(made);
        return 0;
    }
    const int composed = env.doc->recompose ? env.doc->recompose() : -1;
    if (composed != 0) {
        env.show(composed == 12 ? 372 : 92);
        // Back to the text before the paste, which composed.
        env.doc->set_xml_text(document);
        if (env.doc->recompose) env.doc->recompose();
        remove_files(made);
        return 0;
    }
    if (env.doc->undo && env.doc->undo->PushUndo(out, msg) != 0) env.show_text(msg);
    if (env.modified) *env.modified = 1;
    if (ctx.show_message > 0) env.show(ctx.show_message);
    return 1;
}
