// The print head as the view shows it (QTest, offscreen, the main window
// with the program's own print-head templates): the line of "＿" after 名前
// that 確認テスト puts in its head, which lies on the bottom of the head's
// box, is drawn in the view as it prints: black all along its width, not
// covered by the box's outline.
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "main/app/command_ids.h"
#include "main/app/ui/print_head_test_support.h"
#include "main/database/database_test_support.h"
#include "main/document/files/data_root.h"
#include "main/settings/ui/print_head_template_dlg.h"

namespace fs = std::filesystem;
using namespace print_head_test;

namespace {

// The pixel shows the text's ink (black, or grey where the glyph's thin
// stroke covers it in part, as at a small zoom), not paper and not a
// coloured outline.
bool ink(QRgb p) {
    return qRed(p) < 240 && std::abs(qRed(p) - qGreen(p)) < 16 && std::abs(qGreen(p) - qBlue(p)) < 16;
}

}  // namespace

TEST(PrintHeadView, TheLowLineAfterTheNameIsDrawnAsItPrints) {
    head_window w;
    const fs::path root = w.frame().session().data_root, data = data_folder_of(root);
    fs::create_directories(data);
    {
        sql_db db;
        make_schema_database(db, data, kSystemDatabase);
        std::ifstream rows(kProgramFolder / "etc" / "template_rows.sql");
        exec_sql(db.get(), std::string(std::istreambuf_iterator<char>(rows), {}));
    }
    use_built_catalogue();
    w.caret_in(FRAME_PTHEADER);
    bool chosen = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<CPrintHeadTemplateDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        ASSERT_GT(d->list()->topLevelItemCount(), 0);
        ASSERT_EQ(d->list()->topLevelItem(0)->text(0), "確認テスト");
        d->list()->setCurrentItem(d->list()->topLevelItem(0));
        chosen = true;
        d->apply_button()->click();
    });
    w.frame().commands().execute(CMD_PRINT_HEAD_TEMPLATE);
    ASSERT_TRUE(chosen);
    if (w.edit().host().sync) w.edit().host().sync();
    w.view().repaint();
    fcmini_ctx& ctx = w.view().context();
    // The run of "＿" after 名前: from the first one's left to the last one's right.
    int first = -1, last = -1;
    for (int i = 0; i < ctx.seg_count; ++i) {
        const fseg& g = ctx.segs[std::size_t(i)];
        if (g.kind != FSEG_CHAR || g.chr.codes[0] != 0xFF3F) continue;
        if (first < 0) first = i;
        last = i;
    }
    ASSERT_GT(first, 0);
    ASSERT_GT(last - first, 4);
    // At each zoom of 表示倍率 that shows the whole run on the screen.
    int checked = 0;
    for (int id = CMD_ZOOM_FIRST - 1; id <= CMD_ZOOM_LAST; ++id) {
        if (id >= CMD_ZOOM_FIRST) w.frame().commands().execute(id);
        w.view().set_scroll(QPoint(0, 0));
        w.view().repaint();
        const page_area_geometry& a = w.view().area_geometry();
        const float z = w.view().zoom();
        const int shift = page_display_shift(w.view().display_state(), z);
        const fseg& f = ctx.segs[std::size_t(first)];
        const fseg& l = ctx.segs[std::size_t(last)];
        const int x0 = a.page_left - a.scroll_x + pt100_to_pixel(f.drawn_x, z);
        const int x1 = a.page_left - a.scroll_x + pt100_to_pixel(l.drawn_x + l.drawn_w, z);
        const int y0 = a.page_top - a.scroll_y + pt100_to_pixel(f.drawn_y, z) + shift;
        const int y1 = y0 + pt100_to_pixel(f.drawn_h, z);
        const QImage shot = w.view().grab().toImage();
        if (x1 + 2 >= w.view().page_area().right() || y1 + 2 >= w.view().page_area().bottom()) continue;
        ++checked;
        // Some row of the glyphs' boxes (or the pixel under them) is ink
        // from end to end, but for a pixel at either end.
        int best = 0;
        for (int y = y0; y <= y1 + 1; ++y) {
            int dark = 0;
            for (int x = x0 + 1; x < x1 - 1; ++x) dark += ink(shot.pixel(x, y));
            best = std::max(best, dark);
        }
        EXPECT_GE(best, (x1 - x0 - 2) * 9 / 10) << "zoom " << z << ": the low line's run spans " << x1 - x0
                                                << " pixels at " << x0 << "," << y0 << "-" << y1;
    }
    EXPECT_GE(checked, 3);
}
