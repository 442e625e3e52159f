// The statistics dialogs and pages offscreen on the figure editor's
// managers and drawing view: the data entry dialog's results, new series
// and kept typing; the data page's showing, limit, deletion and Enter; the
// choice dialog's order; the class grid's edit box; the class dialog's
// building and its empty frequency column; the histogram page's typed
// frequencies, interval check and settings-page switches with the axis
// page; the polygon page's order; the box plot's value buttons; the
// scatter page's tick-count check and its series pair.
#include <gtest/gtest.h>

#include <QTest>

#include "editors/figure/figure_factory.h"
#include "editors/figure/figure_group.h"
#include "editors/figure/statistics/box_plot.h"
#include "editors/figure/statistics/frequency_table.h"
#include "editors/figure/statistics/histogram.h"
#include "editors/figure/statistics/scatter_diagram.h"
#include "editors/figure/shapes/shapes_line.h"
#include "editors/plexa/data_exchange.h"
#include "editors/plexa/statistics_rules.h"
#include "editors/plexa/ui/class_interval_grid.h"
#include "editors/plexa/ui/statistics_data_page.h"
#include "editors/plexa/ui/statistics_dialogs.h"
#include "editors/plexa/ui/statistics_pages.h"
#include "editors/tools/figure_view_test_support.h"

namespace {

// The fixture hosts the statistics pages in a real window and lets a test play the property bar:
// it builds figures with Data and Chart_, gets the selection's group from Select and hands that
// group to the page's OnSelectionChanged itself. The returned 1 or 0 says whether the page wants
// to be shown for that selection.
class StatisticsPages : public FigureViewTools {
  protected:
    void SetUp() override {
        FigureViewTools::SetUp();
        // The window has to be exposed and active before a test starts, because some tests read
        // QApplication::focusWidget() or send keys to focused controls. A failed wait is fatal
        // here, and GoogleTest then skips the test body but still runs TearDown.
        container = std::make_unique<QWidget>();
        container->resize(300, 900);
        container->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(container.get()));
        container->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(container.get()));
    }
    void TearDown() override {
        // The runners are static and outlive a test, while the lambdas tests put in them capture
        // locals by reference. Putting exec back here keeps a later test from calling into a stack
        // frame that is gone.
        ZvDrawStatisticsDataDialog::run_input = [](ZvDrawStatisticsDataInputDialog& d) { return d.exec(); };
        zv_statistics_runners::select = [](ZvDrawStatisticsDataSelectDialog& d) { return d.exec(); };
        tools().SetNeutral();
        container.reset();
        FigureViewTools::TearDown();
    }
    template <class Page>
    std::unique_ptr<Page> Make() {
        // The caller owns the page. It goes out of scope at the end of the test body, before
        // TearDown resets the container given to Create, so the page is gone by the time its host
        // window is destroyed.
        auto p = std::make_unique<Page>();
        // The check is an EXPECT because the function returns a value, and GoogleTest's fatal
        // ASSERT macros compile only in functions returning void.
        EXPECT_TRUE(p->Create(0, container.get()));
        p->show();
        return p;
    }
    // A data figure in the drawing with series of the given values.
    static ZmStatisticsData* Data(std::vector<std::vector<std::string>> series) {
        // Series are added in the order given and named s0, s1 and so on, so data->series[i] holds
        // the i-th inner list. The tests rely on that to compare pointers. The data figure takes
        // over each series through the moved pointer.
        auto* d = static_cast<ZmStatisticsData*>(zm_factory().CreateFigure(ZmStatisticsData::kTypeId));
        d->InitializeAt(500, 500);
        int i = 0;
        for (auto& v : series) {
            auto s = std::make_unique<ZpStatisticsData>("s" + std::to_string(i++), 0);
            s->SetValues(v);
            d->AddSeries(std::move(s));
        }
        db().AddObject(d, 0);
        return d;
    }
    template <class Chart>
    static Chart* Chart_(ZmStatisticsData* data) {
        // With a null data figure the chart works on data of its own, reached through its Data();
        // the typed-frequency tests use this. With a data figure it draws on that shared one. The
        // returned pointer is for access, since the chart has been put into the drawing.
        auto* c = static_cast<Chart*>(zm_factory().CreateFigure(Chart::kTypeId));
        c->InitializeAt(3000, 3000, data);
        db().AddObject(c, 0);
        c->Update();
        return c;
    }
    static ZmGroup* Select(ZmObject* o) {
        // SelectOnly drops whatever an earlier step had selected, so a test can call Select
        // repeatedly without clearing first.
        tools().GetSelection()->SelectOnly(o);
        return tools().GetSelection()->GetContainer();
    }
    static void Click(QPushButton* b) {
        // QPushButton::click() does nothing on a disabled button, so a greyed button would
        // otherwise show up later as a puzzling missing result. A failed ASSERT leaves just this
        // helper, and the calling test goes on.
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isEnabled());
        b->click();
    }
    static std::vector<std::string> Texts(const ZpStatisticsData& s) {
        std::vector<std::string> out;
        s.GetValueTexts(out);
        return out;
    }
    std::unique_ptr<QWidget> container;
};

TEST_F(StatisticsPages, TheDataEntryDialogShowsTheResultsAndAppendsANewSeries) {
    ZmStatisticsData* data = Data({{"1"}});
    // The null third argument means no series to edit, so the chooser starts on the new-series
    // item with empty fields. With no values the count reads 0 and the next result stays blank
    // instead of showing a number.
    ZvDrawStatisticsDataInputDialog dialog(data, 30, nullptr);
    EXPECT_EQ(dialog.Chooser()->currentText().toStdString(), kZvNewSeriesItem);
    EXPECT_TRUE(dialog.NameEdit()->text().isEmpty());
    EXPECT_TRUE(dialog.ValuesEdit()->toPlainText().isEmpty());
    EXPECT_EQ(dialog.Result(0)->text().toStdString(), "0");
    EXPECT_TRUE(dialog.Result(1)->text().isEmpty());
    EXPECT_FALSE(dialog.ValuesEdit()->testAttribute(Qt::WA_InputMethodEnabled));
    dialog.ValuesEdit()->setPlainText("3\n1\n4\n1\n5");
    dialog.Button(2936)->click();
    // Sorted, the values are 1, 1, 3, 4, 5. The sum 14 over 5 gives the mean 2.8. The halves on
    // either side of the median 3 give the quartiles 1 and 4.5, so their distance is 3.5 and half
    // of it 1.75. The squares add up to 52, and 52/5 - 2.8² = 2.56, a variance divided by 5 and
    // not by 4, with the root 1.6.
    const char* expected[12] = {"5", "1", "5", "2.8", "3", "1", "3", "4.5", "3.5", "1.75", "2.56", "1.6"};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(dialog.Result(i)->text().toStdString(), expected[i]) << i;
    dialog.Button(2938)->click();
    EXPECT_EQ(dialog.result(), ZvDrawStatisticsDataInputDialog::kResultOk);
    ASSERT_EQ(data->series.size(), 2u);
    // The stored values keep the order in which they were typed; the sorting behind the statistics
    // must not reach the series.
    EXPECT_EQ(Texts(*data->series[1]), (std::vector<std::string>{"3", "1", "4", "1", "5"}));
    EXPECT_FALSE(data->series[1]->GetId() == data->series[0]->GetId());
}

TEST_F(StatisticsPages, SwitchingSeriesWithChangesAndCancelKeepsTheTyping) {
    ZmStatisticsData* data = Data({{"1"}, {"2"}});
    ZvDrawStatisticsDataInputDialog dialog(data, 30, data->series[0]);
    QTest::keyClicks(dialog.ValuesEdit(), "9");
    const QString typed = dialog.ValuesEdit()->toPlainText();
    messages.answers = {ZV_ID_CANCEL};
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // test emits it by hand. The chooser already stands on 1 when the page's question comes up,
    // and Cancel therefore has to move it back to 0 as well as keep the text.
    dialog.Chooser()->setCurrentIndex(1);
    emit dialog.Chooser()->activated(1);
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{kZvMsgDataChanged}));
    EXPECT_EQ(dialog.Chooser()->currentIndex(), 0);
    EXPECT_EQ(dialog.ValuesEdit()->toPlainText(), typed);
    EXPECT_EQ(Texts(*data->series[0]), (std::vector<std::string>{"1"}));
}

TEST_F(StatisticsPages, TheDataPageFollowsTheSelectionAndItsLimit) {
    auto page = Make<ZvDrawStatisticsDataDialog>();
    // Thirty series is exactly the limit: 追加 is off at 30 and comes back once a deletion leaves
    // 29.
    std::vector<std::vector<std::string>> thirty(30, std::vector<std::string>{"1"});
    ZmStatisticsData* data = Data(thirty);
    ASSERT_EQ(page->OnSelectionChanged(Select(data)), 1);
    // The selection tool taking over keeps the page for the selected data.
    EXPECT_EQ(page->OnControllerChanged(tool(1)), 1);
    EXPECT_EQ(page->List()->count(), 30);
    EXPECT_FALSE(page->AddButton()->isEnabled());
    // Another figure along hides the page.
    auto* line = static_cast<ZmLine*>(zm_factory().CreateFigure(ZmLine::kTypeId));
    db().AddObject(line, 0);
    tools().GetSelection()->Add(line);
    EXPECT_EQ(page->OnSelectionChanged(tools().GetSelection()->GetContainer()), 0);
    ASSERT_EQ(page->OnSelectionChanged(Select(data)), 1);
    // Deleting the last item leaves the new last selected and 追加 back.
    page->List()->setCurrentRow(29);
    page->DeleteButton()->click();
    EXPECT_EQ(data->series.size(), 29u);
    EXPECT_EQ(page->List()->currentRow(), 28);
    EXPECT_TRUE(page->AddButton()->isEnabled());
    // Enter in the list opens the entry dialog on the selected series.
    ZpStatisticsData* opened = nullptr;
    // Replacing the runner keeps a modal loop from blocking the test, and it lets the test see
    // which series the dialog was opened on.
    ZvDrawStatisticsDataDialog::run_input = [&](ZvDrawStatisticsDataInputDialog& d) {
        opened = d.Entry().edited;
        return 2;
    };
    page->List()->setFocus();
    QTest::keyClick(page->List(), Qt::Key_Return);
    EXPECT_EQ(opened, data->series[28]);
}

TEST_F(StatisticsPages, TheChoiceDialogReturnsTheChosenInListOrder) {
    ZmStatisticsData* data = Data({{"1"}, {"2"}, {"3"}});
    {
        // Accepting without touching the list yields the first series, so the dialog starts with
        // that item selected. The second dialog below has to clear this selection before making
        // its own.
        ZvDrawStatisticsDataSelectDialog d(data->series);
        d.accept();
        EXPECT_EQ(d.chosen, (std::vector<ZpStatisticsData*>{data->series[0]}));
    }
    ZvDrawStatisticsDataSelectDialog d(data->series);
    d.List()->clearSelection();
    // The items are selected last first, yet chosen comes out as series 0 and then 2: the order
    // follows the list and not the clicks.
    d.List()->item(2)->setSelected(true);
    d.List()->item(0)->setSelected(true);
    d.accept();
    EXPECT_EQ(d.chosen, (std::vector<ZpStatisticsData*>{data->series[0], data->series[2]}));
    ZvDrawStatisticsDataSelectDialog none({});
    none.accept();
    EXPECT_TRUE(none.chosen.empty());
}

TEST_F(StatisticsPages, TheClassGridEditsItsCellsInPlace) {
    ZvClassIntervalGrid grid(container.get());
    zv_setup_class_table(grid, kZvClassColumnWidths, kZvClassAlignments, kZvClassHeadingAlignments);
    // Column 1 has kind 0 and is not for typing; the columns of kind 1 open the edit box. The Tab
    // check at the end starts from column 1 and lands in the editable column 2.
    grid.SetColumnKinds({1, 0, 1, 1});
    grid.SetGrow(true);
    int edits = 0;
    grid.edited = [&] { ++edits; };
    grid.resize(280, 200);
    grid.show();
    // Row 0 is the heading, so three rows leave rows 1 and 2 for classes, and row 2 is the last
    // one, where a commit makes the table grow.
    grid.SetRows(3);
    grid.SetTextMatrix(1, 0, "7");
    grid.SetRow(1);
    grid.SetCol(0);
    grid.setFocus();
    // A digit opens the box with it; Escape leaves the cell as it was.
    QTest::keyClick(&grid, Qt::Key_5);
    QApplication::processEvents();
    ASSERT_TRUE(grid.Editing());
    EXPECT_EQ(grid.EditBox()->text(), "5");
    EXPECT_FALSE(grid.EditBox()->testAttribute(Qt::WA_InputMethodEnabled));
    QTest::keyClick(grid.EditBox(), Qt::Key_Escape);
    EXPECT_FALSE(grid.Editing());
    EXPECT_EQ(grid.GetTextMatrix(1, 0), "7");
    // At most ten characters.
    QTest::keyClick(&grid, Qt::Key_F2);
    QTest::keyClicks(grid.EditBox(), "123456789012");
    EXPECT_EQ(grid.EditBox()->text().size(), 10);
    QTest::keyClick(grid.EditBox(), Qt::Key_Escape);
    // A committed text in the last row grows the table; an empty one not.
    grid.SetRow(2);
    grid.SetCol(2);
    QTest::keyClick(&grid, Qt::Key_Return);
    ASSERT_TRUE(grid.Editing());
    grid.EditBox()->setText("20");
    QTest::keyClick(grid.EditBox(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(grid.GetRows(), 4);
    EXPECT_EQ(grid.GetTextMatrix(2, 2), "20");
    // Two edits were left with Escape before this one, so a count of 1 shows that the callback
    // reports a commit and not a cancelled edit.
    EXPECT_EQ(edits, 1);
    grid.SetRow(3);
    grid.StartEdit();
    grid.EditBox()->clear();
    grid.EndEdit(true);
    EXPECT_EQ(grid.GetRows(), 4);
    // Tab on the last cell stays and opens nothing.
    grid.SetRow(3);
    grid.SetCol(3);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Tab);
    EXPECT_FALSE(grid.Editing());
    EXPECT_EQ(grid.GetRow(), 3);
    EXPECT_EQ(grid.GetCol(), 3);
    // Tab elsewhere goes on and edits the next cell when it is editable.
    grid.SetRow(1);
    grid.SetCol(1);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Tab);
    EXPECT_TRUE(grid.Editing());
    EXPECT_EQ(grid.GetCol(), 2);
}

TEST_F(StatisticsPages, TheClassDialogBuildsAndAsksAsTheCountNeeds) {
    ZpStatisticsData s("a", 0);
    s.SetValues({"5", "15", "47"});
    // From start 0 with width 10 up to the maximum 47 the classes begin at 0, 10, 20, 30 and 40,
    // five in all. The first counts the value 5 and so has frequency 1. The grid shows seven rows:
    // the heading, the five classes and an empty row for typing.
    ZvDrawStatisticsClassInfoDialog d(false, "0", "10", ZpObservedValue(47.0), {}, &s);
    d.BuildClasses();
    EXPECT_TRUE(messages.texts().empty());
    std::vector<ZmClassInterval> c = d.GetClasses();
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[4].lower.GetText(), "40");
    EXPECT_EQ(c[0].frequency.GetText(), "1");
    EXPECT_EQ(d.Grid()->GetRows(), 7);
    // Width 1 up to 30: the discard question, then the count; No keeps it.
    ZvDrawStatisticsClassInfoDialog e(false, "0", "1", ZpObservedValue(30.0), c, nullptr);
    e.WidthEdit()->setText("1");
    // The answers are used up in order: Yes to discarding the classes, then No to the number to be
    // made. The old classes must survive until both are answered, which is why five are still
    // there after the No.
    messages.answers = {ZV_ID_YES, ZV_ID_NO};
    e.BuildClasses();
    char ask[80];
    // The maximum 30 needs a class of its own starting at 30, because an upper bound does not
    // belong to its class. The lower bounds run from 0 to 30, which makes 31 classes and not 30.
    std::snprintf(ask, sizeof ask, kZvMsgAddClasses, 31);
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{kZvMsgDiscardClasses, ask}));
    EXPECT_EQ(e.GetClasses().size(), 5u);
    // Without a series the frequency column stays empty.
    EXPECT_TRUE(e.Grid()->GetTextMatrix(1, 3).isEmpty());
    // Typed frequencies: the build controls are off, the column editable.
    ZvDrawStatisticsClassInfoDialog f(true, "0", "1", ZpObservedValue(), c, nullptr);
    EXPECT_FALSE(f.BuildButton()->isEnabled());
    EXPECT_FALSE(f.StartEdit()->isEnabled());
    EXPECT_EQ(f.Grid()->ColumnKinds(), (std::vector<int>{1, 0, 1, 1}));
    // The dialog may be enlarged but not made smaller than the size it opens with.
    EXPECT_EQ(f.minimumSize(), f.size());
}

TEST_F(StatisticsPages, TheHistogramPageRebuildsTypedFrequenciesAndChecksTheInterval) {
    auto page = Make<ZvDrawHistgramDialog>();
    auto* h = Chart_<ZmHistogram>(nullptr);
    // The histogram's own data keeps ownership of the series; s is a plain pointer used to read
    // the values back after Apply.
    ZpStatisticsData* s = h->Data()->AddSeries(std::make_unique<ZpStatisticsData>("f", 0));
    h->SetDataSeries({s});
    std::vector<ZmClassInterval> classes(2);
    classes[0].lower = ZpObservedValue("10");
    classes[0].upper = ZpObservedValue("20");
    classes[0].frequency = ZpObservedValue("2");
    classes[1].lower = ZpObservedValue("20");
    classes[1].upper = ZpObservedValue("30");
    classes[1].frequency = ZpObservedValue("3");
    h->SetClassList(classes);
    ASSERT_EQ(page->OnSelectionChanged(Select(h)), 1);
    EXPECT_EQ(page->Grid()->ColumnKinds(), (std::vector<int>{1, 0, 1, 1}));
    EXPECT_EQ(page->Grid()->GetTextMatrix(2, 3), "3");
    page->Edit(2968)->setText("1");
    ASSERT_TRUE(page->Apply());
    // Typed frequencies carry no single values, so Apply writes the lower bound of a class as many
    // times as its frequency: 10 twice and 20 three times. The previous content of the series is
    // replaced.
    EXPECT_EQ(Texts(*s), (std::vector<std::string>{"10", "10", "20", "20", "20"}));
    for (const char* bad : {"0", "-1"}) {
        page->Edit(2968)->setText(bad);
        // The recorded messages pile up across calls, so they are cleared for each bad value;
        // otherwise the second round would find two. Zero and a negative interval are both
        // refused, and the focus goes to the field to be corrected.
        messages.messages.clear();
        EXPECT_FALSE(page->Apply());
        EXPECT_EQ(messages.texts(), (std::vector<std::string>{kZvMsgTickInterval}));
        EXPECT_EQ(QApplication::focusWidget(), page->Edit(2968));
    }
}

TEST_F(StatisticsPages, TheAxisPageTakesOverAndGivesBackTheHistogram) {
    auto histogram_page = Make<ZvDrawHistgramDialog>();
    auto axis_page = Make<ZvDrawStatisticsAxisDialog>();
    ZmStatisticsData* data = Data({{"12", "15", "27"}});
    auto* h = Chart_<ZmHistogram>(data);
    ASSERT_EQ(histogram_page->OnSelectionChanged(Select(h)), 1);
    EXPECT_EQ(axis_page->OnSelectionChanged(Select(h)), 0);
    histogram_page->Edit(2968)->setText("2");
    // The button applies the page before it switches, which is why the interval 2 typed just above
    // is found in the chart at the end. It also records page 0 as the previous one, and the axis
    // page goes back to that.
    histogram_page->Button(2965)->click();
    EXPECT_EQ(h->propertyPage, 1);
    EXPECT_EQ(h->previousPropertyPage, 0);
    EXPECT_EQ(histogram_page->OnSelectionChanged(Select(h)), 0);
    ASSERT_EQ(axis_page->OnSelectionChanged(Select(h)), 1);
    // The blank entry stores -1 decimals, "2" stores 2.
    axis_page->Combo(1004)->setCurrentIndex(0);
    // The entry index is one more than the number of decimals, as the blank entry stands first:
    // index 0 stores -1 and index 3 stores 2.
    axis_page->Combo(1006)->setCurrentIndex(3);
    axis_page->Check(2971)->setChecked(true);
    axis_page->Button(2979)->click();
    EXPECT_EQ(h->xDecimals, -1);
    EXPECT_EQ(h->yDecimals, 2);
    EXPECT_EQ(h->gridVisible, 1);
    EXPECT_EQ(h->propertyPage, 0);
    EXPECT_EQ(h->scaleInterval.GetText(), "2");
    // The selection is read here without calling Select, because the back button has selected the
    // chart again by itself.
    EXPECT_EQ(histogram_page->OnSelectionChanged(tools().GetSelection()->GetContainer()), 1);
}

TEST_F(StatisticsPages, ThePolygonPageAddsThePolygonsInTheOrderChosen) {
    auto page = Make<ZvDrawFrequencyLineDialog>();
    ZmStatisticsData* data = Data({{"1"}, {"2"}, {"3"}, {"4"}});
    auto* h = Chart_<ZmHistogram>(data);
    // The page answers for a histogram whose selector is 2, so the selector has to be set before
    // the selection is announced.
    h->propertyPage = 2;
    ASSERT_EQ(page->OnSelectionChanged(Select(h)), 1);
    zv_statistics_runners::select = [&](ZvDrawStatisticsDataSelectDialog& d) {
        // The order 3, 0, 2 is one the real dialog would not return, as it answers in list order.
        // It shows that the page adds the polygons as handed over, without sorting them, and
        // leaves the last one added current.
        d.chosen = {data->series[3], data->series[0], data->series[2]};
        return int(QDialog::Accepted);
    };
    Click(page->Button(2980));
    ASSERT_EQ(h->PolygonSeries().size(), 3u);
    EXPECT_EQ(h->PolygonSeries(), (std::vector<ZpStatisticsData*>{data->series[3], data->series[0], data->series[2]}));
    EXPECT_EQ(page->List()->count(), 3);
    EXPECT_EQ(page->List()->currentRow(), 2);
}

TEST_F(StatisticsPages, TheBoxPlotPageGreysTheValueButtonsWithoutASeries) {
    auto page = Make<ZvDrawBoxAndWhiskerPlotDialog>();
    ZmStatisticsData* data = Data({{"1", "2", "3"}});
    auto* p = Chart_<ZmBoxAndWhiskerPlot>(data);
    ASSERT_EQ(page->OnSelectionChanged(Select(p)), 1);
    for (int id : {2966, 2967, 2968, 2969, 2970, 2971, 2565})
        EXPECT_FALSE(page->Button(id)->isEnabled()) << id;
    EXPECT_TRUE(page->Button(2980)->isEnabled());
    p->AddDataSeries(data->series[0]);
    // The series was added to the plot directly, past the page, so the selection is announced
    // again to make the page refresh its buttons.
    ASSERT_EQ(page->OnSelectionChanged(Select(p)), 1);
    EXPECT_TRUE(page->Button(2968)->isEnabled());
    p->propertyPage = 1;
    EXPECT_EQ(page->OnSelectionChanged(Select(p)), 0);
}

TEST_F(StatisticsPages, TheScatterPageChecksItsTickCountsAndStoresThePair) {
    auto page = Make<ZvDrawScatterDiagramDialog>();
    ZmStatisticsData* data = Data({{"1", "2"}, {"3", "4"}});
    auto* d = Chart_<ZmScatterDiagram>(data);
    ASSERT_EQ(page->OnSelectionChanged(Select(d)), 1);
    // The allowed range is 1 to 50, and these are the nearest values outside it. The count is set
    // to 5 before each try, so that a refused Apply can be seen to leave the chart untouched.
    for (const char* bad : {"0", "51"}) {
        page->Edit(2559)->setText(bad);
        messages.messages.clear();
        d->xTickCount = 5;
        EXPECT_FALSE(page->Apply());
        EXPECT_EQ(messages.texts(), (std::vector<std::string>{zv_range_message(1, 50)}));
        EXPECT_EQ(d->xTickCount, 5);
    }
    page->Edit(2559)->setText("7");
    EXPECT_TRUE(page->Apply());
    EXPECT_EQ(d->xTickCount, 7);
    // Only an x series: the pair (series, none).
    page->YChooser()->setCurrentIndex(-1);
    page->XChooser()->setCurrentIndex(1);
    emit page->XChooser()->activated(1);
    // The pair keeps two places even when one is not chosen, with null for the missing y series.
    // The x chooser has no blank entry in front, so index 1 is series 1.
    EXPECT_EQ(d->GetDataSeries(), (std::vector<ZpStatisticsData*>{data->series[1], nullptr}));
}

TEST_F(StatisticsPages, SelectingAGroupMarksTheDataOfEachChartInIt) {
    auto page = Make<ZvDrawStatisticsDataDialog>();
    ZmStatisticsData* data = Data({{"1", "2"}});
    auto* h = static_cast<ZmHistogram*>(zm_factory().CreateFigure(ZmHistogram::kTypeId));
    h->InitializeAt(3000, 3000, data);
    auto* p = static_cast<ZmBoxAndWhiskerPlot*>(zm_factory().CreateFigure(ZmBoxAndWhiskerPlot::kTypeId));
    p->InitializeAt(9000, 3000, data);
    auto* inner = new ZmGroup;
    // The box plot sits one group deeper than the histogram, and both use the same data figure.
    // The mark has to be set for charts inside a selected group, and it must be gone again once
    // that group leaves the selection, although two charts pointed at the data.
    inner->Add(p);
    auto* group = new ZmGroup;
    group->Add(h);
    group->Add(inner);
    db().AddObject(group, 0);
    EXPECT_EQ(data->IconId(), ZmStatisticsData::kIconPlain);
    Select(group);
    EXPECT_EQ(data->IconId(), ZmStatisticsData::kIconSelected);
    tools().GetSelection()->Remove(group);
    EXPECT_EQ(data->IconId(), ZmStatisticsData::kIconPlain);
}

TEST_F(StatisticsPages, TheSharedTableBuildsItsClassesFromTheDataMaximum) {
    auto page = Make<ZvDrawFrequencyTableDialog>();
    ZmStatisticsData* data = Data({{"5", "15", "25", "35"}});
    auto* t = Chart_<ZmFrequencyTable>(data);
    t->AddDataSeries(data->series[0]);
    // A line width of 75 matches the first entry of the width list, and entry 2, chosen further
    // down, stores 100.
    t->SetLineWidth(75);
    ASSERT_EQ(page->OnSelectionChanged(Select(t)), 1);
    auto* width = static_cast<QComboBox*>(page->Control(1003));
    EXPECT_EQ(width->currentIndex(), 0);
    page->Edit(2945)->setText("0");
    page->Edit(2946)->setText("-2");
    page->Button(2947)->click();
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{kZvMsgClassWidth}));
    page->Edit(2946)->setText("10");
    page->Button(2947)->click();
    // The maximum 35 with start 0 and width 10 gives the classes from 0, 10, 20 and 30. With the
    // heading and the empty last row that makes six rows, and row 4 is the class from 30, holding
    // the single value 35.
    ASSERT_EQ(page->Grid()->GetRows(), 6);
    EXPECT_EQ(page->Grid()->GetTextMatrix(4, 0), "30");
    EXPECT_EQ(page->Grid()->GetTextMatrix(4, 3), "1");
    // 追加 in the empty last row inserts nothing.
    page->Grid()->SetRow(5);
    page->Button(2949)->click();
    EXPECT_EQ(page->Grid()->GetRows(), 6);
    width->setCurrentIndex(2);
    ASSERT_TRUE(page->Apply());
    // The empty last row is for typing and is not stored as a class: six rows on the grid become
    // four classes in the table.
    EXPECT_EQ(t->Classes().size(), 4u);
    EXPECT_EQ(t->LineWidth(), 100);
}

TEST_F(StatisticsPages, TheOwnDataTableRebuildsItsSeriesFromTypedFrequencies) {
    auto page = Make<ZvDrawFrequencyTableDialog>();
    auto* t = Chart_<ZmFrequencyTable>(nullptr);
    ASSERT_TRUE(t->OwnsStatisticsData());
    std::vector<ZmClassInterval> classes(2);
    classes[0].lower = ZpObservedValue("10");
    classes[0].upper = ZpObservedValue("20");
    classes[1].lower = ZpObservedValue("20");
    classes[1].upper = ZpObservedValue("30");
    t->SetClasses(classes);
    // A table with its own data has no shared series to choose from, so 追加 asks for a name and
    // makes a new series. The runner supplies the name in place of the dialog.
    zv_statistics_runners::name = [](ZvDrawStatisticsDataNameInputDialog& d) {
        d.name = "f";
        return int(QDialog::Accepted);
    };
    ASSERT_EQ(page->OnSelectionChanged(Select(t)), 1);
    Click(page->Button(2942));
    ASSERT_EQ(t->Series().size(), 1u);
    ZpStatisticsData* s = t->Series()[0];
    EXPECT_EQ(page->Grid()->ColumnKinds(), (std::vector<int>{1, 0, 1, 1}));
    page->Grid()->SetTextMatrix(1, 3, "2");
    page->Grid()->SetTextMatrix(2, 3, "3");
    // SetTextMatrix changes the text without going through the edit box, so the test reports the
    // edit itself. The page can then take over the typed frequencies for the chosen series before
    // Apply rebuilds its values.
    page->OnCellEdited();
    ASSERT_TRUE(page->Apply());
    EXPECT_EQ(Texts(*s), (std::vector<std::string>{"10", "10", "20", "20", "20"}));
    // Deleting the series takes it from the table's own data too.
    page->List()->setCurrentRow(0);
    page->Button(2943)->click();
    EXPECT_TRUE(t->Series().empty());
    EXPECT_TRUE(t->Data()->series.empty());
    // TearDown puts back the choice and data entry runners but not this one, so the test restores
    // it itself.
    zv_statistics_runners::name = [](ZvDrawStatisticsDataNameInputDialog& d) { return d.exec(); };
}

}  // namespace
