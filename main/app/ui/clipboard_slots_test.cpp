// Copy and paste through the main window's Edit menu as a teacher uses them
// (QTest, offscreen): a worksheet in the print view, a sentence with a
// formula and an image copied from problem 1 onto the clipboard under both
// types and pasted into problem 2; text of another program pasted as typed.
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <fstream>

#include "main/app/app_folders.h"
#include "main/app/command_ids.h"
#include "main/app/message_box.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/commands/core/clipboard.h"
#include "main/compose/caret_stops.h"
#include "main/compose/part_paths.h"
#include "main/view/ui/dummy_view.h"
#include "tests/support/worksheet_samples.h"
#include "tests/support/worksheet_sheet.h"

namespace fs = std::filesystem;

namespace {

// Problem 1 with a sentence holding a formula and an image (or plain
// text), problem 2 plain.
std::string two_problem_sheet(bool objects = true) {
    sheet built;
    part_set p1;
    p1.problem = {para(objects ? "式<mobj id=\"90000001_frm001\" fw=\"3000\" fh=\"1500\" />と図"
                                 "<figure src=\"pic.png\" width=\"20pt\" height=\"10pt\" />の文。"
                               : "一番の問題文です。")};
    set_problem_text(built.add("90000001"), p1);
    part_set p2;
    p2.problem = {para("二番の問題文です。")};
    set_problem_text(built.add("90000002"), p2);
    EXPECT_EQ(built.build(), 0) << built.msg;
    return built.out;
}

// The size in points of a narrow letter whose line a page's body holds, but
// not below the print head (A4 with the sample sheet's empty print head).
constexpr int kTallCharacter = 710;

int find_text(const fcmini_ctx& ctx, std::u16string_view text) {
    for (int i = 0; i + int(text.size()) <= ctx.seg_count; ++i) {
        bool match = true;
        for (size_t k = 0; k < text.size() && match; ++k) {
            const fseg& s = ctx.segs[size_t(i) + k];
            match = fseg_base_kind(s.kind) == FSEG_CHAR && s.chr.codes[0] == text[k];
        }
        if (match) return i;
    }
    return -1;
}

std::string dump_chars(const fcmini_ctx& ctx) {
    std::u16string out;
    for (int i = 0; i < ctx.seg_count; ++i) {
        const fseg& s = ctx.segs[size_t(i)];
        if (fseg_base_kind(s.kind) == FSEG_CHAR && s.chr.codes[0] > 0) out += char16_t(s.chr.codes[0]);
    }
    return std::string(QString::fromStdU16String(out).toUtf8().constData());
}

caret_pos before(const fcmini_ctx& ctx, int index) {
    caret_pos r;
    caret_before_segment(ctx, r, index);
    caret_refresh_position(r, ctx);
    return r;
}

}  // namespace

TEST(ClipboardSlots, CopyAndPasteThroughTheEditMenu) {
    started s;
    ASSERT_EQ(s.app.InitInstance(), 1) << testing::PrintToString(s.rec.numbers());
    CMainFrame& f = s.frame();
    DummyView& v = s.view();
    // Where the view's composer reads the parts: the per-process work folder
    // below this process's work root.
    const fs::path process =
        process_work_folder(s.user.data_root() / "Temp" / part_number_text(int32_t(::getpid()), 4));
    const fs::path one = process / "Original" / "Parts" / "90000001_D";
    fs::create_directories(one);
    std::ofstream(one / "frm001.txt", std::ios::binary) << sample_placement_text();
    std::ofstream(one / "frm001.emf") << "emf";
    std::ofstream(one / "frm001.zqe") << "zqe";
    std::ofstream(one / "pic.png") << "png";

    v.work_mode = WORK_MODE_PRINT_EDIT;
    v.m_bEditEnabled = 1;
    v.m_bRebuildNeeded = 0;
    ASSERT_EQ(v.StoreDocument(two_problem_sheet()), 0) << v.compose_message;
    v.RefreshView();
    fcmini_ctx& ctx = v.context();

    // A bare caret, nothing on the clipboard: Copy and Paste grey.
    QApplication::clipboard()->clear();
    ctx.anchor_rec = caret_pos{};
    ctx.caret_rec = before(ctx, find_text(ctx, u"二番"));
    EXPECT_FALSE(f.commands().query(CMD_EDIT_PASTE).enabled);

    ctx.anchor_rec = before(ctx, find_text(ctx, u"式"));
    ctx.caret_rec = before(ctx, find_text(ctx, u"。"));
    EXPECT_TRUE(f.commands().query(CMD_EDIT_COPY).enabled);
    EXPECT_TRUE(f.commands().execute(CMD_EDIT_COPY));
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(kTextBlockMime));
    EXPECT_TRUE(data->hasFormat("text/plain"));
    EXPECT_FALSE(data->text().contains(QStringLiteral("式")));  // scrambled for other programs

    ctx.anchor_rec = caret_pos{};
    ctx.caret_rec = before(ctx, find_text(ctx, u"二番"));
    EXPECT_TRUE(f.commands().query(CMD_EDIT_PASTE).enabled);
    EXPECT_TRUE(f.commands().execute(CMD_EDIT_PASTE));
    const std::string& text = *v.document_text();
    EXPECT_NE(text.find("<mobj id=\"90000002_frm001\""), std::string::npos) << text;
    EXPECT_TRUE(fs::exists(process / "Original" / "Parts" / "90000002_D" / "frm001.zqe"));
    EXPECT_TRUE(fs::exists(process / "Original" / "Parts" / "90000002_D" / "pic.png"));
    EXPECT_NE(dump_chars(v.context()).find("式と図の文二番"), std::string::npos) << dump_chars(v.context());
    // The caret stands after what was pasted: Paste stays on and pastes
    // there again, without a click.
    EXPECT_TRUE(f.commands().query(CMD_EDIT_PASTE).enabled);
    EXPECT_TRUE(f.commands().execute(CMD_EDIT_PASTE));
    EXPECT_NE(dump_chars(v.context()).find("式と図の文式と図の文二番"), std::string::npos)
        << dump_chars(v.context());

    // Text of another program, as typed.
    QApplication::clipboard()->setText(QStringLiteral("a<b & c"));
    v.context().anchor_rec = caret_pos{};
    v.context().caret_rec = before(v.context(), find_text(v.context(), u"二番"));
    EXPECT_TRUE(f.commands().execute(CMD_EDIT_PASTE));
    EXPECT_NE(dump_chars(v.context()).find("a<b&c二番"), std::string::npos) << dump_chars(v.context());
    // No message of the commands (the test program has no built-in print
    // styles, M0003, which the start shows).
    for (int n : s.rec.numbers())
        EXPECT_EQ(n, 3);
}

// The worksheets of the trial under a virtual display, written into the
// folder VARNO_CLIP_SHEETS names (for VARNO_DEV_WORKSHEET).
TEST(ClipboardSlots, TrialSheets) {
    const char* dir = std::getenv("VARNO_CLIP_SHEETS");
    if (!dir) GTEST_SKIP() << "VARNO_CLIP_SHEETS not set";
    std::ofstream(fs::path(dir) / "objects.xml", std::ios::binary) << two_problem_sheet(true);
    std::ofstream(fs::path(dir) / "plain.xml", std::ios::binary) << two_problem_sheet(false);
    std::ofstream(fs::path(dir) / "frm001.txt", std::ios::binary) << sample_placement_text();
}

// A letter so large that its line fits only at the top of a page,
// pasted into the first line under the print head: the composer fails with
// its code 12, the paste says so with M0372 alone (the view shows no
// message of its own), and the worksheet stays as it was.
TEST(ClipboardSlots, APasteThatLeavesNoRoomUnderThePrintHeadShowsM0372) {
    started s;
    ASSERT_EQ(s.app.InitInstance(), 1) << testing::PrintToString(s.rec.numbers());
    CMainFrame& f = s.frame();
    DummyView& v = s.view();
    sheet built;
    part_set p1;
    p1.problem = {para("一番の問題文です。")};
    set_problem_text(built.add("90000001"), p1);
    part_set p2;
    p2.problem = {para("二番。"),
                  para("<font name=\"Kelda Roman\" size=\"" + std::to_string(kTallCharacter) + "pt\" />l")};
    set_problem_text(built.add("90000002"), p2);
    ASSERT_EQ(built.build(), 0) << built.msg;

    f.session().settings.CurrentView = 2;
    v.work_mode = WORK_MODE_PRINT_EDIT;
    v.m_bEditEnabled = 1;
    v.m_bRebuildNeeded = 0;
    ASSERT_EQ(v.StoreDocument(built.out), 0) << v.compose_message;
    v.RefreshView();
    fcmini_ctx& ctx = v.context();
    ctx.anchor_rec = before(ctx, find_text(ctx, u"l"));
    ctx.caret_rec = before(ctx, find_text(ctx, u"l") + 1);
    ASSERT_TRUE(f.commands().execute(CMD_EDIT_COPY));
    const std::string stored = *v.document_text();
    const std::size_t shown = s.rec.numbers().size();

    ctx.anchor_rec = caret_pos{};
    ctx.caret_rec = before(ctx, find_text(ctx, u"一番"));
    ASSERT_TRUE(f.commands().query(CMD_EDIT_PASTE).enabled);
    f.commands().execute(CMD_EDIT_PASTE);
    const std::vector<int> numbers = s.rec.numbers();
    EXPECT_EQ(std::vector<int>(numbers.begin() + std::ptrdiff_t(shown), numbers.end()), std::vector<int>{372});
    EXPECT_EQ(*v.document_text(), stored);
    EXPECT_NE(dump_chars(v.context()).find("一番の問題文"), std::string::npos);
}
