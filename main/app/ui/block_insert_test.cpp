// 大問ブロックを挿入 and テキストブロックを挿入 in the main window (QTest,
// offscreen) of a new user's program holding a built worksheet: where the
// new frames go in each answer order, the new id, the caret in the new
// frame of the caret's kind, the search window's tree and the problem
// array, one undo step, and the limit of 100 problems.
#include <QTest>
#include <gtest/gtest.h>

#include "main/app/command_ids.h"
#include "main/app/object_commands.h"
#include "main/app/ui/block_slots.h"
#include "main/app/ui/block_window_test_support.h"
#include "main/commands/block_insert.h"
#include "main/editengine/edit_validate.h"
#include "main/format/ui/format_wiring.h"
#include "main/search/ui/quest_main_window.h"
#include "main/search/ui/search_pane.h"
#include "main/settings/ui/print_props_dialog.h"
#include "main/app/ui/common/edit_controls.h"
#include <QTimer>


// In each answer order the new large problem's frames follow the caret
// problem's part (an answers-only worksheet shown in the window loses its
// problems' places when it is stored, before any insert), the caret stands in the new frame of the caret's kind,
// the tree and the array know the new problem, and one undo takes it away.
TEST(BlockInsert, ANewLargeProblemInEachOrder) {
    struct row {
        int order;
        int32_t caret_type;
        std::vector<std::string> stretches;  // where the new frames stand
    };
    const row rows[] = {
        {MONDAIONLY, FRAME_MONDAI, {"m2 m1 m3"}},
        {MONDAITHENKAITO, FRAME_MONDAI, {"m2 m1 m3", "o2 o1 o3", "k2 k1 k3"}},
        {MONDAITHENKAITO, FRAME_KOTAE, {"m2 m1 m3", "o2 o1 o3", "k2 k1 k3"}},
        {ALTERNATE, FRAME_MONDAI, {"m2 o2 k2 m1 o1 k1 m3"}},
    };
    for (const row& r : rows) {
        sheet_window w(r.order, 4, 30);
        const std::string before = w.text();
        const std::size_t tree_before = w.tree_problems().size();
        w.caret_in(r.caret_type, 2);
        ASSERT_TRUE(w.enabled(CMD_INSERT_BIG_BLOCK)) << r.order;
        w.frame().format().format().italic = 1;
        w.run(CMD_INSERT_BIG_BLOCK);
        EXPECT_TRUE(w.s.rec.numbers().empty()) << r.order;
        const std::string l = frames_layout(w.text());
        for (const std::string& stretch : r.stretches) EXPECT_NE(l.find(stretch), std::string::npos) << r.order << ": " << l;
        EXPECT_NE(w.text().find("mondai-id=\"90000001\""), std::string::npos) << r.order;
        EXPECT_EQ(w.caret_frame(), std::make_tuple(r.caret_type, 90000001, 0)) << r.order;
        EXPECT_EQ(w.frame().format().format().italic, 0) << r.order;
        EXPECT_GE(find_mondai(w.frame().problems(), "90000001"), 0) << r.order;
        const std::vector<std::string> tree = w.tree_problems();
        EXPECT_EQ(tree.size(), tree_before + 1) << r.order;
        EXPECT_NE(std::find(tree.begin(), tree.end(), "90000001"), tree.end()) << r.order;
        EXPECT_TRUE(fs::is_directory(w.work() / "Original" / "Parts" / "90000001_D")) << r.order;
        w.run(CMD_EDIT_UNDO);
        EXPECT_EQ(w.text(), before) << r.order;
        EXPECT_EQ(w.tree_problems().size(), tree_before) << r.order;
    }
}

// テキストブロックを挿入: 91000001 behind the caret problem's question part,
// the caret in it.
TEST(BlockInsert, ATextBlock) {
    sheet_window w(MONDAITHENKAITO, 4, 30);
    const std::string before = w.text();
    w.caret_in(FRAME_MONDAI, 3, 1);
    ASSERT_TRUE(w.enabled(CMD_INSERT_TEXT_BLOCK));
    w.run(CMD_INSERT_TEXT_BLOCK);
    EXPECT_TRUE(w.s.rec.numbers().empty());
    EXPECT_NE(w.text().find("mondai-id=\"91000001\""), std::string::npos);
    const std::string l = frames_layout(w.text());
    EXPECT_NE(l.find("m3.2 t1 m4"), std::string::npos) << l;
    EXPECT_EQ(w.caret_frame(), std::make_tuple(int32_t(FRAME_TEXT), 91000001, 0));
    w.run(CMD_EDIT_UNDO);
    EXPECT_EQ(w.text(), before);
    // Not offered in an answer frame.
    w.caret_in(FRAME_KOTAE, 2);
    EXPECT_FALSE(w.enabled(CMD_INSERT_TEXT_BLOCK));
}

// With 100 problems on the worksheet the insert is refused with M0010 and
// nothing changes.
TEST(BlockInsert, TheHundredthProblemIsTheLast) {
    sheet_window w(MONDAIONLY, 100, 4);
    const std::string before = w.text();
    w.caret_in(FRAME_MONDAI, 50);
    w.run(CMD_INSERT_BIG_BLOCK);
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{10});
    EXPECT_EQ(w.text(), before);
}

// 段区切り in the middle of a paragraph splits it with a column break
// behind the first half.
TEST(BlockInsert, ColumnBreaks) {
    sheet_window w(MONDAIONLY, 4, 30);
    w.caret_in(FRAME_MONDAI, 2);
    fcmini_ctx& ctx = w.ctx();
    caret_place(ctx.caret_rec, ctx, ctx.caret_rec.seg + 5, 1);
    ctx.anchor_rec = caret_pos();
    ASSERT_TRUE(w.enabled(CMD_INSERT_COLUMN_BREAK));
    auto breaks = [&] {
        std::size_t n = 0;
        for (std::size_t at = w.text().find("</p><cbreak />"); at != std::string::npos;
             at = w.text().find("</p><cbreak />", at + 1))
            ++n;
        return n;
    };
    const std::size_t before_breaks = breaks();
    w.run(CMD_INSERT_COLUMN_BREAK);
    EXPECT_TRUE(w.s.rec.numbers().empty());
    EXPECT_EQ(breaks(), before_breaks + 1);

}

// 問題を検索して挿入 at a problem opens the search for an insertion there
// (the problem and its question frames recorded); at the print head it asks
// for a problem and changes nothing.
TEST(BlockInsert, SearchingAtTheSelection) {
    sheet_window w(MONDAITHENKAITO, 4, 30);
    w.caret_in(FRAME_PTHEADER, 0);
    w.frame().commands().execute(CMD_SEARCH_AND_INSERT);
    ASSERT_EQ(w.s.rec.messages.size(), 1u);
    EXPECT_EQ(w.s.rec.messages[0].text, "問題を選択してください。");
    EXPECT_NE(w.view().search_link_state, 5);

    w.s.rec.clear();
    w.caret_in(FRAME_KOTAE, 3);
    ASSERT_TRUE(w.enabled(CMD_SEARCH_AND_INSERT));
    w.run(CMD_SEARCH_AND_INSERT);
    EXPECT_TRUE(w.s.rec.messages.empty());
    const ProblemSearchTarget& t = w.view().problem_search_target;
    EXPECT_EQ(t.mondaiId, 3);
    EXPECT_EQ(t.firstBlockId, w.block(FRAME_MONDAI, 3));
    EXPECT_EQ(t.endBlockId, w.block(FRAME_MONDAI, 3, 2) + 1);
    EXPECT_EQ(w.view().search_link_state, 5);
    auto* pane = qobject_cast<CSearchMain*>(w.frame().search_window());
    EXPECT_EQ(pane->mode(), 5);
    EXPECT_EQ(w.view().m_bEditEnabled, 0);
}

namespace {

// The characters of the frames of one kind, problem and small problem
// ("" when there is none, "?" when the text does not parse).
std::string frame_chars(const std::string& doc, const char* type, int problem, int seq) {
    tinyxml2::XMLDocument parsed;
    if (parsed.Parse(doc.data(), doc.size()) != tinyxml2::XML_SUCCESS) return "?";
    std::string out;
    const tinyxml2::XMLElement* root = parsed.FirstChildElement("fctext");
    for (const tinyxml2::XMLElement* e = root ? root->FirstChildElement("frame") : nullptr; e;
         e = e->NextSiblingElement("frame")) {
        const char* id = e->Attribute("mondai-id");
        const char* t = e->Attribute("type");
        if (!id || !t || std::string(id) != id8(problem) || std::string(t) != type || e->IntAttribute("seq") != seq)
            continue;
        struct chars : tinyxml2::XMLVisitor {
            std::string& text;
            explicit chars(std::string& t) : text(t) {}
            bool Visit(const tinyxml2::XMLText& x) override {
                text += x.Value();
                return true;
            }
        };
        std::string one;
        chars walk(one);
        e->Accept(&walk);
        // Without the small problem's number, which follows its place.
        if (one.starts_with("（") && one.find("）") != std::string::npos) one.erase(0, one.find("）") + 3);
        out += one + "|";
    }
    return out;
}

}  // namespace

// 小問ブロックを挿入 in the caret's small problem or the large problem's
// own frame, in each answer order: the new question, answer and
// explanation frames carry the problem's id and stand behind the frames of
// the caret's small problem (behind the large problem's own with the caret
// there), numbered after it, the small problems behind it one number on;
// the caret in the new frame of its kind, no new-frame mark is left, one
// undo takes them away; with 100 small problems M0263 and nothing changes;
// not offered in a text block.
TEST(BlockInsert, ANewSmallProblem) {
    struct row {
        int order;
        int32_t type, seq;
        std::vector<std::string> stretches;
    };
    const row rows[] = {
        {MONDAIONLY, FRAME_MONDAI, 2, {"m3.2 m3.3 m4"}},
        {MONDAIONLY, FRAME_MONDAI, 1, {"m3.2 m3.3 m4"}},
        {MONDAITHENKAITO, FRAME_MONDAI, 0, {"m3 m3.1 m3.2 m3.3 m4", "o3 o3.1 o3.2 o3.3 o4", "k3 k3.1 k3.2 k3.3 k4"}},
        {MONDAITHENKAITO, FRAME_MONDAI, 1, {"m3.2 m3.3 m4", "o3.2 o3.3 o4", "k3.2 k3.3 k4"}},
        {MONDAITHENKAITO, FRAME_KOTAE, 1, {"m3.2 m3.3 m4", "o3.2 o3.3 o4", "k3.2 k3.3 k4"}},
        {MONDAITHENKAITO, FRAME_KAITO, 2, {"m3.2 m3.3 m4", "o3.2 o3.3 o4", "k3.2 k3.3 k4"}},
        {ALTERNATE, FRAME_MONDAI, 1, {"m3.2 m3.3 o3", "o3.2 o3.3 k3", "k3.2 k3.3 m4"}},
        {ALTERNATE, FRAME_MONDAI, 0, {"m3 m3.1 m3.2 m3.3 o3", "o3.2 o3.3 k3", "k3.2 k3.3 m4"}},
    };
    for (const row& r : rows) {
        sheet_window w(r.order, 4, 30);
        const std::string before = w.text();
        ASSERT_EQ(frames_layout(before).find("3.3"), std::string::npos);
        w.caret_in(r.type, 3, r.seq);
        ASSERT_TRUE(w.enabled(CMD_INSERT_SMALL_BLOCK)) << r.order;
        w.run(CMD_INSERT_SMALL_BLOCK);
        EXPECT_TRUE(w.s.rec.numbers().empty()) << r.order;
        EXPECT_EQ(w.text().find("<ins>"), std::string::npos) << r.order;
        EXPECT_EQ(w.text().find("mondai-id=\"90"), std::string::npos) << r.order;
        const std::string l = frames_layout(w.text());
        for (const std::string& stretch : r.stretches) EXPECT_NE(l.find(stretch), std::string::npos) << r.order << ": " << l;
        EXPECT_EQ(w.caret_frame(), std::make_tuple(r.type, 3, r.seq + 1)) << r.order;
        // The new small problem is empty; the ones behind it kept their texts
        // under the next number.
        for (const char* type : {"mondai", "kotae", "kaito"}) {
            if (r.order == MONDAIONLY && std::string(type) != "mondai") continue;
            EXPECT_EQ(frame_chars(w.text(), type, 3, r.seq + 1), "|") << r.order << " " << type << " " << r.seq;
            for (int k = 1; k <= 2; ++k)
                EXPECT_EQ(frame_chars(w.text(), type, 3, k <= r.seq ? k : k + 1), frame_chars(before, type, 3, k))
                    << r.order << " " << type << " " << k;
        }
        std::string why;
        EXPECT_EQ(validate_edited_document(w.text(), why, 1), 0) << r.order << ": " << why;
        w.run(CMD_EDIT_UNDO);
        EXPECT_EQ(w.text(), before) << r.order;
    }

    sheet_window w(MONDAITHENKAITO, 4, 30);
    const std::string before = w.text();
    w.caret_in(FRAME_MONDAI, 3, 2);
    w.run(CMD_INSERT_SMALL_BLOCK);
    const int32_t e = find_mondai(w.frame().problems(), "00000003");
    ASSERT_GE(e, 0);
    EXPECT_EQ(w.frame().problems().entries[std::size_t(e)].own_question, 1);
    w.run(CMD_EDIT_UNDO);

    w.s.rec.clear();
    std::vector<mondai_sub>& subs = w.frame().problems().entries[std::size_t(e)].subs;
    const std::size_t sub_count = subs.size();
    subs.resize(100);
    w.caret_in(FRAME_MONDAI, 3, 1);
    w.run(CMD_INSERT_SMALL_BLOCK);
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{263});
    EXPECT_EQ(w.text(), before);

    // Not offered in a text block.
    subs.resize(sub_count);
    w.s.rec.clear();
    w.run(CMD_INSERT_TEXT_BLOCK);
    w.caret_in(FRAME_TEXT, 91000001);
    EXPECT_FALSE(w.enabled(CMD_INSERT_SMALL_BLOCK));
}

// With the explanations hidden and never loaded, a new small problem (which
// makes the problem the teacher's own, read back from the worksheet) brings
// the problem's explanations along, rebuilt from its lines: the large
// problem's and each small problem's explanation text is in the problem's
// entry afterwards, beside the new small problem; one undo takes it away.
TEST(BlockInsert, ASmallProblemOverAHiddenPartNeverLoaded) {
    sheet_window w(MONDAITHENKAITO, 4, 30, false);
    const std::string before = w.text();
    const int32_t e = find_mondai(w.frame().problems(), "00000003");
    ASSERT_GE(e, 0);
    ASSERT_FALSE(w.frame().problems().entries[std::size_t(e)].p_body_text.has_value());
    w.caret_in(FRAME_MONDAI, 3, 2);
    ASSERT_TRUE(w.enabled(CMD_INSERT_SMALL_BLOCK));
    w.run(CMD_INSERT_SMALL_BLOCK);
    EXPECT_TRUE(w.s.rec.numbers().empty());
    EXPECT_EQ(w.text().find("<ins>"), std::string::npos);
    const Mondai& m = w.frame().problems().entries[std::size_t(e)];
    ASSERT_EQ(m.subs.size(), 3u);
    ASSERT_TRUE(m.p_body_text.has_value());
    EXPECT_NE(m.p_body_text->find("説03" + sample_text(15, 4)), std::string::npos) << *m.p_body_text;
    for (std::size_t k = 0; k < 2; ++k) {
        const frame_text& sub = m.subs[k].sub_p_body_text;
        ASSERT_TRUE(sub.has_value()) << k;
        EXPECT_NE(sub->find("小説" + sample_text(40, 3 + int(k))), std::string::npos) << k << ": " << *sub;
    }
    // The question text of the small problems is kept as well.
    ASSERT_TRUE(m.subs[1].sub_q_body_text.has_value());
    EXPECT_NE(m.subs[1].sub_q_body_text->find("小" + sample_text(15, 4)), std::string::npos);
    w.run(CMD_EDIT_UNDO);
    EXPECT_EQ(w.text(), before);
}

// プリントのプロパティ from the print head's menu opens the properties of the
// caret's print (its name in the dialog); off on an answer sheet.
TEST(BlockInsert, ThePrintPropertiesOfTheCaretsPrint) {
    sheet_window w(MONDAITHENKAITO, 4, 30);
    w.caret_in(FRAME_PTHEADER, 0);
    ASSERT_TRUE(w.enabled(CMD_PRINT_PROPERTIES));
    QString name;
    QTimer::singleShot(0, [&name] {
        for (int i = 0; i < 200 && !QApplication::activeModalWidget(); ++i) QTest::qWait(10);
        auto* d = qobject_cast<CPrintPropsDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        name = d->name_edit()->text();
        d->reject();
    });
    w.frame().commands().execute(CMD_PRINT_PROPERTIES);
    EXPECT_EQ(name, "第1回");
    w.view().work_mode = WORK_MODE_ANSWER_SHEET;
    EXPECT_FALSE(w.enabled(CMD_PRINT_PROPERTIES));
}
