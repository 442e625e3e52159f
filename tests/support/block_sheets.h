// Worksheets of the sample problems (a large problem with two small ones,
// and a whole problem, each with answer and explanation) in an answer order,
// built and composed, for the tests of the block edits and builders.
#pragma once

#include "main/editengine/marking.h"
#include "main/editengine/view_answers.h"
#include "tests/support/edit_sheets.h"

// A worksheet of the sample problems in an answer order, composed: frames
// 3 to 6 are the problem side (3 the large problem, 4 and 5 its small ones,
// 6 problem 2), 8 to 11 the kotae frames, 12 to 15 the kaito frames in
// order 2; order 1 ends at frame 6, order 3 follows each problem by its
// kotae and kaito frames, order 4 starts with the zenkaito frame 3.
struct block_sheet {
    sheet built;
    composed_worksheet w;
    worksheet_view_state view;
    edit_view_answers answers;

    explicit block_sheet(int order = MONDAITHENKAITO) : built(order) {
        add_sample_problems(built, true, false);
        EXPECT_EQ(built.build(), 0) << built.msg;
        w.style = built.style;
        w.style.mondai_jfont = u"ＭＳ 明朝";
        w.style.mondai_size = 10.5f;
        w.style.kaito_jfont = u"ＭＳ ゴシック";
        w.style.kaito_size = 9.0f;
        w.style.kaito_findent = 0.0f;
        w.styled = true;
        EXPECT_EQ(compose(built.out), 0) << w.msg;
    }
    int compose(const std::string& doc) {
        const int r = w.compose_text(doc);
        if (r == 0) {
            EXPECT_EQ(w.check(), "");
        }
        return r;
    }
    edit_env env() {
        edit_env e{w.ctx, view, nullptr, &w.style};
        e.answers = &answers;
        return e;
    }
};


// The frames of a document in order, one letter each: N nombre, P
// ptheader, z zenkaito, m mondai, o kotae, k kaito, t text, headers and
// footers h; a new frame (mode="new") in capitals, "^" behind the frame
// that holds <caret />.
inline std::string frame_letters(std::string_view doc) {
    std::string out;
    for (std::size_t at = doc.find("<frame "); at != std::string_view::npos; at = doc.find("<frame ", at + 1)) {
        const std::size_t gt = doc.find('>', at);
        const std::string_view tag = doc.substr(at, gt - at);
        char c = '?';
        for (auto [type, letter] : std::initializer_list<std::pair<std::string_view, char>>{
                 {"\"nombre\"", 'N'}, {"\"ptheader\"", 'P'}, {"\"zenkaito\"", 'z'}, {"\"mondai\"", 'm'},
                 {"\"kotae\"", 'o'}, {"\"kaito\"", 'k'}, {"\"text\"", 't'}, {"header\"", 'h'}, {"footer\"", 'h'}})
            if (tag.find("type=" + std::string(type)) != std::string_view::npos ||
                (type.size() > 8 && tag.find(type) != std::string_view::npos))
                c = letter;
        if (tag.find("mode=\"new\"") != std::string_view::npos && c >= 'a') c = char(c - 'a' + 'A');
        out += c;
        const std::size_t end = doc.find("</frame>", at);
        if (doc.substr(at, end - at).find("<caret />") != std::string_view::npos) out += '^';
    }
    return out;
}

// Where a command puts the block markers: in front of a frame (its number),
// appended just before "</fctext>" (0), or not at all (-1).
struct block_markers {
    int32_t ins = -1, ins_m = -1, ins_k = -1, ins_ko = -1;
};

// The sheet restored with those markers, as the block marking writes them.
inline std::string block_marked(block_sheet& s, const block_markers& m) {
    fcmini_edit_ctx ctx;
    ctx.ins_frame = m.ins > 0 ? m.ins : -1;
    ctx.ins_m_frame = m.ins_m > 0 ? m.ins_m : -1;
    ctx.ins_k_frame = m.ins_k > 0 ? m.ins_k : -1;
    ctx.ins_ko_frame = m.ins_ko > 0 ? m.ins_ko : -1;
    std::string out, msg;
    EXPECT_EQ(mark_and_restore_block(ctx, s.w.internal, out, msg), 0) << msg;
    for (auto [frame, marker] : {std::pair{m.ins, kMarkIns}, std::pair{m.ins_m, kMarkInsM},
                                 std::pair{m.ins_k, kMarkInsK}, std::pair{m.ins_ko, kMarkInsKo}})
        if (frame == 0) out.insert(out.rfind("</fctext>"), marker);
    return out;
}
