/*
 * Builds one document text in a fixed sequence: declaration and root, page-number frame, first
 * title block, the problems by answer order, the prints left without problems, root end. A single
 * build_run carries the output, the print order, the current title, the location tag and the
 * result through these steps. A step that fails ends the build at once with the result kept in the
 * run. The outer entry point builds into a fresh string and touches the caller's document only
 * after success.
 */
#include "main/builder/worksheet_builder.h"

#include <new>
#include <string_view>

#include "main/builder/build_run.h"
#include "main/builder/headings.h"
#include "main/builder/part_text.h"
#include "main/builder/problem_parts.h"
#include "main/builder/worksheet_doc.h"
#include "main/compose/fonts.h"
#include "main/compose/segments.h"
#include "main/document/records/print_style.h"
#include "main/editengine/wide_text.h"
#include "main/search/records/mondai.h"
#include "main/text/units.h"

namespace {

// Shown by rebuild_worksheet_document for every failure except BUILD_FULL, also for a result code
// that a part writer made up itself; BUILD_FULL gets the text below.
constexpr std::string_view kWorksheetBuilderNoMemory = "[M0008] メモリ不足で実行できません。";
constexpr std::string_view kTooMuchData =
    "[M0179] 1プリントに追加可能なデータ数を超過しました。データ数を減らして再度実行してください。";

std::string escaped_unit(char16_t c) {
    if (c == u'<') return "&lt;";
    if (c == u'>') return "&gt;";
    return to_utf8(std::u16string_view(&c, 1));
}

bool put_label_block(build_run& r, std::string_view caption) {
    return put(r, title_frame_start(false) + "\r\n") &&
           put(r,
               "<p text-align=\"center\" space-after=\"20pt\"><font size=\"12pt\" /><ul-s frame=\"thin\" "
               "/>［" +
                   std::string(r.label) + "］" + std::string(caption) + "<ul-e /></p>\r\n") &&
           put(r, kFrameEnd);
}

// Type 1 is one right-aligned paragraph, type 2 a three-column table. Another type gives an empty
// string, so the title frame simply has no box.
std::string name_box(int type) {
    if (type == 1)
        return "<p text-align=\"right\"><font name=\"ＭＳ 明朝\" size=\"10.5pt\" /><ul-s frame=\"thin\" />"
               "　　年　　組　　番　名前　　　　　　　　　　｜　　　点<ul-e /></p>";
    if (type != 2) return {};
    return "<table colsep=\"1\" rowsep=\"1\" frame=\"none\" align=\"right\">"
           "<tgroup colsep=\"1\" rowsep=\"1\" cols=\"3\">"
           "<colspec colname=\"1\" colnum=\"1\" colwidth=\"120pt\" />"
           "<colspec colname=\"2\" colnum=\"2\" colwidth=\"40pt\" />"
           "<colspec colname=\"3\" colnum=\"3\" colwidth=\"300pt\" />"
           "<tbody valign=\"top\"><row>"
           "<entry colname=\"1\" valign=\"middle\" colsep-l=\"1\" rowsep-t=\"1\" colsep=\"0\" rowsep=\"1\">"
           "<para text-align=\"right\"><font name=\"ＭＳ 明朝\" size=\"10.5pt\" "
           "/>年　　組　　番　</para></entry>"
           "<entry colname=\"2\" valign=\"middle\" colsep-l=\"1\" rowsep-t=\"1\" colsep=\"0\" rowsep=\"1\">"
           "<para text-align=\"center\"><font name=\"ＭＳ 明朝\" size=\"10.5pt\" />名 前</para></entry>"
           "<entry colname=\"3\" valign=\"middle\" colsep-l=\"1\" rowsep-t=\"1\" colsep=\"1\" rowsep=\"1\">"
           "<para text-align=\"right\"><font name=\"ＭＳ 明朝\" size=\"24pt\" />　<font name=\"ＭＳ 明朝\" "
           "size=\"10.5pt\" />点　</para></entry>"
           "</row></tbody></tgroup></table>";
}

// The title frame of a new worksheet from the print style: the main title,
// each character in the Japanese or the Latin title font, and the name box.
bool put_default_title_frame(build_run& r) {
    const varno_style& s = r.style();
    const std::string size = float_to_str(s.maintitle_size);
    // Both font tags are built once and one of them goes before each character, not only where the
    // font changes: 数A becomes the Japanese tag, 数, the Latin tag, A.
    const std::string jfont = "<font name=\"" + to_utf8(s.maintitle_jfont) + "\" size=\"" + size + "pt\" />";
    const std::string lfont = "<font name=\"" + to_utf8(s.maintitle_lfont) + "\" size=\"" + size + "pt\" />";
    std::string frame = title_frame_start(true) + "\r\n";
    // An empty title still gets an empty paragraph, whatever show_maintitle says. A title text
    // that is switched off gets no paragraph, so the frame may hold only the name box.
    if (s.maintitle_text.empty()) {
        frame += "<p text-align=\"left\" space-after=\"20pt\"><font size=\"12pt\" /></p>\r\n";
    } else if (s.show_maintitle == 1) {
        frame += "<p text-align=\"center\" space-after=\"20pt\">";
        for (char16_t c : s.maintitle_text)
            frame += (is_jfont_char(c, 0, 0, 0, 0) ? jfont : lfont) + escaped_unit(c);
        frame += "</p>\r\n";
    }
    if (r.label.empty() && s.order != KAITOONLY && s.show_namebox == 1) frame += name_box(s.namebox_type);
    frame += kFrameEnd;
    return put(r, frame);
}

std::string trimmed_utf8(std::u16string_view text) {
    return to_utf8(trim_white(text));
}

// An index of 0 or more names the title that a problem opens; -1 means the problem continues the
// print before it. Only problems in the print order count.
bool any_problem_opens_a_print(build_run& r) {
    for (int i : r.order)
        if (r.problem(i).print_header_index >= 0) return true;
    return false;
}

// Steps 3 and 4: the first title block, and the block of an empty worksheet.
bool first_title_block(build_run& r, std::string_view caption) {
    builder_env& env = r.b.env;
    const varno_style& s = r.style();
    const bool mydb = env.view.work_mode == WORK_MODE_MYDB;
    const bool empty = r.order.empty();
    // The tag goes back to none only at the end of the function, so a failure in between is
    // reported to the caller under this name.
    r.tag = "output_zenkaito_midashi";
    if (r.titles_at_start > 0) {
        env.doc.m_legacyFileOpened = 0;
        const std::string title0 = trimmed_utf8(env.headers.titles[0].frameXml);
        if (empty) {
            if (s.show_mondai == 1 && !put_line(r, title0)) return false;
        } else if (!r.label.empty()) {
            if (!put_label_block(r, caption)) return false;
        } else if (any_problem_opens_a_print(r)) {
            // That problem's print start writes the title.
        } else if (s.show_mondai == 1) {
            if (!mydb) {
                if (!put_line(r, title0)) return false;
                r.current_title = 0;
            }
        } else {
            if (!put_heading(r, 1, 0, r.tag)) return false;
            r.heading_in_title_block = true;
            r.current_title = 0;
        }
    } else if (!r.label.empty()) {
        if (!put_label_block(r, caption)) return false;
    } else if (env.doc.m_legacyFileOpened == 1) {
        if (!put_default_title_frame(r)) return false;
    } else if (s.show_mondai != 1) {
        // With problems present nothing is written here; in the answers-only order, for example,
        // the heading then comes from the arranger in step 5. An empty worksheet needs its heading
        // now.
        if (empty) {
            if (!put_heading(r, 1, 0, r.tag)) return false;
            r.heading_in_title_block = true;
        }
    } else if (!mydb) {
        if (!put_daimon_title_frame(r)) return false;
    }

    if (empty) {
        // An empty worksheet still gets content: a question frame when questions are shown,
        // otherwise the answers heading. heading_in_title_block keeps that heading from being
        // written twice.
        if (s.show_mondai == 1) {
            if (!put_empty_question_frame(r)) return false;
        } else if (!r.heading_in_title_block) {
            if (!put_heading(r, 1, 0, r.tag)) return false;
        }
        r.current_title = 0;
    }
    r.tag = "none";
    return true;
}

// The edit flags the number rewriting gives the frames it touched. The view
// composes a worksheet it was handed whole, so the flags would only keep
// every frame from being reused after the teacher's first edit, and go
// into the saved file.
void drop_edit_flags(std::string& text) {
    constexpr std::string_view flag = " edit-flg=\"1\"";
    std::string out;
    std::size_t copied = 0;
    for (std::size_t f = text.find("<frame "); f != std::string::npos; f = text.find("<frame ", f + 1)) {
        const std::size_t gt = text.find('>', f);
        if (gt == std::string::npos) break;
        const std::size_t e = std::string_view(text).substr(0, gt).find(flag, f);
        if (e == std::string::npos) continue;
        if (out.empty()) out.reserve(text.size());
        // Everything up to the flag is kept and copied jumps past it: a first flag at 100 keeps
        // bytes 0 to 99 and goes on at 113, the flag being 13 bytes long. Collecting into a second
        // string avoids shifting the tail at each removal.
        out.append(text, copied, e - copied);
        copied = e + flag.size();
    }
    if (copied == 0) return;
    out.append(text, copied);
    text.swap(out);
}

}  // namespace

int mndb_make_print_xml(std::string_view title_label, std::string_view title_caption, std::string& out,
                        varno_style& style, mondai_array& problems, id_set& ids, std::string& msg,
                        const fcmini_ctx& ctx, builder_env& env) {
    out.clear();
    build_run r(worksheet_build{out, style, problems, ids, env}, ctx, title_label, msg);
    auto finish = [&](int result) {
        msg = r.tag;
        return result;
    };

    // 1. The problems in print order.
    try {
        // Only the ordering is guarded here. A bad_alloc from a later step leaves this function
        // and is caught in rebuild_worksheet_document.
        r.order = print_order(problems);
    } catch (const std::bad_alloc&) {
        r.tag = "calloc";
        return finish(BUILD_NO_MEMORY);
    }
    // Counted before anything is arranged, because the alternate order can add a title of its own
    // to env.headers.
    r.titles_at_start = static_cast<int>(env.headers.titles.size());

    // 2. Declaration, root and the page-number frame.
    style.spacing_state = 0;
    if (!put(r, kXmlDeclaration) || !put(r, kRootStart)) return finish(r.result);
    // output_nombre appends to out directly instead of through put and signals failure by a
    // negative number, so the result is chosen here.
    if (style.show_nombre == 1 && output_nombre(style, out) < 0) return finish(BUILD_FULL);

    // 3, 4. The first title block.
    if (!first_title_block(r, title_caption)) return finish(r.result);

    // 5. The problems by answer order, then the prints left without problems.
    bool arranged = true, known_order = true;
    // An order outside these four is not a failure: problems and trailing prints are left out and
    // the document closes after the title block, still with BUILD_DONE.
    switch (style.order) {
        case MONDAIONLY:
            arranged = arrange_mondai_only(r);
            break;
        case MONDAITHENKAITO:
            arranged = arrange_mondai_then_kaito(r);
            break;
        case ALTERNATE:
            arranged = arrange_alternate(r, style.alternate_shomon == 1);
            break;
        case KAITOONLY:
            arranged = arrange_kaito_only(r);
            break;
        default:
            known_order = false;
            break;
    }
    if (!arranged) return finish(r.result);
    if (known_order && !trailing_prints(r)) return finish(r.result);
    if (!put(r, kRootEnd)) return finish(r.result);
    // Runs over the finished text, after all numbers have been rewritten. It only shortens the
    // text, so the capacity limit still holds.
    drop_edit_flags(out);
    return finish(BUILD_DONE);
}

int rebuild_worksheet_document(std::string& document, varno_style& style, mondai_array& problems, id_set& ids,
                               const fcmini_ctx& ctx, builder_env& env, std::string& msg) {
    // Only the document text is held back on failure. Style, problems, ids and env are passed on
    // directly, so changes made before the failing step, such as spacing_state set to 0, remain.
    std::string fresh, tag;
    int result = BUILD_NO_MEMORY;
    try {
        result = mndb_make_print_xml("", "", fresh, style, problems, ids, tag, ctx, env);
    } catch (const std::bad_alloc&) {
        result = BUILD_NO_MEMORY;
    }
    if (result == BUILD_DONE) {
        document = std::move(fresh);
        msg.clear();
        return BUILD_DONE;
    }
    msg = result == BUILD_FULL ? kTooMuchData : kWorksheetBuilderNoMemory;
    return result;
}
