// A problem registered as the teacher's own (ブロック操作 → My D.B.に問題を
// 登録する, through the main window with the program's own message boxes)
// in a worksheet of three columns with a page break inside 【4】, a print
// break and a header: the registered problem takes the old one's place and
// nothing else changes; the saved worksheet differs from the one saved
// before only in that problem's id and its parts' names.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "main/app/command_ids.h"
#include "main/app/ui/common/timed_message_boxes.h"
#include "main/app/ui/mydb_wiring.h"
#include "main/app/ui/worksheet_round_trip_test_support.h"
#include "main/compose/caret_stops.h"
#include "main/compose/frame_types.h"
#include "main/mydb/ui/property_sheet.h"
#include "main/settings/ui/print_props_dialog.h"

namespace fs = std::filesystem;

namespace {

// The first characters of a problem's question in order: the caret goes
// behind the n-th one, as a click there leaves it.
bool caret_behind(program& p, int32_t mondai, int n) {
    if (p.frame().edit().host().sync) p.frame().edit().host().sync();
    CPrintDoc& d = p.doc();
    d.m_blockIndexDirty = 1;
    fcmini_ctx& ctx = p.view().context();
    for (int i = 0; i < ctx.seg_count; ++i) {
        const fseg& g = ctx.segs[std::size_t(i)];
        if (g.kind != FSEG_CHAR || g.run_flag == 1 || g.no_caret == 1) continue;
        const fseg b = d.GetBlockSegment(g.owner_frame);
        if (b.frame.frame_type != FRAME_MONDAI || b.frame.mondai_id != mondai || b.frame.seq != 0) continue;
        if (n-- > 0) continue;
        ctx.anchor_rec = caret_pos{};
        caret_place(ctx.caret_rec, ctx, i, 2);
        p.view().update();
        QApplication::processEvents();
        return true;
    }
    return false;
}

// The worksheet text with one problem's id put back: its frames and the
// names of its parts.
std::string with_id(std::string text, const std::string& from, const std::string& to) {
    for (const std::string head : {"mondai-id=\"", "<mobj id=\"", "<dobj id=\"", " anchored-mobj=\""}) {
        const std::string a = head + from, b = head + to;
        for (std::size_t at = text.find(a); at != std::string::npos; at = text.find(a, at + b.size()))
            text.replace(at, a.size(), b);
    }
    return text;
}

// The worksheet text without the paragraph ids of one problem's frames:
// the registered problem's paragraphs are numbered in its own problem file.
std::string without_paragraph_ids(std::string text, const std::string& id) {
    const std::string owner = "mondai-id=\"" + id + "\"", head = "<p id=\"";
    for (std::size_t at = text.find(owner); at != std::string::npos; at = text.find(owner, at + 1)) {
        const std::size_t end = text.find("</frame>", at);
        for (std::size_t p = text.find(head, at); p != std::string::npos && p < end; p = text.find(head, p + 1)) {
            const std::size_t quote = text.find('"', p + head.size());
            text.erase(p + 2, quote + 1 - (p + 2));
        }
    }
    return text;
}

}  // namespace

TEST(MydbRegisterWorksheet, OnlyTheRegisteredProblemsIdAndPartsChange) {
    scratch_folder out{"mydb_register_worksheet"};
    program p(out);
    ASSERT_NO_FATAL_FAILURE(p.start());
    const std::string why = issue_sample_problems(p.frame(), p.s->user.data_root(), out.root, 5);
    ASSERT_TRUE(why.empty()) << why;
    p.view().m_bEditEnabled = 1;
    // Three columns.
    varno_style& style = p.view().document_style();
    style.dansu = 3;
    p.view().RebuildPrint("", "", 2, style);
    p.view().repaint();
    timed_message_boxes boxes;
    // A page break inside 【4】, a header before 【2】, a print from 【5】 on.
    ASSERT_TRUE(caret_behind(p, 1000014, 3));
    ASSERT_TRUE(p.enabled(CMD_INSERT_PAGE_BREAK));
    p.run(CMD_INSERT_PAGE_BREAK);
    ASSERT_TRUE(p.caret_in(FRAME_MONDAI, 1000012));
    p.run(CMD_BLOCK_ADD_HEADER);
    ASSERT_TRUE(caret_behind(p, 1000015, 0));
    // The new print's properties taken as offered.
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<CPrintPropsDialog*>(QApplication::activeModalWidget())) d->accept();
    });
    p.run(CMD_INSERT_PRINT_BREAK);
    const std::string edited = p.text();
    ASSERT_NE(edited.find("<pgbreak"), std::string::npos);
    ASSERT_NE(edited.find("<ptbreak"), std::string::npos);
    ASSERT_NE(edited.find("-qu-header\""), std::string::npos);
    const fs::path before = out.root / "before.vnus", after = out.root / "after.vnus";
    ASSERT_EQ(p.save_as(before), 1);

    // 【1】 registered: the sheet's OK, はい to M0401, OK to M0406.
    app_session& session = p.frame().session();
    session.mydb.last.QuestTitle = "一次方程式";
    session.mydb.last.MydbKeyID[0] = "10101000";
    ASSERT_TRUE(p.caret_in(FRAME_MONDAI, 1000011));
    mydb_wiring* wiring = p.frame().findChild<mydb_wiring*>();
    ASSERT_NE(wiring, nullptr);
    QTimer::singleShot(0, [wiring] {
        if (CMydbQuestProperty* sheet = wiring->sheet()) {
            sheet->OnOK();
            if (wiring->sheet() && sheet->isVisible()) sheet->done(0);
        }
    });
    boxes.messages.clear();
    ASSERT_TRUE(p.enabled(CMD_REGISTER_MYDB));
    p.run(CMD_REGISTER_MYDB);
    p.view().repaint();
    QApplication::processEvents();
    EXPECT_EQ(boxes.numbers(), (std::vector<int>{401, 406}));
    ASSERT_NE(p.text().find("mondai-id=\"80100001\""), std::string::npos);
    ASSERT_EQ(p.save_as(after), 1);

    // The saved worksheets alike but for the id.
    const std::string was = package_document(before), now = package_document(after);
    EXPECT_EQ(now.find("mondai-id=\"01000011\""), std::string::npos);
    EXPECT_TRUE(without_paragraph_ids(with_id(now, "80100001", "01000011"), "01000011") ==
                without_paragraph_ids(was, "01000011"))
        << "before:\n" << was << "\nafter:\n" << now;
    EXPECT_EQ(frame_keys(with_id(now, "80100001", "01000011")), frame_keys(was));
}
