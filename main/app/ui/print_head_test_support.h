// A worksheet in the main window whose print head holds two formulas and a
// picture, with the heads' part files in the work folder (QTest,
// offscreen), for the print-head commands' tests.
#pragma once

#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "main/app/app_folders.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/app/ui/navi_space.h"
#include "main/blocks/blocks_test_support.h"
#include "main/compose/caret_stops.h"
#include "main/view/view_state.h"
#include "platform/text/encoding.h"
#include "tests/support/worksheet_samples.h"

namespace print_head_test {

namespace fs = std::filesystem;

inline std::string part(const std::string& prefix, int n) {
    char id[32];
    std::snprintf(id, sizeof id, " id=\"%s00001_frm%03d\"", prefix.c_str(), n);
    return id;
}

// The print head holds formula parts 1 and 2; the all-answers heading
// parts 1 to 3 of its own.
inline const std::string kHead = "<frame multicol=\"true\" type=\"ptheader\"><p text-align=\"left\">頭<mobj" + part("921", 1) +
                          " fw=\"100\" fh=\"100\" /><mobj" + part("921", 2) +
                          " fw=\"100\" fh=\"100\" /><figure src=\"pic.png\" width=\"10pt\" height=\"10pt\" /></p></frame>";

struct head_window {
    started s{kProgramFolder};
    sheet built{MONDAITHENKAITO};
    fs::path quest_head, answer_head, sheet_head;
    head_window() {
        EXPECT_EQ(s.app.InitInstance(), 1);
        std::string msg;
        EXPECT_EQ(copy_varno_style(built.style, view().document_style(), msg), 1) << msg;
        built.style.order = MONDAITHENKAITO;
        built.style.show_mondai = built.style.show_kotae = built.style.show_kaisetsu = 1;
        built.add_title(u"", *utf8_to_ucs2(kHead));
        add_block_problem(built, "00000001", 0, "問01");
        built.problems.entries.front().print_header_index = 0;
        for (Mondai& m : built.problems.entries) m.folder_name = m.book_folder = "00000007";
        built.ctx.show_answers = built.ctx.show_explanation = 1;
        EXPECT_EQ(built.build(), 0) << built.msg;
        // The heads' part files, with the placement texts the composer
        // reads for their formulas (the view composes in print editing,
        // where the print head's parts are the question head's, also when
        // a test stands the sheet's head in for the answer sheet's).
        const fs::path heads = process_work_folder(view().host().work_root) / "Printhead" / "001";
        quest_head = heads / "QuestHead";
        answer_head = heads / "AnswerHead";
        sheet_head = heads / "AnswerSheetHead";
        for (const fs::path& f : {quest_head, answer_head, sheet_head}) {
            fs::create_directories(f);
            for (const char* n : {"frm001.txt", "frm002.txt", "frm003.txt", "frm004.txt", "frm005.txt"})
                std::ofstream(f / n, std::ios::binary) << sample_placement_text();
        }
        for (const char* n : {"frm001.zqe", "frm001.emf", "frm002.zqe", "pic.png"})
            std::ofstream(quest_head / n) << "quest " << n;
        std::ofstream(answer_head / "pic.png") << "answer pic.png";
        std::ofstream(sheet_head / "pic.png") << "sheet pic.png";
        frame().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame()));
        frame().problems() = built.problems;
        view().m_bAnswersHidden = view().m_bExplanationsHidden = 0;
        ClearPrintTable(*view().host().prints);
        AddPrint(u"第1回", *view().host().prints, false, false, false, {});
        view().host().prints->records[0].print_id = 1;
        EXPECT_EQ(view().ShowOpenedDocument(built.out, built.style), 0) << view().compose_message;
        EXPECT_EQ(view().host().enter_print_edit(), 1);
        // The first rebuild takes the print heads and headings into the
        // view's head set.
        view().RebuildPrint("", "", DISPLAY_PRINT, view().document_style());
        view().m_bRebuildNeeded = 0;
        view().repaint();
        if (frame().edit().host().sync) frame().edit().host().sync();
        s.rec.clear();
    }
    CMainFrame& frame() { return s.frame(); }
    DummyView& view() { return s.view(); }
    edit_wiring& edit() { return frame().edit(); }
    std::string read(const fs::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    int32_t block_of(int32_t type) {
        CPrintDoc& d = edit().document();
        d.m_blockIndexDirty = 1;
        for (int k = 0; k < d.GetBlockCount(); ++k) {
            const fseg g = d.GetBlockSegment(d.GetBlockIdAt(k));
            if (g.frame.frame_type == type) return g.frame.frame_no;
        }
        return -1;
    }
    // The caret before the first character of the frame of the type.
    void caret_in(int32_t type) {
        const int32_t block = block_of(type);
        fcmini_ctx& ctx = view().context();
        for (int i = 0; i < ctx.seg_count; ++i)
            if (ctx.segs[std::size_t(i)].kind == FSEG_CHAR && ctx.segs[std::size_t(i)].owner_frame == block) {
                ctx.anchor_rec = caret_pos{};
                caret_place(ctx.caret_rec, ctx, i, 1);
                return;
            }
        ADD_FAILURE() << "no character in frame type " << type;
    }
};

}  // namespace print_head_test
