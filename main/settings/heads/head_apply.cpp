/*
 * Replaces the print head that the selection lies in with a template's markup, and stores such a
 * head as a new template. Both ways find the head's block through the composed segments, then mark
 * its frame in the worksheet's XML and go on with plain text. When a template is applied, the
 * question comes before the worksheet changes; then the markup is rewritten for the print, the
 * part files are copied, and the edit runs last, with the copies removed when it is refused. When
 * a head is saved, the database row comes first, because its id names the template's folder.
 */
#include "main/settings/heads/head_apply.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <system_error>

#include "main/commands/edit_commands.h"
#include "main/compose/caret_stops.h"
#include "main/compose/frame_types.h"
#include "main/compose/segments.h"
#include "main/document/files/data_root.h"
#include "main/document/print_doc.h"
#include "main/editengine/marking.h"
#include "main/settings/heads/head_parts.h"
#include "main/text/text_helpers.h"
#include "main/view/caret_model.h"
#include "platform/files/file_io.h"

namespace fs = std::filesystem;

// ApplyTemplateToHead compares this with the heading's marked text character by character. A
// changed space or attribute order here would make an untouched default heading count as edited,
// so that the teacher could be asked about replacing it.
const char* const kDefaultAnswerHeading =
    "<frame type=\"zenkaito\" multicol=\"true\" font=\"ＭＳ 明朝\" show=\"1\" font-size=\"14pt\" "
    "space-after=\"20pt\"><p text-align=\"center\"><font name=\"ＭＳ 明朝\" size=\"14pt\" /><ul-s "
    "frame=\"thin\" "
    "/>答・解説<ul-e /></p></frame>";

namespace {

constexpr int kHeadFailed = 315;
// The first is stripped from the worksheet text before the frame is marked and from the spliced
// text before the edit; the second is what marked_frame looks for.
constexpr std::string_view kPend = "<pend />", kMarker = "<target-frame />";

// The text to erase must not be empty: an empty one is found at every place and the loop would not
// end.
void erase_all(std::string& text, std::string_view what) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again.
void replace_all(std::string& text, std::string_view what, std::string_view with) {
    if (what.empty()) return;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// The format must take exactly one int; the result is cut at 31 characters.
std::string digits(const char* format, int32_t v) {
    char text[32];
    std::snprintf(text, sizeof text, format, int(v));
    return text;
}

// Gives the folder back whether or not it could be made; a failure neither throws nor shows in the
// result.
fs::path made(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder;
}

// Anything under one of the names counts as taken, not just a plain file, because a copy could not
// go there.
bool any_file(const fs::path& folder, const std::vector<std::string>& files) {
    return std::any_of(files.begin(), files.end(),
                       [&](const std::string& f) { return path_kind_nofollow(folder / f) != PATH_MISSING; });
}

// Rewrites the values of attr="..." in the text through the map (a value
// not in it stays); value_of gives the key of a value, rename the value
// for a new key.
template <class Key, class Rename>
void rename_values(std::string& text, std::string_view attr, const std::map<std::string, std::string>& map,
                   Key key, Rename rename) {
    const std::string open = std::string(attr) + "=\"";
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
        const std::size_t from = at + open.size(), to = text.find('"', from);
        // A value without its closing quote ends the renaming; the text from there on stays.
        if (to == std::string::npos) return;
        const std::string value = text.substr(from, to - from);
        const auto hit = map.find(key(value));
        if (hit == map.end()) continue;
        const std::string renamed = rename(value, hit->second);
        text.replace(from, to - from, renamed);
        // Going on at the closing quote keeps a new value from being looked up again: with frm001
        // to frm003 and frm003 to frm004 in the map, an old frm001 becomes frm003 and stays so.
        at = from + renamed.size();
    }
}

// The frame text (from "<frame " up to its "</frame>", excluded) behind the
// marker of a marked document, with the marker's and the frame end's place.
bool marked_frame(const std::string& marked, std::size_t& marker, std::size_t& end, std::string& frame) {
    marker = marked.find(kMarker);
    if (marker == std::string::npos) return false;
    const std::size_t open = marked.find("<frame ", marker);
    if (open == std::string::npos) return false;
    end = marked.find("</frame>", open);
    if (end == std::string::npos) return false;
    frame = marked.substr(open, end - open);
    return true;
}

// The head block named by the selection: the block of the normalised
// selection's first segment, or the caret's.
int32_t selected_block(const fcmini_ctx& ctx) {
    if (ctx.seg_count <= 0) return 0;
    const selection_range r = NormalizeSelection(ctx.anchor_rec, ctx.caret_rec, ctx);
    // An index outside the segments falls back to the caret's segment; when that is outside too,
    // the block is 0.
    int i = r.first_index >= 0 && r.first_index < ctx.seg_count ? r.first_index : ctx.caret_rec.seg;
    if (i < 0 || i >= ctx.seg_count) return 0;
    return ctx.segs[std::size_t(i)].owner_frame;
}

}  // namespace

fs::path GetPrintHeadFolder(const fs::path& process_folder, int32_t frame_kind, int32_t print_id,
                            bool answer_sheet_work) {
    // Padded to at least three digits: print 3 gives "003", print 1234 gives "1234".
    const std::string print = digits("%03d", print_id);
    const bool head = frame_kind == FRAME_PTHEADER || frame_kind == FRAME_ZENKAITO;
    if (answer_sheet_work) {
        if (frame_kind == FRAME_PTHEADER)
            return made(process_folder / "Printhead" / print / "AnswerSheetHead");
        // An empty path tells the callers here to skip the copying of part files; the head's text
        // is still applied or saved.
        if (frame_kind == FRAME_ZENKAITO) return {};
        return made(process_folder / "AnswerPrint" / print / "Parts");
    }
    if (!head) return {};
    return made(process_folder / "Printhead" / print /
                (frame_kind == FRAME_PTHEADER ? "QuestHead" : "AnswerHead"));
}

int32_t HeadFrameKind(const fcmini_ctx& ctx, int32_t block_id) {
    const int frame = owner_frame_segment(ctx, block_id);
    return frame >= 0 ? ctx.segs[std::size_t(frame)].frame.frame_type : 0;
}

int IsHeadEmpty(const fcmini_ctx& ctx, int32_t block_id, int is_default) {
    const int32_t kind = HeadFrameKind(ctx, block_id);
    if (kind != FRAME_PTHEADER && kind != FRAME_ZENKAITO) return 0;
    // Counts the segments that show something. A title with one character segment counts as empty,
    // one with two or more does not, and one with none does not either.
    int content = 0;
    for (int i = 0; i < ctx.seg_count; ++i) {
        const fseg& g = ctx.segs[std::size_t(i)];
        if (g.owner_frame != block_id) continue;
        switch (fseg_base_kind(g.kind)) {
            case FSEG_CHAR:
            case FSEG_IMAGE:
            case FSEG_BOX:
            case FSEG_TABLE:
            case FSEG_FORMULA:
            case FSEG_FIGURE:
            case FSEG_JIDORI:
                ++content;
                break;
            default:
                break;
        }
        if (content > 1) break;  // only "exactly one" matters
    }
    if (content == 1) return 1;
    // Reached with no content or with several segments: just the default all-answers heading still
    // counts as empty. An is_default of -1 (its text was not found) gives 0, which leads to the
    // question.
    return kind == FRAME_ZENKAITO && is_default == 1 ? 1 : 0;
}

// The type goes first, then the owner id. Going to a title, every "zenkaito" in the markup is
// replaced, in the body text as well as in the frame tag; going to a heading, just the type
// attribute is touched.
std::string RewriteTemplateHead(std::string head, bool onto_answer_heading, int32_t print_id) {
    if (head.empty()) return "<p text-align=\"left\"><font size=\"12pt\" /></p>\r\n";
    std::string owner;
    if (onto_answer_heading) {
        erase_all(head, "type=\"ptheader\"");
        // Six is the length of the frame tag's opening bracket and name, so the attribute lands
        // right behind the name. The size test keeps insert from throwing on a shorter text.
        if (head.find("type=\"zenkaito\"") == std::string::npos && head.size() >= 6)
            head.insert(6, " type=\"zenkaito\"");
        owner = digits("922%05d", print_id);
    } else {
        replace_all(head, "zenkaito", "ptheader");
        owner = digits("921%05d", print_id);
    }
    // The template's owner id: from the first "9" behind the first formula
    // (else figure) tag up to the "_". Only an id of the part-id form is
    // renamed; others are left as they are.
    std::size_t tag = head.find("<mobj");
    if (tag == std::string::npos) tag = head.find("<dobj");
    if (tag != std::string::npos) {
        // With the id "92100001_frm001" the nine is the id's first character and the bar the
        // underscore, which gives "92100001". For a title of print 3 it becomes "92100003"
        // wherever it stands, so the other parts of the same owner follow.
        const std::size_t nine = head.find('9', tag),
                          bar = nine == std::string::npos ? nine : head.find('_', nine);
        if (bar != std::string::npos) {
            const std::string old = head.substr(nine, bar - nine);
            if (eight_digits(old) && old != owner) replace_all(head, old, owner);
        }
    }
    return head;
}

// Works in three passes: choose a target name for each part, copy the files, then rename in the
// text. Part ids are looked up by what follows their first nine characters (eight digits and the
// underscore), so "92100003_frm001" with frm001 mapped to frm003 becomes "92100003_frm003".
bool CopyTemplatePartsToHead(std::string& head_text, const fs::path& template_parts,
                             const fs::path& head_folder, std::vector<fs::path>& written) {
    std::vector<std::string> names;
    std::string bad;
    // The names are checked before any file is touched, so a refusal leaves the folder and the
    // text as they were.
    if (!HeadPartNames(head_text, names, bad)) return false;
    // Part stems the new text names stay taken; new numbers avoid them and
    // every part file of the head folder.
    std::set<std::string> taken;
    // More than one file to a name marks a formula or figure part; the four characters cut off are
    // its extension.
    for (const std::string& n : names)
        if (HeadPartFiles(n).size() > 1) taken.insert(n.substr(0, n.size() - 4));
    // Both extensions are tried, since a formula and a figure share the same stem numbers.
    const auto stem_free = [&](const std::string& stem) {
        return !taken.count(stem) && !any_file(head_folder, HeadPartFiles(stem + ".zqe")) &&
               !any_file(head_folder, HeadPartFiles(stem + ".zqd"));
    };
    std::map<std::string, std::string> stems, images;
    std::vector<std::pair<std::string, std::string>> copies;  // template file, head file
    for (const std::string& name : names) {
        const std::vector<std::string> files = HeadPartFiles(name);
        if (files.size() > 1) {
            const std::string stem = name.substr(0, name.size() - 4), ext = name.substr(name.size() - 4);
            std::string target = stem;
            if (any_file(head_folder, files))
                for (int n = 1; n < 100000; ++n)
                    if (const std::string s = digits("frm%03d", n); stem_free(s)) {
                        target = s;
                        break;
                    }
            // The copying comes later, so the folder does not show this choice yet; without the
            // entry a second part could get the same number.
            taken.insert(target);
            if (target != stem) stems[stem] = target;
            // Source and target files are paired by position, which is why the target keeps the
            // extension of the source name.
            const std::vector<std::string> to = HeadPartFiles(target + ext);
            for (std::size_t k = 0; k < files.size(); ++k)
                copies.emplace_back(files[k], to[k]);
        } else {
            std::string target = name;
            // The prefix goes before the original name each time, so a second clash gives
            // "002_pic.png" and not "002_001_pic.png".
            for (int n = 1; path_kind_nofollow(head_folder / target) != PATH_MISSING && n < 1000; ++n)
                target = digits("%03d_", n) + name;
            if (target != name) images[name] = target;
            copies.emplace_back(name, target);
        }
    }
    std::error_code ec;
    for (const auto& [from, to] : copies) {
        // A part need not have all its files: those the template lacks are passed over.
        if (path_kind_nofollow(template_parts / from) != PATH_FILE) continue;
        // Existing files are not overwritten, and just the files made here enter written, so
        // undoing the copy cannot remove a file of the old head.
        if (path_kind_nofollow(head_folder / to) != PATH_MISSING) continue;
        if (fs::copy_file(template_parts / from, head_folder / to, ec) && !ec)
            written.push_back(head_folder / to);
    }
    // The part ids "<owner>_<stem>" and the images' names follow.
    rename_values(
        head_text, "id", stems,
        [](const std::string& v) { return v.size() > 9 ? v.substr(9) : std::string(); },
        [](const std::string& v, const std::string& to) { return v.substr(0, 9) + to; });
    rename_values(
        head_text, "src", images, [](const std::string& v) { return v; },
        [](const std::string&, const std::string& to) { return to; });
    return true;
}

bool SelectionInHead(const fcmini_ctx& ctx) {
    const int32_t kind = HeadFrameKind(ctx, selected_block(ctx));
    return kind == FRAME_PTHEADER || kind == FRAME_ZENKAITO;
}

int ApplyTemplateToHead(head_apply_env& env, const tagPrinthead& tmpl) {
    if (!env.commands || !env.ctx || !env.commands->env().doc) return HEAD_APPLY_FAILED;
    CPrintDoc& doc = *env.commands->env().doc;
    const int32_t block = selected_block(*env.ctx);
    const int32_t kind = HeadFrameKind(*env.ctx, block);

    std::string internal = doc.m_internalXml, marked, msg;
    erase_all(internal, kPend);
    int is_default = -1;
    // Only the all-answers heading has a default text to compare. When marking fails, is_default
    // stays -1.
    if (kind == FRAME_ZENKAITO && mark_and_restore_target_frame(block, internal, marked, msg) == 0) {
        std::string shown;
        if (HeadTextOfMarkedDocument(marked, shown)) is_default = shown == kDefaultAnswerHeading ? 1 : 0;
    }
    // Asked while the changes are still in local variables, so No leaves the worksheet as it was.
    // A confirm that is not set counts as No.
    if (IsHeadEmpty(*env.ctx, block, is_default) == 0 && (kind == FRAME_PTHEADER || kind == FRAME_ZENKAITO))
        if (!env.confirm || !env.confirm()) return HEAD_APPLY_DECLINED;

    doc.m_internalXml = internal;
    doc.forget_internal_change();
    marked.clear();
    if (mark_and_restore_target_frame(block, doc.m_internalXml, marked, msg) != 0) return HEAD_APPLY_FAILED;
    std::size_t marker = 0, end = 0;
    std::string frame;
    if (!marked_frame(marked, marker, end, frame)) return HEAD_APPLY_FAILED;
    // Only the opening tag is searched, so a type named further inside the frame does not decide
    // the kind.
    const std::string open_tag = frame.substr(0, frame.find('>'));
    const bool onto_answer = open_tag.find("type=\"zenkaito\"") != std::string::npos;
    if (!onto_answer && open_tag.find("type=\"ptheader\"") == std::string::npos) return HEAD_APPLY_DONE;

    std::string head = RewriteTemplateHead(tmpl.head, onto_answer, env.print_id);
    std::vector<fs::path> written;
    const fs::path head_folder =
        GetPrintHeadFolder(env.process_folder, onto_answer ? FRAME_ZENKAITO : FRAME_PTHEADER, env.print_id,
                           env.answer_sheet_work);
    const fs::path parts = MakeTemplateFolder(env.data_root, tmpl.id, true);
    // This has to come before the edit, because composing the new head reads its parts from the
    // head folder.
    if (!head_folder.empty() && !parts.empty() && !CopyTemplatePartsToHead(head, parts, head_folder, written))
        return HEAD_APPLY_FAILED;

    // The marker and the whole old frame drop out; 8 is the length of the closing frame tag, at
    // whose start end stands.
    std::string text = marked.substr(0, marker) + head + marked.substr(end + 8);
    erase_all(text, kPend);
    if (env.commands->ApplyEdit(text, kHeadFailed) != 1) {
        std::error_code ec;
        for (const fs::path& f : written)
            fs::remove(f, ec);
        return HEAD_APPLY_FAILED;
    }
    return HEAD_APPLY_DONE;
}

// Block and kind are set before the kind is tested, so they may hold values even when the result
// is false.
bool SelectedHeadText(const head_apply_env& env, std::string& head, int32_t& kind, int32_t& block) {
    if (!env.commands || !env.ctx || !env.commands->env().doc) return false;
    block = selected_block(*env.ctx);
    kind = HeadFrameKind(*env.ctx, block);
    if (kind != FRAME_PTHEADER && kind != FRAME_ZENKAITO) return false;
    std::string marked, msg;
    if (mark_and_restore_target_frame(block, env.commands->env().doc->m_internalXml, marked, msg) != 0)
        return false;
    return HeadTextOfMarkedDocument(marked, head);
}

int SaveHeadAsTemplate(head_save_env& env, std::string& new_id) {
    const auto show = [&](int number, const std::vector<std::string>& fields) {
        if (env.show_message) env.show_message(number, fields);
    };
    const fs::path data = data_folder_of(env.data_root);
    int count = 0;
    // A count that cannot be read is taken as 0, which leaves it to the insertion below to fail
    // and report.
    if (CountPrintHeadTemplates(data, count) < 0) count = 0;
    if (count >= kMaxPrintHeadTemplates) {
        show(389, {std::to_string(kMaxPrintHeadTemplates)});
        return 0;
    }
    head_apply_env where;
    where.commands = env.commands;
    where.ctx = env.ctx;
    std::string head;
    int32_t kind = 0, block = 0;
    if (!SelectedHeadText(where, head, kind, block)) return 0;
    tagPrinthead stored;
    std::string msg;
    // Without a message text the failure stays silent and just the 0 tells of it.
    if (InsertPrintHeadTemplate(data, head, env.now, stored, msg) != 1) {
        if (!msg.empty()) show(79, {});
        return 0;
    }
    const fs::path head_folder =
        GetPrintHeadFolder(env.process_folder, kind, env.print_id, env.answer_sheet_work);
    // The true asks for the template's "Parts" folder, the false below for the template's own
    // folder, where the picture goes.
    const fs::path parts = MakeTemplateFolder(env.data_root, stored.id, true);
    if (!head_folder.empty() && !parts.empty()) CopyHeadPartsToTemplate(head, head_folder, parts);
    const fs::path folder = MakeTemplateFolder(env.data_root, stored.id, false);
    if (env.save_preview && !folder.empty()) env.save_preview(folder / (stored.id + ".bmp"), block);
    new_id = stored.id;
    return 1;
}
