// The statistics grid's named operations and the about box's link.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

#include <QImage>
#include <QPainter>

#include "editors/figure/figure_test_support.h"
#include "editors/figure/figure_store.h"
#include "editors/figure/graphs/function_graph_host.h"
#include "editors/figure/graphs/graphs_build_test_support.h"
#include "editors/plexa/ui/hyperlink_static.h"
#include "editors/plexa/ui/list_ctrl.h"
#include "editors/plexa/ui/msflex_grid.h"
#include "main/app/ui/common/widgets_test_support.h"

// The grid's rows and columns count from its heading row and leading column, while the Qt table's
// items leave both out. Heading text at (0, 1) therefore turns up in horizontalHeaderItem(0), and
// all 30 rows include the heading.
TEST(MsFlexGrid, RowsColumnsTextsAndTheHeadingRow) {
    widgets_test_app();
    ZvMsFlexGrid grid;
    grid.resize(300, 200);
    grid.SetCols(4);
    grid.SetRows(30);
    EXPECT_EQ(grid.GetRows(), 30);
    EXPECT_EQ(grid.GetCols(), 4);
    EXPECT_EQ(grid.GetFixedRows(), 1);
    grid.SetTextMatrix(0, 1, QString::fromUtf8("階級"));
    grid.SetTextMatrix(5, 0, "5");
    grid.SetTextMatrix(5, 2, "12");
    EXPECT_EQ(grid.GetTextMatrix(0, 1).toStdString(), "階級");
    EXPECT_EQ(grid.horizontalHeaderItem(0)->text().toStdString(), "階級");
    EXPECT_EQ(grid.GetTextMatrix(5, 2).toStdString(), "12");
    EXPECT_EQ(grid.GetTextMatrix(5, 0).toStdString(), "5");
    // Reading outside the grid gives an empty text; the write to the same place below must not add
    // rows to make room.
    EXPECT_EQ(grid.GetTextMatrix(99, 0).toStdString(), "");
    grid.SetTextMatrix(99, 0, "x");  // outside the grid: nothing
    EXPECT_EQ(grid.GetRows(), 30);

    // Moving a row closes the gap of a deleted one.
    grid.SetTextMatrix(2, 1, "a");
    grid.SetTextMatrix(3, 1, "b");
    grid.SetTextMatrix(4, 1, "c");
    // Row 2 is taken out and put back at 4, so a, b, c in rows 2 to 4 become b, c, a. Moving a row
    // is not a swap, which would give c, b, a.
    grid.SetRowPosition(2, 4);
    EXPECT_EQ(grid.GetTextMatrix(2, 1).toStdString(), "b");
    EXPECT_EQ(grid.GetTextMatrix(3, 1).toStdString(), "c");
    EXPECT_EQ(grid.GetTextMatrix(4, 1).toStdString(), "a");
    // Shrinking cuts rows from the end and counts the heading: rows 0, 1 and 2 stay, with their
    // texts.
    grid.SetRows(3);
    EXPECT_EQ(grid.GetRows(), 3);
    EXPECT_EQ(grid.GetTextMatrix(2, 1).toStdString(), "b");
}

TEST(MsFlexGrid, TheCurrentCellItsPlaceInTwipsAndTheTopRow) {
    widgets_test_app();
    ZvMsFlexGrid grid;
    grid.resize(300, 150);
    grid.SetCols(4);
    grid.SetRows(40);
    for (int c : {0, 1, 2, 3})
        grid.SetColWidth(c, 540 + 60 * c);
    grid.show();
    const int dpi = grid.PixelsPerInch();
    // Widths are given in twips, 1440 to the inch, but kept in whole pixels, so a width read back
    // can be smaller than the one set. At 96 dpi 600 twips are 40 pixels and come back as 600; at
    // 100 dpi they are cut to 41 pixels and come back as 590. The expected value repeats both
    // integer divisions in the same order.
    EXPECT_EQ(grid.GetColWidth(1), (600 * dpi / 1440) * 1440 / dpi);
    grid.SetRow(3);
    grid.SetCol(2);
    EXPECT_EQ(grid.GetRow(), 3);
    EXPECT_EQ(grid.GetCol(), 2);
    EXPECT_EQ(grid.currentRow(), 2);
    EXPECT_EQ(grid.currentColumn(), 1);
    // visualRect counts from the viewport, the grid's cell position from the widget's own corner.
    // Moving the rectangle by the viewport's place adds the headings' height and width.
    const QRect cell = grid.visualRect(grid.model()->index(2, 1)).translated(grid.viewport()->geometry().topLeft());
    // The tolerance of 15 twips is one pixel at 96 dpi.
    EXPECT_NEAR(grid.GetCellLeft(), cell.left() * 1440 / dpi, 15);
    EXPECT_NEAR(grid.GetCellTop(), cell.top() * 1440 / dpi, 15);
    EXPECT_NEAR(grid.GetCellWidth(), cell.width() * 1440 / dpi, 15);
    EXPECT_NEAR(grid.GetCellHeight(), cell.height() * 1440 / dpi, 15);
    EXPECT_TRUE(grid.GetRowIsVisible(3));
    EXPECT_FALSE(grid.GetRowIsVisible(39));
    // Scrolling row 20 to the top pushes row 3 out of view. Row 0 is a header in Qt and does not
    // scroll with the cells.
    grid.SetTopRow(20);
    EXPECT_EQ(grid.GetTopRow(), 20);
    EXPECT_TRUE(grid.GetRowIsVisible(20));
    EXPECT_FALSE(grid.GetRowIsVisible(3));
    EXPECT_TRUE(grid.GetRowIsVisible(0));  // the heading stays
    // A click on a cell makes it current.
    grid.setCurrentCell(5, 2);
    // Qt's (5, 2) is the grid's (6, 3): the heading row and the leading column each add one.
    EXPECT_EQ(grid.GetRow(), 6);
    EXPECT_EQ(grid.GetCol(), 3);
}

TEST(MsFlexGrid, AlignmentColoursAndTheRedrawSwitch) {
    widgets_test_app();
    ZvMsFlexGrid grid;
    grid.SetCols(3);
    grid.SetRows(4);
    // The alignment is set before the column's cell has a text, so the check below covers a cell
    // filled later. Code 7 comes out as right and centred vertically, code 4 as centred both ways.
    grid.SetColAlignment(1, 7);
    grid.SetTextMatrix(1, 1, "3");
    grid.SetTextMatrix(2, 2, "4");
    EXPECT_EQ(Qt::Alignment(grid.item(0, 0)->textAlignment()), Qt::AlignRight | Qt::AlignVCenter);
    // The fixed alignment reaches the heading alone: grid column 2 is header section 1.
    grid.SetFixedAlignment(2, 4);
    EXPECT_EQ(Qt::Alignment(grid.horizontalHeaderItem(1)->textAlignment()), Qt::AlignHCenter | Qt::AlignVCenter);
    grid.SetForeColorFixed(0x808080);
    EXPECT_EQ(grid.horizontalHeaderItem(1)->foreground().color(), QColor(128, 128, 128));
    // The redraw switch is Qt's own updatesEnabled, so a caller that turns it off must turn it on
    // again before the grid paints.
    grid.SetRedraw(false);
    EXPECT_FALSE(grid.updatesEnabled());
    grid.SetRedraw(true);
    EXPECT_TRUE(grid.updatesEnabled());
    // Without a heading row the first row is a plain row.
    grid.SetTextMatrix(0, 1, "head");
    // GetRows stays at 4 although the Qt table gains a row: the heading's text has to move into
    // item (0, 0), and back into the header when the fixed row returns.
    grid.SetFixedRows(0);
    EXPECT_EQ(grid.GetRows(), 4);
    EXPECT_EQ(grid.GetTextMatrix(0, 1).toStdString(), "head");
    EXPECT_EQ(grid.item(0, 0)->text().toStdString(), "head");
    grid.SetFixedRows(1);
    EXPECT_EQ(grid.GetTextMatrix(0, 1).toStdString(), "head");
    EXPECT_EQ(grid.GetRows(), 4);
}

TEST(HyperLinkStatic, AClickOpensTheWebAddressAndNothingElse) {
    widgets_test_app();
    struct row {
        const char* text;
        const char* opened;
    } rows[] = {
        {"https://www.example.jp/", "https://www.example.jp/"},
        {"www.example.jp", "http://www.example.jp"},
        {"/bin/sh", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"", ""},
    };
    for (const row& r : rows) {
        ZvHyperLinkStatic link(QString::fromUtf8(r.text));
        // A fresh string for each row keeps an address from carrying over from the row before.
        std::string opened;
        link.opener = [&](const QUrl& url) {
            opened = url.toString().toStdString();
            return true;
        };
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // sendEvent delivers the event before it returns, so the result can be checked at once.
        // The press alone opens the link; no release is sent.
        QApplication::sendEvent(&link, &press);
        EXPECT_EQ(opened, r.opened) << r.text;
        // The link's look does not depend on whether its text can be opened.
        EXPECT_TRUE(link.font().underline());
        EXPECT_EQ(link.palette().color(QPalette::WindowText), QColor(0, 0, 255));
        EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
    }
}

namespace {

// The ink of a row drawn into an image.
int row_ink(const ZvListCtrl& list, int row) {
    QImage image(300, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&image);
        list.DrawItem(p, row, image.rect(), false, false);
    }
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 100;
    return n;
}

}  // namespace

TEST(ListCtrl, RowsAreAsHighAsTheFontAndDrawTheFormulaLeavingItAsItWas) {
    widgets_test_app();
    figure_register_fonts();
    figure_register_all();
    graphs_reset_defaults();
    zm_headless_graph_host host;
    // The host is a local object declared before the groups, so it outlives them; it has to be
    // unset before the test ends.
    zm_set_graph_host(&host);
    std::unique_ptr<ZmAxis> axis(graphs_axis(graphs_range()));
    std::unique_ptr<ZmFunctionGroup> owned(graphs_group(axis.get(), 1, graphs_text("2x+1")));
    std::unique_ptr<ZmFunctionGroup> owned_inverse(graphs_group(axis.get(), 2, graphs_text("x")));
    ZmFunctionGroup* group = owned.get();
    ZmFunctionGroup* inverse = owned_inverse.get();
    ZvListCtrl list;
    list.resize(300, 200);
    QFont f = list.font();
    f.setPixelSize(20);
    list.setFont(f);
    EXPECT_EQ(list.MeasureItem(), 20);
    EXPECT_EQ(list.AddGroup(group), 0);
    EXPECT_EQ(list.AddGroup(inverse), 1);
    EXPECT_EQ(list.GroupAt(1), inverse);
    EXPECT_EQ(list.GroupAt(2), nullptr);
    list.show();
    EXPECT_EQ(list.visualItemRect(list.item(0)).height(), 20);
    // The font changes after the rows exist, so this covers the height of rows already in the
    // list, not just of new ones.
    f.setPixelSize(30);
    list.setFont(f);
    EXPECT_EQ(list.MeasureItem(), 30);
    EXPECT_EQ(list.visualItemRect(list.item(1)).height(), 30);

    ZmFunctionNumericString* s = group->GetNumericString(1);
    // Bounds and colour are noted before drawing, because the row is painted from the group's own
    // string and the group must not be changed by being listed.
    const gdi_rect before = s->BoundingRect();
    const gdi_color colour = s->Colour();
    EXPECT_GT(row_ink(list, 0), 20);
    EXPECT_EQ(s->BoundingRect(), before);
    EXPECT_EQ(s->Colour(), colour);
    // The inverse shows its suffix: more ink than without it.
    list.inverse_flag = [](ZmFunctionNumericString*) { return 0; };
    // A flag of 0 shows the suffix and 1 hides it. The same row is drawn both ways, so the
    // difference in ink is the suffix alone.
    const int with_suffix = row_ink(list, 1);
    list.inverse_flag = [](ZmFunctionNumericString*) { return 1; };
    EXPECT_GT(with_suffix, row_ink(list, 1) + 20);
    // The groups go before the axis they were made with, and the host is cleared last, while it
    // still exists.
    owned.reset();
    owned_inverse.reset();
    axis.reset();
    zm_set_graph_host(nullptr);
}
