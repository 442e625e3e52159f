/*
 * Brings a text file into the worksheet at the selection. ReadTextFileForInsert checks the file
 * and converts it to UTF-8; InsertTextFile then escapes the markup characters, picks fonts and
 * size, and has TagTextRuns put font tags before the runs. The tagged text goes to the edit engine
 * in the context, and the engine's output is committed through ApplyEdit. Escaping has to come
 * before tagging, or the tags' own brackets would be escaped too.
 */
#include "main/commands/text_file_insert.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "main/commands/core/block_core.h"
#include "main/commands/edit_commands.h"
#include "main/commands/text_encoding.h"
#include "main/compose/fonts.h"
#include "main/compose/frame_types.h"
#include "main/document/edit_blocks.h"
#include "main/editengine/insert_text_file.h"
#include "main/editengine/wide_text.h"
#include "main/view/caret_format.h"
#include "main/view/caret_model.h"
#include "platform/text/encoding.h"

namespace fs = std::filesystem;

namespace {

// Refusals double as return values of ReadTextFileForInsert, so they must stay positive: 0 means
// success there and -1 a quiet stop.
constexpr int kBadExtension = 159, kTooLarge = 160, kBinary = 161, kMismatch = 176, kUnsupported = 177;
constexpr int kWorksheetFull = 179, kTextFileInsertRangeHoldsFrame = 185, kTooManyLines = 251, kTextFileInsertInsertFailed = 311;

// Changes ASCII letters only, so the bytes of multi-byte characters in a file name stay as they
// are.
std::string text_file_insert_lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// The text decoded strictly as UTF-8 and written again: empty when it is
// not UTF-8.
std::string strict_utf8(std::string_view text) {
    const std::optional<std::u16string> wide = utf8_to_ucs2(text);
    return wide ? ucs2_to_utf8(*wide) : std::string();
}

// Drops a CR only directly before an LF: "a\r\nb\rc" becomes "a\nb\rc".
std::string crlf_to_lf(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        out.push_back(bytes[i]);
    }
    return out;
}

// Two decimals are always written, so 10.5 gives "10.50".
std::string size_text(float size) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", double(size));
    return text;
}

// The caret, with nothing selected, behind the last character of the
// all-answers heading: no character of the heading's frame follows it but
// the paragraph's end.
bool behind_heading_end(const fcmini_ctx& segs, const selection_range& r, int32_t frame_type) {
    // A differing side alone already counts as a selection, even within one segment.
    const bool selected = r.last_index >= 0 && (r.first_index != r.last_index || r.first_side != r.last_side);
    if (frame_type != FRAME_ZENKAITO || selected) return false;
    const int at = segs.caret_rec.seg;
    if (at < 0 || at >= segs.seg_count) return false;
    const int32_t owner = segs.segs[std::size_t(at)].owner_frame;
    // With side 2 the caret is behind its segment, so the scan starts at the next one. Segments
    // other than characters are passed over, and the first segment of another frame ends the scan.
    for (int j = segs.caret_rec.side == 2 ? at + 1 : at; j < segs.seg_count; ++j) {
        const fseg& g = segs.segs[std::size_t(j)];
        if (g.owner_frame != owner) break;
        if (fseg_base_kind(g.kind) == FSEG_CHAR && g.chr.codes[0] != kParaEndMark) return false;
    }
    return true;
}

}  // namespace

int ReadTextFileForInsert(const fs::path& path, int encoding, const settings_ui& ui, std::string& text) {
    text.clear();
    const std::string name = path.filename().string();
    const std::size_t dot = name.rfind('.');
    // The last dot decides: "a.TXT" passes, "a.txt.bak" does not.
    if (dot == std::string::npos || text_file_insert_lower(name.substr(dot)) != ".txt") return kBadExtension;
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return kBinary;
    // Checked before reading, so an oversized file is never loaded; a file of exactly the limit
    // passes.
    if (size > kTextFileLimit) return kTooLarge;
    // The bytes are read once; the test copy has its CR LF made LF.
    std::ifstream in(path, std::ios::binary);
    if (!in) return kBinary;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string read = crlf_to_lf(bytes);

    const bool utf8 = encoding == TEXT_ENCODING_UTF8;
    // The tests run on the copy with LF line ends. A text that fits only the other encoding goes
    // on if the user agrees; one that fits neither is refused without a question.
    const bool fits = utf8 ? IsUtf8Text(read) == 1 : IsShiftJisText(read) == 1;
    if (!fits) {
        const bool other = utf8 ? IsShiftJisText(read) == 1 : IsUtf8Text(read) == 1;
        if (!other) return kUnsupported;
        // The user declined: -1 makes InsertTextFile stop without a message.
        if (!ui.ask_yes(kMismatch)) return -1;
    }
    // The whole file as a text: no zero byte, not empty, without its mark.
    if (bytes.empty() || bytes.find('\0') != std::string::npos) return kBinary;
    const bool bom = bytes.size() >= 2 && uint8_t(bytes[0]) == 0xEF && uint8_t(bytes[1]) == 0xBB;
    std::string file = bytes;
    if (file.size() >= 3 && file.compare(0, 3, "\xEF\xBB\xBF") == 0) file.erase(0, 3);
    // A file holding nothing but the three-byte mark passes the UTF-8 test and is refused here.
    if (file.empty()) return kBinary;
    // Plain ASCII also decodes as CP932, so this can be true for a file that is valid UTF-8.
    const bool cp932 = sjis_to_ucs2_strict(read).has_value();
    if (utf8) {
        // read still carries the mark, so a marked file is taken from file, where it has been
        // erased. Text from file keeps its CR LF pairs; text from read has LF alone.
        text = bom || !cp932 ? file : strict_utf8(read);
    } else {
        text = !bom && cp932 ? sjis_to_utf8(file) : strict_utf8(read);
    }
    // Nothing to insert would replace the selection with nothing.
    if (text.empty()) return kUnsupported;
    return 0;
}

// One pass over the input, so the ampersands it writes are not escaped again: "a<b&c" becomes
// "a&lt;b&amp;c".
std::string EscapeInsertedText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else out += c;
    }
    return out;
}

std::string TagTextRuns(const std::u16string& text, const std::string& jfont, const std::string& lfont,
                        const std::string& size) {
    // Names and size enter the attributes as given; the caller has to escape them first.
    const std::string jtag = "<font name=\"" + jfont + "\" size=\"" + size + "pt\" />";
    const std::string ltag = "<font name=\"" + lfont + "\" size=\"" + size + "pt\" />";
    std::string out;
    out.reserve(text.size() * 3 + 64);
    // 0 means no font is set yet, 1 the first font, 2 the second. A tag is written only on a
    // change, so two characters of one kind and then one of the other get two tags, not three. A
    // line break resets the state, and each line with text opens with its own tag.
    int state = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u == u'\r' || u == u'\n') {
            out += char(u);
            state = 0;
            continue;
        }
        if (is_jfont_char(u, 0, 0, 0, 0)) {
            if (state != 1) out += jtag;
            state = 1;
        } else {
            if (state != 2) out += ltag;
            state = 2;
        }
        out += to_utf8(std::u16string_view(&text[i], 1));
    }
    return out;
}

int InsertTextFile(const insert_command_env& env, const fs::path& path, int encoding) {
    const std::optional<insert_target> target = InsertCommandTarget(env);
    if (!target) return 0;
    auto& [commands, doc, segs] = *target;
    std::string text;
    if (const int refused = ReadTextFileForInsert(path, encoding, env.ui, text); refused != 0) {
        if (refused > 0) env.ui.show(refused);
        return 0;
    }
    const std::string escaped = EscapeInsertedText(text);
    const std::size_t stored = doc.m_xmlText ? doc.m_xmlText->size() : 0;
    // Counts the escaped text without its font tags, which are not written yet; the tagged length
    // has a limit of its own further down. A document without stored text counts as 0.
    if (stored + escaped.size() > kDocumentTextLimit) {
        env.ui.show(kWorksheetFull);
        return 0;
    }
    CaretInfo info;
    CaretContextFlags flags;
    if (GetCaretInfo(segs, segs.caret_rec, segs.anchor_rec, info, flags) < 0) return 0;
    fcmini_edit_ctx ctx = InsertSelectionContext(segs, flags);
    if (ctx.start_frame < 0) return 0;

    // The fonts: the bar's boxes, else the print style's of the frame.
    const selection_range r = NormalizeSelection(segs.anchor_rec, segs.caret_rec, segs);
    // Walks back from the selection's start to the segment of its frame. Without a valid start the
    // type is 0.
    int frame = r.first_index;
    while (frame > 0 && segs.segs[std::size_t(frame)].kind != FSEG_FRAME) --frame;
    const int32_t type = frame >= 0 ? segs.segs[std::size_t(frame)].frame.frame_type : 0;
    const int32_t group = FrameKindGroup(FrameKind(type));
    const varno_style* style = commands.env().style;
    std::u16string sj, sl;
    float ss = 0.0f;
    if (style) {
        // The first two cases test the frame's group, the third its type. In other frames the
        // strings stay empty and the size 0, so the fixed fallbacks below apply.
        if (group == 2 || group == 19) {
            sj = style->mondai_jfont;
            sl = style->mondai_lfont;
            ss = style->mondai_size;
        } else if (group == 3 || group == 14) {
            sj = style->kaito_jfont;
            sl = style->kaito_lfont;
            ss = style->kaito_size;
        } else if (type == 20) {
            sj = style->maintitle_jfont;
            sl = style->maintitle_lfont;
            ss = style->maintitle_size;
        }
    }
    std::string jfont = env.jfont_box ? env.jfont_box() : std::string();
    std::string lfont = env.lfont_box ? env.lfont_box() : std::string();
    std::string size = env.size_box ? env.size_box() : std::string();
    // Each of the three values falls back separately: a size from the bar can go with fonts from
    // the style.
    if (jfont.empty()) jfont = to_utf8(sj);
    if (lfont.empty()) lfont = to_utf8(sl);
    if (size.empty() && ss > 0.0f) size = size_text(ss);
    if (jfont.empty()) jfont = "ＭＳ 明朝";
    if (lfont.empty()) lfont = "Kelda Roman";
    if (size.empty()) size = "10.5";
    // The text was escaped above and must not be escaped again, or "&lt;" would turn into
    // "&amp;lt;".
    ctx.paste_text = TagTextRuns(to_wide(escaped), EscapeInsertedText(jfont), EscapeInsertedText(lfont),
                                 EscapeInsertedText(size));
    // Behind the all-answers heading the text goes into a paragraph after
    // the heading's (a leading line feed ends the heading's paragraph).
    if (behind_heading_end(segs, r, type) && !ctx.paste_text.starts_with('\n')) ctx.paste_text.insert(0, "\n");
    // Measured in bytes with tags and any leading line feed included, so it has to follow both
    // steps.
    if (ctx.paste_text.size() > kPasteTextLimit) {
        env.ui.show(kWorksheetFull);
        return 0;
    }

    worksheet_view_state view = InsertViewState(commands, flags);
    edit_env edit = DocumentEditEnv(doc, view, style);
    const edit_view_answers answers = InsertViewAnswers(segs, info, env);
    // Only the address is stored; answers must live until the engine call returns.
    edit.answers = &answers;
    std::string out, msg;
    if (fcmini_update_text_file(ctx, doc.m_internalXml, out, msg, edit) != 0) return 0;
    // Read after the engine has run on ctx; its output is dropped here and the document is not
    // committed.
    if (ctx.markers_reversed == 1) {
        env.ui.show(kTextFileInsertRangeHoldsFrame);
        return 0;
    }
    StripRangeMarkers(out);
    // The lambda's argument picks the message for a failure, 1 standing for too many lines; it is
    // not the return value of ApplyEdit, where 1 means success.
    if (commands.ApplyEdit(out, [](int result) { return result == 1 ? kTooManyLines : kTextFileInsertInsertFailed; }) != 1)
        return 0;
    return 1;
}
