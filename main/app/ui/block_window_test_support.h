// A built worksheet in the main window of a new user's program, as an
// opening leaves it, for the QTest tests of the block commands and the
// block inserts: problems of plain text of book 7 in one print (every third,
// or every, with two small problems), every part shown (explanations unless
// asked not to), with lookups of blocks, the caret's frame, the system
// clipboard's block and the search window's tree.
#pragma once

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "main/app/app_folders.h"
#include "main/app/block_move_commands.h"
#include "main/app/command_ids.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/issued_window_test_support.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/blocks/blocks_test_support.h"
#include "main/commands/core/clipboard.h"
#include "main/commands/core/clipboard_block.h"
#include "main/compose/caret_stops.h"
#include "main/search/ui/quest_main_window.h"
#include "main/search/ui/search_pane.h"
#include "main/view/view_state.h"
#include "platform/text/encoding.h"
#include "tests/support/worksheet_samples.h"

namespace block_window_support {

namespace fs = std::filesystem;

inline std::string id8(int n) {
    char id[16];
    std::snprintf(id, sizeof id, "%08d", n);
    return id;
}

// A problem of plain text: three paragraphs of question, one of answer and
// explanation (every third problem with two small problems).
inline void add_text_problem(sheet& w, int n, int length, int subs_every) {
    part_set large;
    for (int k = 0; k < 3; ++k) large.problem.push_back(para("問" + id8(n).substr(6) + sample_text(length, n + k)));
    large.conclusion = {para("答" + id8(n).substr(6) + sample_text(length / 3, n))};
    large.process = {para("説" + id8(n).substr(6) + sample_text(length / 2, n + 1))};
    std::vector<part_set> subs;
    if (n % subs_every == 0)
        for (int s = 0; s < 2; ++s) {
            part_set p;
            p.problem = {para("小" + sample_text(length / 2, n + s))};
            p.conclusion = {para("小答" + sample_text(20, n + s))};
            p.process = {para("小説" + sample_text(40, n + s))};
            subs.push_back(p);
        }
    set_problem_text(w.add(id8(n)), large, subs);
}

// The worksheet in the window as an opening leaves it: n problems of book 7
// in one print, every part shown (explanations unless asked not to).
struct sheet_window {
    started s{kProgramFolder};
    sheet built;
    sheet_window(int order, int problems, int length, bool explanations = true, int subs_every = 3)
        : built(order) {
        EXPECT_EQ(s.app.InitInstance(), 1);
        std::string msg;
        EXPECT_EQ(copy_varno_style(built.style, view().document_style(), msg), 1) << msg;
        built.style.order = order;
        built.style.show_mondai = built.style.show_kotae = 1;
        built.style.show_kaisetsu = explanations ? 1 : 0;
        built.add_title(u"", u"<frame type=\"ptheader\" multicol=\"true\"><p>第1回</p></frame>");
        for (int k = 1; k <= problems; ++k) add_text_problem(built, k, length, subs_every);
        built.problems.entries.front().print_header_index = 0;
        for (Mondai& m : built.problems.entries) m.folder_name = m.book_folder = "00000007";
        built.ctx.show_answers = built.ctx.show_explanation = 1;
        EXPECT_EQ(built.build(), 0) << built.msg;
        frame().resize(1200, 900);
        frame().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame()));
        frame().problems() = built.problems;
        view().m_bAnswersHidden = view().m_bExplanationsHidden = 0;
        ClearPrintTable(*view().host().prints);
        AddPrint(u"第1回", *view().host().prints, false, false, false, {});
        EXPECT_EQ(view().ShowOpenedDocument(built.out, built.style), 0) << view().compose_message;
        EXPECT_EQ(view().host().enter_print_edit(), 1);
        view().repaint();
        s.rec.clear();
    }
    CMainFrame& frame() { return s.frame(); }
    DummyView& view() { return s.view(); }
    fcmini_ctx& ctx() { return view().context(); }
    const std::string& text() { return *view().document_text(); }
    CPrintDoc& doc() { return frame().edit().document(); }
    std::filesystem::path work() { return process_work_folder(view().host().work_root); }
    int32_t block(int32_t type, int32_t mondai, int32_t seq = 0) {
        return block_of_frame(doc(), type, mondai, seq);
    }
    void caret_in(int32_t type, int32_t mondai, int32_t seq = 0) {
        if (frame().edit().host().sync) frame().edit().host().sync();
        EXPECT_TRUE(PlaceCaretInBlock(ctx(), block(type, mondai, seq)));
    }
    std::tuple<int32_t, int32_t, int32_t> caret_frame() {
        const fseg& g = ctx().segs[std::size_t(ctx().caret_rec.seg)];
        const fseg b = doc().GetBlockSegment(g.owner_frame);
        return {b.frame.frame_type, b.frame.mondai_id, b.frame.seq};
    }
    bool enabled(int id) { return frame().commands().query(id).enabled; }
    void run(int id) {
        frame().commands().execute(id);
        view().repaint();
        QApplication::processEvents();
    }
    // The block clipboard text on the system clipboard, read back.
    std::string clipboard_block() {
        const QMimeData* m = QGuiApplication::clipboard()->mimeData();
        if (!m || !m->hasFormat(kTextBlockMime)) return {};
        const QByteArray b = m->data(kTextBlockMime);
        return std::string(b.constData(), std::size_t(b.size()));
    }
    static std::string fragment_of(const std::string& block) {
        text_clipboard_block b;
        if (ReadClipboardBlock(block, b) != 1) return {};
        std::string text, msg;
        UnscrambleBlockText(b.scrambled, text, msg);
        return text;
    }
    // The problem items of the search window's tree (problem ids).
    std::vector<std::string> tree_problems() {
        auto* pane = qobject_cast<CSearchMain*>(frame().search_window());
        const worksheet_tree& t = pane->quest_page()->problem_page()->model();
        std::vector<std::string> out;
        t.Walk(kTreeNone, [&](tree_handle item, int depth) {
            const int32_t data = t.GetItemData(item);
            if (depth == 3 && data >= 0)
                out.push_back(frame().problems().entries[std::size_t(data / 1000)].id);
        });
        return out;
    }
    int32_t tree_print_code() {
        auto* pane = qobject_cast<CSearchMain*>(frame().search_window());
        const worksheet_tree& t = pane->quest_page()->problem_page()->model();
        const tree_handle root = t.GetRootItem();
        return root == kTreeNone || t.GetChildItem(root) == kTreeNone ? 0 : t.GetItemData(t.GetChildItem(root));
    }
};

// The layout of the frames of one problem of a document.
inline std::string frames_of(const std::string& doc, int problem) {
    tinyxml2::XMLDocument parsed;
    if (parsed.Parse(doc.data(), doc.size()) != tinyxml2::XML_SUCCESS) return "?";
    std::string only = "<fctext>";
    const tinyxml2::XMLElement* root = parsed.FirstChildElement("fctext");
    for (const tinyxml2::XMLElement* e = root ? root->FirstChildElement("frame") : nullptr; e;
         e = e->NextSiblingElement("frame")) {
        const char* id = e->Attribute("mondai-id");
        if (!id || std::string(id) != id8(problem)) continue;
        tinyxml2::XMLPrinter one(nullptr, true);
        e->Accept(&one);
        only += one.CStr();
    }
    return layout(only + "</fctext>");
}

}  // namespace block_window_support

using namespace block_window_support;
