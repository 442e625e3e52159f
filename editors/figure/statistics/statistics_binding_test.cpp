// The data figure and the binding of the charts: the icon and where it
// shows, the maxima, the chart frame, series changes reaching every chart,
// deletion taking the charts along, copy and paste by GUID, the stored
// forms read back to the same bytes, and stored data a drawing must refuse.
#include "editors/figure/statistics/frequency_table.h"
#include "editors/figure/statistics/statistics_test_support.h"
#include "editors/formula/formula_char_table.h"
#include "editors/formula/formula_character.h"
#include "platform/emf/emf_recorder.h"

namespace {

class StatisticsBinding : public StatisticsTest {
  protected:
    // A frequency table at (x, y) in the drawing showing the series.
    static ZmFrequencyTable* add_table(ZmStatisticsData* d, std::vector<ZpStatisticsData*> shown, int32_t x = 3000,
                                       int32_t y = 3000) {
        auto* t = static_cast<ZmFrequencyTable*>(zm_factory().CreateFigure(ZmFrequencyTable::kTypeId));
        t->InitializeAt(x, y, d);
        t->SetDataSeries(shown);
        if (d) db().AddObject(t, 0);
        return t;
    }
    static std::vector<std::string> names(const std::vector<ZpStatisticsData*>& list) {
        std::vector<std::string> out;
        for (auto* s : list)
            out.push_back(s->GetName());
        return out;
    }
    static ZmStatisticsData* two_series() {
        std::vector<std::unique_ptr<ZpStatisticsData>> list;
        list.push_back(series("A", {"1", "7"}));
        list.push_back(series("B", {"3"}));
        return add_data(std::move(list));
    }
};

}  // namespace

TEST_F(StatisticsBinding, DataFigureIconAndWhereItShows) {
    auto* d = add_data({});
    d->InitializeAt(1000, 2000);
    EXPECT_EQ(d->IconRect().right - d->IconRect().left, 847);
    EXPECT_EQ(d->IconRect().bottom - d->IconRect().top, 847);
    EXPECT_EQ(d->Matrix().m[2][0], 1423);
    EXPECT_EQ(d->Matrix().m[2][1], 2423);
    // The bounds are the icon's, grown by the outline's width.
    EXPECT_EQ(d->BoundingRect().left, 1000 - d->LineWidth());
    EXPECT_EQ(d->BoundingRect().bottom, 2847 + d->LineWidth());
    // The two pictures: 599 leaves a transparent margin, 598 is opaque.
    gdi_bitmap plain = zm_statistics_icon(599), chosen = zm_statistics_icon(598);
    ASSERT_EQ(plain.width, 32);
    EXPECT_EQ(plain.at(0, 0) >> 24, 0u);
    EXPECT_EQ(plain.at(31, 16) >> 24, 0u);
    EXPECT_EQ(chosen.at(0, 0) >> 24, 0xFFu);
    EXPECT_EQ(zm_statistics_icon(7).width, 0);
    auto* t = add_table(d, {});
    EXPECT_EQ(d->IconId(), 599);
    d->AddSelectedGraph(t);
    EXPECT_EQ(d->IconId(), 598);
    d->RemoveSelectedGraph(t);
    EXPECT_EQ(d->IconId(), 599);
    // Drawn on the screen only.
    int ink = figure_ink(view->paint([&](gdi_dc& dc) { d->RenderPlain(kZmRenderScreen, &dc); }));
    EXPECT_GT(ink, 400);
    for (int mode : {kZmRenderPicture, kZmRenderPreview})
        EXPECT_EQ(figure_ink(view->paint([&](gdi_dc& dc) { d->RenderPlain(mode, &dc); })), 0) << mode;
    emf_recorder picture;
    d->RenderPlain(kZmRenderScreen, &picture);
    std::vector<uint8_t> with_icon = picture.finish();
    emf_recorder empty;
    EXPECT_EQ(with_icon.size(), empty.finish().size());
}

TEST_F(StatisticsBinding, MaximaOverTheSeries) {
    ZmStatisticsData* d = two_series();
    d->AddSeries(series("C", {}));
    EXPECT_EQ(d->GetMaximum().GetText(), "7");
    auto* t = add_table(d, {d->series[1], d->series[2]});
    EXPECT_EQ(t->GetMaximum().GetText(), "3");
    auto* none = add_data({});
    none->AddSeries(series("E", {}));
    EXPECT_FALSE(none->GetMaximum().HasValue());
}

TEST_F(StatisticsBinding, ChartFrameAndPrivateData) {
    auto* t = static_cast<ZmFrequencyTable*>(zm_factory().CreateFigure(ZmFrequencyTable::kTypeId));
    t->Initialise({1000, 2000, 6000, 7000}, nullptr);
    EXPECT_EQ(t->Matrix().m[2][0], 3500);
    EXPECT_EQ(t->Matrix().m[2][1], 4500);
    EXPECT_EQ(t->Frame().left, -2500);
    EXPECT_EQ(t->Frame().bottom, 2500);
    ASSERT_TRUE(t->OwnsStatisticsData());
    EXPECT_FALSE(db().Contains(t->Data()));
    EXPECT_EQ(t->Data()->Graphs(), std::vector<ZmStatisticsGraph*>{t});
    // Rotating and flipping leave the chart as it is; scaling resizes it.
    ZpMatrix before = t->Matrix();
    t->Rotate(0, 0, 90);
    t->Flip({0, 0}, {100, 100});
    EXPECT_EQ(t->Matrix(), before);
    t->Scale(3500, 4500, 2, 2);
    EXPECT_NE(t->Matrix(), before);
    EXPECT_EQ(ZmFrequencyTable::Defaults().matrix, t->Matrix());
    delete t;  // its private data figure goes with it (the sanitizers watch)
    ZmFrequencyTable::ResetTableDefaults();
}

TEST_F(StatisticsBinding, DeletedSeriesLeaveEveryChart) {
    std::vector<std::unique_ptr<ZpStatisticsData>> list;
    for (const char* n : {"A", "B", "C"})
        list.push_back(series(n, {"1", "2"}));
    ZmStatisticsData* d = add_data(std::move(list));
    auto* t1 = add_table(d, {d->series[0], d->series[1], d->series[2]});
    auto* t2 = add_table(d, {d->series[2], d->series[1]});
    d->DeleteSeriesAt(1);
    d->DeleteSeriesAt(7);
    d->RefreshGraphs();
    EXPECT_EQ(names(t1->Series()), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(names(t2->Series()), (std::vector<std::string>{"C"}));
    EXPECT_EQ(t1->SeriesClasses().size(), 2u);
}

TEST_F(StatisticsBinding, DeletingTheDataTakesItsCharts) {
    ZmStatisticsData* d = two_series();
    auto* loose = add_table(d, {d->series[0]});
    auto* grouped = add_table(d, {d->series[1]});
    auto* other = test_polygon::Box(0, 0, 100, 100);
    db().AddObject(other, 0);
    auto* g = factory().CreateGroup(0);
    g->Add(grouped);
    g->Add(other);
    db().GroupObjects(g);
    std::vector<ZmObject*> doomed{d};
    d->CollectReferenced(doomed);
    EXPECT_EQ(doomed, (std::vector<ZmObject*>{d, loose, g}));
    // Deleting the data figure first leaves its charts unbound, not dangling.
    db().RemoveObject(d, 0);
    zm_factory().OnIdle();
    EXPECT_EQ(loose->Data(), nullptr);
    EXPECT_TRUE(loose->Series().empty());
}

TEST_F(StatisticsBinding, PasteFindsTheDataByItsIdentity) {
    ZmStatisticsData* d = two_series();
    auto* t = add_table(d, {d->series[1], d->series[0]});
    // The chart alone into the same drawing: bound to the data figure there,
    // the copied data figure gone.
    std::vector<ZmObject*> pasted = copy_paste({t});
    ASSERT_EQ(pasted.size(), 1u);
    auto* p = dynamic_cast<ZmFrequencyTable*>(pasted[0]);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Data(), d);
    EXPECT_EQ(p->Series(), (std::vector<ZpStatisticsData*>{d->series[1], d->series[0]}));
    EXPECT_EQ(d->Graphs().size(), 2u);
    EXPECT_EQ(factory().ReleasedCount(), 1u);
    zm_factory().OnIdle();
    EXPECT_EQ(objects().size(), 3u);
    // Data and chart together: a new data figure of its own.
    pasted = copy_paste({d, t});
    auto* d2 = dynamic_cast<ZmStatisticsData*>(pasted[0]);
    auto* t2 = dynamic_cast<ZmFrequencyTable*>(pasted[1]);
    ASSERT_TRUE(d2 && t2);
    EXPECT_FALSE(d2->Id() == d->Id());
    EXPECT_EQ(t2->Data(), d2);
    EXPECT_EQ(t2->Series(), (std::vector<ZpStatisticsData*>{d2->series[1], d2->series[0]}));
    EXPECT_EQ(objects().size(), 5u);
    // The chart alone into another drawing brings its data figure.
    EXPECT_EQ(clipboard_.Copy({t}), 1);
    db().DeleteAll();
    zm_factory().OnIdle();
    std::vector<ZmObject*> list;
    ASSERT_EQ(clipboard_.Paste(list), 1);
    db().InsertPasted(list);
    auto* t3 = dynamic_cast<ZmFrequencyTable*>(list[0]);
    ASSERT_TRUE(t3 && t3->Data());
    EXPECT_EQ(objects(), (std::vector<ZmObject*>{t3, t3->Data()}));
    EXPECT_EQ(names(t3->Series()), (std::vector<std::string>{"B", "A"}));
    EXPECT_FALSE(t3->CarriesData());
}

TEST_F(StatisticsBinding, DataInsideAGroupIsNotFound) {
    ZmStatisticsData* d = two_series();
    auto* t = add_table(d, {d->series[0]});
    auto* g = factory().CreateGroup(0);
    g->Add(d);
    db().GroupObjects(g);
    std::vector<ZmObject*> pasted = copy_paste({t});
    auto* p = dynamic_cast<ZmFrequencyTable*>(pasted[0]);
    ASSERT_TRUE(p && p->Data());
    EXPECT_NE(p->Data(), d);
    EXPECT_TRUE(p->Data()->Id() == d->Id());
    EXPECT_TRUE(db().Contains(p->Data()));
}

TEST_F(StatisticsBinding, ClipboardCopiesDiscardedUnpasted) {
    // A chart read from the clipboard and never pasted frees its carried
    // data figure with itself (the sanitizers watch).
    ZmStatisticsData* d = two_series();
    auto* t = add_table(d, {d->series[0]});
    ASSERT_EQ(clipboard_.Copy({t}), 1);
    std::vector<ZmObject*> list;
    ASSERT_EQ(clipboard_.Paste(list), 1);
    auto* p = dynamic_cast<ZmFrequencyTable*>(list[0]);
    ASSERT_TRUE(p && p->CarriesData());
    EXPECT_EQ(p->Series()[0]->GetName(), "A");
    EXPECT_NE(p->Series()[0], d->series[0]);
    delete p;
    // A clone of a chart carries its data the same way.
    auto* c = dynamic_cast<ZmFrequencyTable*>(factory().CloneObject(t));
    ASSERT_TRUE(c && c->CarriesData());
    delete c;
}

TEST_F(StatisticsBinding, StoredFormsReadBackToTheSameBytes) {
    ZmStatisticsData* d = two_series();
    auto* shared = add_table(d, {d->series[0], d->series[1]});
    std::vector<ZmClassInterval> classes(2);
    classes[0].lower.SetText("0");
    classes[0].upper.SetText("5");
    classes[1].lower.SetText("5");
    classes[1].upper.SetText("10");
    shared->SetClasses(classes);
    auto* own = add_table(nullptr, {});
    own->Data()->AddSeries(series("P", {"4", "5"}));
    own->SetDataSeries({own->Data()->series[0]});
    own->SetClasses(classes);
    // The chart before its data figure: the data is written inside it.
    std::vector<ZmObject*> figures{shared, d, own};
    std::vector<uint8_t> first = store(figures);
    loaded_group again;
    std::string msg;
    ASSERT_EQ(load(again, first, msg), 0) << msg;
    EXPECT_EQ(store(again.Children()), first);
    auto* t = dynamic_cast<ZmFrequencyTable*>(again.Children()[0]);
    auto* d2 = dynamic_cast<ZmStatisticsData*>(again.Children()[1]);
    auto* o = dynamic_cast<ZmFrequencyTable*>(again.Children()[2]);
    ASSERT_TRUE(t && d2 && o);
    EXPECT_EQ(t->Data(), d2);
    EXPECT_FALSE(t->CarriesData());
    EXPECT_EQ(t->Series(), d2->series);  // the same objects, not copies
    EXPECT_TRUE(d2->Id() == d->Id());
    EXPECT_EQ(d2->IconRect().left, d->IconRect().left);
    EXPECT_EQ(d2->Graphs(), std::vector<ZmStatisticsGraph*>{t});
    EXPECT_TRUE(o->OwnsStatisticsData());
    EXPECT_EQ(o->Series()[0], o->Data()->series[0]);
    EXPECT_EQ(o->SeriesTotals()[0].GetText(), "2");
    EXPECT_EQ(trace(*o, kZmRenderScreen), trace(*own, kZmRenderScreen));
    delete own;
}

TEST_F(StatisticsBinding, StoredDataTheDrawingRefuses) {
    ZmStatisticsData* d = two_series();
    auto* t = add_table(d, {d->series[0]});
    std::vector<uint8_t> good = store({d, t});
    // Cut anywhere: refused, nothing leaks.
    for (size_t cut : {good.size() / 4, good.size() / 2, good.size() - 9})
        expect_refused(std::vector<uint8_t>(good.begin(), good.begin() + long(cut)));
    // A chart showing a series its data figure does not hold.
    auto* other = add_data({});
    other->AddSeries(series("X", {"1"}));
    t->SetDataSeries({other->series[0]});
    expect_refused(store({d, other, t}));
}

TEST_F(StatisticsBinding, StatisticLabelCharacters) {
    auto* label =
        dynamic_cast<ZmStatisticsNumericString*>(factory().CreateFigure(ZmStatisticsNumericString::kFactoryId));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetTypeId(), 26);
    label->SetValue({1000, 1000}, ZpObservedValue("-12.5"));
    // The characters of the table codes 181, 151, 152, 160, 155: the minus
    // sign's glyph in the symbol face, the digits and the point as they are
    // in the roman face, which has them (the screen showed "4□" for 45 when
    // the digits took the symbol face's entries of those numbers).
    std::vector<int> codes;
    std::vector<std::string> faces, bytes;
    CEContainer* box = label->TopBox();
    ASSERT_TRUE(box);
    for (CEPart* p = box->FirstChild(); p; p = p->GetNext())
        if (auto* c = dynamic_cast<CNfCharacter*>(p)) {
            const formula_char* r = FindFormulaCharById(uint16_t(c->TableId()));
            ASSERT_TRUE(r);
            codes.push_back(r->code);
            faces.push_back(c->Attribute()->Face());
            bytes.push_back(c->Code());
        }
    EXPECT_EQ(codes, (std::vector<int>{181, 151, 152, 160, 155}));
    const std::string k2(kFaceKigou2New), roman(kFaceRoman);
    EXPECT_EQ(faces, (std::vector<std::string>{k2, roman, roman, roman, roman}));
    EXPECT_EQ(bytes, (std::vector<std::string>{"P", "1", "2", ".", "5"}));
    const struct {
        char c;
        int id;
    } cases[] = {{'0', 150}, {'9', 159}, {'+', 180}, {'e', 400}};
    for (auto& c : cases)
        EXPECT_EQ(ZmStatisticsNumericString::CharacterIdOf(c.c), c.id) << c.c;
    delete label;
}
