// The palettes' pages inside a formula edit: every button's icon, tool tip
// and what it inserts, the size boxes as the teacher types into them, the
// Latin letters' captions and the mark-sheet glyphs.
#include "editors/formula/ui/palette_pages.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

#include "editors/figureui/ui/editor_icons.h"
#include "editors/formula/input/edit_window_test_support.h"
#include "editors/tools/core/editor_strings.h"

namespace {

// The icon of an id has ink: some pixel that is not transparent.
bool has_ink(int id) {
    const QIcon icon = zv_load_icon(id);
    if (icon.isNull()) return false;
    const QImage image = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    // One pixel with an alpha above 64 out of 255 is enough, so an icon drawn only in fainter
    // pixels still counts as blank.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 64) return true;
    return false;
}

std::string tip_of(int id) {
    std::string tip;
    zv_tool_tip_text(id, ZvUncloseableDialog::strings, tip);
    return tip;
}

// Closed ranges of the commands that are expected to insert one plain character. Button 2308 gives
// 2308 - 1500 = 808, which lies in 800 to 818; button 2704 gives 1204, which lies in none, so for
// it the test only asks that the formula is not empty.
bool is_character(int command) {
    auto in = [&](int lo, int hi) { return command >= lo && command <= hi; };
    return in(100, 106) || in(200, 223) || in(300, 323) || in(400, 425) || in(500, 525) || in(800, 818) ||
           in(900, 914) || in(1100, 1130) || command == 1133 || in(2000, 2063) || command == 1801 ||
           command == 1802;
}

// The Latin row needs its own class for the captions it sets itself; the base class serves the
// other rows, since it finds its row by name and program.
std::unique_ptr<ZvNumPalettePage> make_page(const zv_palette_page& p) {
    if (std::string_view(p.name) == "ZvNumAlpabet") return std::make_unique<ZvNumAlpabet>(p.program);
    return std::make_unique<ZvNumPalettePage>(p.name, p.program);
}

class Palette : public EditWindow {
  protected:
    // A page beside the view, made and shown.
    ZvNumPalettePage& show(std::unique_ptr<ZvNumPalettePage> p) {
        // Destroys the page shown before, so a reference returned by an earlier call must not be
        // used after this.
        page = std::move(p);
        page->MakeChildOf(view.get());  // a page on the bar beside the formula
        page->OnInitDialog();
        page->show();
        QApplication::processEvents();
        return *page;
    }
    // A setting sent in one step would otherwise carry over to the next insert: with 1999 left at
    // 1, button 1900 inserts #500 instead of #400.
    void fresh() {
        doc->OnNewDocument();
        doc->OnInitialUpdate();
        ZvViewManager::GetInstance()->FireSettingChanged(1999, 0);
        ZvViewManager::GetInstance()->FireSettingChanged(1799, 0);
        view->SetFocus();
    }
    void TearDown() override {
        page.reset();  // before the view it sits on
        EditWindow::TearDown();
    }
    std::unique_ptr<ZvNumPalettePage> page;
};

}  // namespace

// Goes through the whole page table. Buttons of both programs are checked for icon and tip, but
// only those of program 0 are clicked, each on a renewed document so that the first child is what
// this click inserted.
TEST_F(Palette, EveryButtonOfEveryPageHasItsIconTipAndInsert) {
    int buttons = 0;
    for (int i = 0; i < zv_palette_page_count; ++i) {
        const zv_palette_page& p = zv_palette_pages[i];
        ZvNumPalettePage& pg = show(make_page(p));
        for (ZvPropertyButton* b : pg.Buttons()) {
            const int id = b->ControlId();
            SCOPED_TRACE(std::string(p.name) + " " + std::to_string(id));
            ++buttons;
            if (!b->text().isEmpty()) {
                EXPECT_EQ(b->IconId(), 0);
            } else {
                EXPECT_TRUE(has_ink(id)) << "a blank or missing icon";
            }
            // Unit buttons have no tip: 3333 must give an empty one, while 3377 to 3380 lie in the
            // same range but must have one.
            const bool unit = id >= 3331 && id <= 3381 && id != 3377 && id != 3378 && id != 3379 && id != 3380;
            const bool create = b->text() == "作成" && p.name == std::string_view("ZvNumLongOperation");
            if (unit || create)
                EXPECT_EQ(tip_of(id), "");
            else
                EXPECT_NE(tip_of(id), "");
            if (p.program != 0) continue;
            fresh();
            QTest::mouseClick(b, Qt::LeftButton);
            const int command = id - 1500;
            if (is_character(command)) {
                // The character of the key: its glyph under its table id
                // (three arrows share one id and are told by their glyphs).
                const formula_char* r = FindFormulaChar(command);
                // The cast gives null when something other than a character came first; the
                // assertion then ends the whole test, so later buttons and the final count are not
                // reached.
                auto* ch = dynamic_cast<CNfCharacter*>(doc->Formula()->TopBox()->FirstChild());
                ASSERT_TRUE(r && ch);
                EXPECT_EQ(ch->LeadByte(), r->glyph);
                EXPECT_EQ(ch->TableId(), r->id);
            }
            else if (id != 2506 && id != 2218 && id != 2219)  // on nothing: no decimal, no table cell
                EXPECT_NE(formula(), "");
            // A click must leave the keyboard in the formula; pages with size boxes hand it back
            // through ActivateView before the button's code is sent.
            EXPECT_TRUE(view->hasFocus());
        }
    }
    // Pins the table's size, so adding or removing a button means changing this number too.
    EXPECT_EQ(buttons, 663);  // 504 of the control's pages, 159 of the figure editor's
}

TEST_F(Palette, TipsAndInsertsAsTheTableGivesThem) {
    struct row {
        int id;
        const char* tip;
        const char* inserts;
    };
    // For ordinary characters the number after # is the id less 1500, as 2307 gives #807. Unit
    // buttons do not follow this: 3333 and 3336 both insert #512.
    const row rows[] = {
        {2307, "要素でないを挿入", "#807"}, {2308, "要素でないを挿入", "#808"}, {2309, "要素でないを挿入", "#809"},
        {2310, "要素でないを挿入", "#810"}, {2302, "包含関係を挿入", "#802"},   {2303, "包含関係を挿入", "#803"},
        {2704, "分数を挿入", "Fraction[()()]"}, {2800, "sin□を挿入", "Sin[(sin)()]"},
        {3000, "順列を挿入", "Probability[()(P)()]"}, {2400, "足し算を挿入", "#900"},
        {3333, "", "#512"},                 {3336, "", "#512"},
    };
    ZvNumPalettePage& units = show(std::make_unique<ZvNumSymbolUnitSience>());
    EXPECT_EQ(units.Button(3333)->text(), "m");
    EXPECT_EQ(units.Button(3336)->text(), "m");
    for (const row& r : rows) {
        SCOPED_TRACE(r.id);
        EXPECT_EQ(tip_of(r.id), r.tip);
        fresh();
        ZvViewManager::GetInstance()->FireInputCode(r.id);
        EXPECT_EQ(formula(), r.inserts);
    }
}

TEST_F(Palette, SizeBoxesCorrectWhatIsTypedAndAConstructTakesThem) {
    ZvNumPalettePage& pg = show(std::make_unique<ZvNumProcession>());
    QLineEdit* rows = pg.SizeBox(2210);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->text(), "4");
    EXPECT_EQ(pg.SizeBox(2213)->text(), "8");
    // setText runs CheckSizeBox through the text-changed signal before it returns, so the next
    // line already sees 12 cut to 10.
    rows->setText("12");
    EXPECT_EQ(rows->text(), "10");  // shown before anything is built
    rows->setText("3");
    pg.SizeBox(2209)->setText("5");
    fresh();
    // The click sends the boxes' texts again before its own code, so the construct gets 3 and 5
    // although the document was renewed after they were set.
    QTest::mouseClick(pg.Button(2208), Qt::LeftButton);
    auto* w = dynamic_cast<CENumericalFormula*>(doc->Formula()->TopBox()->FirstChild());
    ASSERT_NE(w, nullptr);
    auto* m = dynamic_cast<CNfMatrix*>(w->GetConstruct());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Rows(), 3);
    EXPECT_EQ(m->Columns(), 5);
    EXPECT_TRUE(view->hasFocus());
}

TEST_F(Palette, LatinCapitalsTurnItalicWhenShownAndInsertSmallLettersWhenSwitched) {
    auto* latin = new ZvNumAlpabet;
    // Done by hand instead of with the fixture's show(), which would run showEvent before the
    // first captions are checked.
    page.reset(latin);
    latin->MakeChildOf(view.get());
    latin->OnInitDialog();
    EXPECT_FALSE(latin->Button(1900)->font().italic());  // never shown: roman
    EXPECT_EQ(latin->Button(1900)->font().family(), "Kelda Roman");
    EXPECT_EQ(latin->Button(2000)->font().family(), "Kelda Roman Italic");
    ASSERT_NE(tool(), nullptr);
    // Must come before show(), because the page reads this setting only in its showEvent.
    tool()->SetCapitalItalic(1);
    latin->show();
    QApplication::processEvents();
    EXPECT_EQ(latin->CapitalItalic(), 1);
    EXPECT_EQ(latin->Button(1900)->font().family(), "Kelda Roman Italic");
    EXPECT_FALSE(latin->CheckBox(1999)->isVisible());
    fresh();
    QTest::mouseClick(latin->Button(1900), Qt::LeftButton);
    EXPECT_EQ(formula(), "#400");
    fresh();
    // Set after fresh(), which puts 1999 back to 0, and sent directly because the page's check box
    // is hidden.
    ZvViewManager::GetInstance()->FireSettingChanged(1999, 1);
    QTest::mouseClick(latin->Button(1900), Qt::LeftButton);
    EXPECT_EQ(formula(), "#500");
}

TEST_F(Palette, TheMarkSheetPlusShowsAndInsertsTheIconFontsGlyph) {
    ZvNumPalettePage& pg = show(std::make_unique<ZvNumMarkSheet>());
    ZvPropertyButton* plus = pg.Button(3511);
    ASSERT_NE(plus, nullptr);
    EXPECT_EQ(plus->text(), "+");
    EXPECT_EQ(plus->font().family(), "Ombrel icon");
    fresh();
    QTest::mouseClick(plus, Qt::LeftButton);
    EXPECT_EQ(formula(), "#2011");
    const formula_char* r = FindFormulaChar(2011);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->glyph, '+');
}

// Measures again what zv_fit_caption_font fitted, on the controls' real sizes. That function stops
// at 6 pixels even if the text is still too wide, and such a caption would fail here.
TEST_F(Palette, EveryCaptionAndNoteShowsWholeInItsPlace) {
    int captions = 0;
    for (int i = 0; i < zv_palette_page_count; ++i) {
        const zv_palette_page& p = zv_palette_pages[i];
        ZvNumPalettePage& pg = show(make_page(p));
        for (ZvPropertyButton* b : pg.Buttons()) {
            if (b->text().isEmpty()) continue;
            SCOPED_TRACE(std::string(p.name) + " " + b->text().toStdString());
            ++captions;
            // Inside the two-pixel border.
            EXPECT_LE(QFontMetrics(b->font()).horizontalAdvance(b->text()), b->width() - 4);
        }
        for (QLabel* l : pg.findChildren<QLabel*>()) {
            SCOPED_TRACE(std::string(p.name) + " " + l->text().toStdString());
            ++captions;
            const QRect need = QFontMetrics(l->font()).boundingRect(QRect(0, 0, l->width(), 100000),
                                                                     Qt::TextWordWrap | Qt::AlignLeft, l->text());
            EXPECT_LE(need.width(), l->width());
            EXPECT_LE(need.height(), l->height());
        }
    }
    // Keeps the test from passing merely because the loops found no captions.
    EXPECT_GT(captions, 100);
}
