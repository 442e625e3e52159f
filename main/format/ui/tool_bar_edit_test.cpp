#include "main/format/ui/tool_bar_edit.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWidgetAction>

#include "main/app/ui/common/owner_drawn.h"
#include "main/app/ui/common/widgets_test_support.h"
#include "main/compose/fonts.h"
#include "main/format/format_bars.h"
#include "main/document/records/scrambler.h"
#include "platform/files/files_test_support.h"

namespace {

std::vector<installed_font> faces(std::initializer_list<const char*> names) {
    std::vector<installed_font> v;
    for (const char* n : names)
        v.push_back({"", n, 0, 0});
    return v;
}

// An options file of the lists given, in a scratch folder.
struct options_file {
    scratch_folder dir;
    std::filesystem::path path;
    options_file(const char* name, const std::string& lists) : dir(name), path(dir.root / "options.lst") {
        EXPECT_EQ(write_scrambled_text(lists, path), 0);
    }
};

// The picture of a drop-down's item as the menu draws it (a null image for
// an item the menu does not draw itself).
QImage drawn_item(QMenu* menu, int k) {
    auto* a = menu ? qobject_cast<QWidgetAction*>(menu->actions().value(k)) : nullptr;
    QWidget* w = a ? a->defaultWidget() : nullptr;
    if (!w) return {};
    w->resize(w->minimumSize());
    return w->grab().toImage();
}

bool row_has(const QImage& image, int y, int from, int to, QColor colour) {
    for (int x = from; x <= to; ++x)
        if (image.pixelColor(x, y) == colour) return true;
    return false;
}

}  // namespace

TEST(CToolBarEdit, ListsLabelsAndTips) {
    widgets_test_app();
    CToolBarEdit bar;
    ASSERT_EQ(bar.SetUp(faces({"ＭＳ 明朝", "ＭＳ ゴシック"}), faces({"Times", "Kelda Roman", "Arial"})), 1);
    ASSERT_NE(bar.japanese_list(), nullptr);
    EXPECT_EQ(bar.japanese_list()->currentIndex(), 0);
    EXPECT_EQ(bar.japanese_list()->itemText(1), QString("ＭＳ ゴシック")) << "table order";
    EXPECT_EQ(bar.western_list()->currentIndex(), 0);
    QStringList western;
    for (int i = 0; i < bar.western_list()->count(); ++i)
        western << bar.western_list()->itemText(i);
    EXPECT_EQ(western, (QStringList{"Arial", "Kelda Roman", "Times"}));
    EXPECT_EQ(bar.western_default, 1);
    EXPECT_EQ(bar.size_list()->count(), 18);
    EXPECT_EQ(bar.size_list()->currentText(), QString("6"));
    EXPECT_EQ(bar.size_list()->itemText(5), QString("10.5"));
    EXPECT_FALSE(bar.size_list()->isEditable());
    EXPECT_EQ(bar.japanese_label()->text(), QString("和文"));
    EXPECT_EQ(bar.western_label()->text(), QString("欧文"));
    for (auto [id, tip] : std::vector<std::pair<int, const char*>>{{CMD_FORMAT_BOLD, "ボールド"},
                                                                    {CMD_FORMAT_UNDERLINE, "下線"},
                                                                    {CMD_FORMAT_SUPERSCRIPT, "上付き"},
                                                                    {CMD_FORMAT_BORDER_TOGGLE, "枠囲み"},
                                                                    {CMD_FORMAT_JUSTIFY_BAR, "文字の均等割付"}}) {
        ASSERT_NE(bar.button(id), nullptr) << id;
        EXPECT_EQ(bar.button(id)->toolTip(), QString(tip)) << id;
        EXPECT_FALSE(bar.button(id)->icon().isNull()) << id;
    }
    EXPECT_EQ(character_bar_tip(CMD_FORMAT_ITALIC).string_id, 203);
    // Colour and underline drop down.
    auto* colour = qobject_cast<QToolButton*>(bar.widgetForAction(bar.button(CMD_FORMAT_COLOUR)));
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->menu(), bar.colour_menu());
    // A second set-up creates nothing again.
    const int before = int(bar.actions().size());
    ASSERT_EQ(bar.SetUp(faces({"ＭＳ 明朝"}), faces({"Kelda Roman"})), 1);
    EXPECT_EQ(int(bar.actions().size()), before);
    EXPECT_EQ(bar.japanese_list()->count(), 1);
}

TEST(CToolBarEdit, RecordedSizesKeepOneDecimal) {
    EXPECT_FLOAT_EQ(recorded_size(10.5), 10.5f);
    EXPECT_FLOAT_EQ(recorded_size(10.59), 10.5f);
    EXPECT_FLOAT_EQ(recorded_size(48), 48.0f);
}

TEST(CLockBar, AFloatingBarHasNoCloseButton) {
    widgets_test_app();
    QMainWindow window;
    auto* bar = new CLockBar("段落", &window);
    bar->AddButtons(paragraph_bar_buttons());
    window.addToolBar(bar);
    window.show();
    bar->setWindowFlags(Qt::Tool | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint);
    emit bar->topLevelChanged(true);
    EXPECT_FALSE(bar->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(bar->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_EQ(bar->actions().size(), 16);
    EXPECT_TRUE(bar->button(CMD_ALIGN_CENTRE)->isCheckable());
}

// The menus from the options file: its colours with "その他" behind them
// and its underline kinds; the colour chosen shows on the colour button.
TEST(CToolBarEdit, MenusFromTheOptionsFileAndTheColourButton) {
    widgets_test_app();
    CToolBarEdit bar;
    ASSERT_EQ(bar.SetUp(faces({"ＭＳ 明朝"}), faces({"Kelda Roman"})), 1);
    const options_file options("tool_bar_menus", "underline_type\t2\t1|一重線,3|二重線,4|点線,5|波線,6|破線,9|謎\r\n"
                                                  "font_color\t0\t#000000|黒,#FF0000|赤\r\n");
    EXPECT_EQ(bar.LoadMenus(options.path), 0);
    ASSERT_EQ(bar.colours.size(), 3u);
    EXPECT_EQ(bar.colours[1].colour, 0x0000FF);
    EXPECT_EQ(bar.colours[2].custom, 1);
    EXPECT_EQ(bar.colour_menu()->actions()[2]->text(), "その他");
    std::vector<int32_t> kinds;
    for (const BorderKindEntry& e : bar.underlines) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<int32_t>{0, 1, 2, 4, 3, -1}));
    EXPECT_EQ(bar.chosen_underline_kind(), 2);
    bar.ChooseColour(1);
    const QImage image = bar.button(CMD_FORMAT_COLOUR)->icon().pixmap(16, 16).toImage();
    EXPECT_EQ(image.pixelColor(8, 14), QColor(255, 0, 0));
    // The same colour again (the caret moved on in red text) leaves the
    // button as it is; another colour shows.
    int changes = 0;
    QObject::connect(bar.button(CMD_FORMAT_COLOUR), &QAction::changed, [&] { ++changes; });
    bar.ChooseColour(1);
    EXPECT_EQ(changes, 0);
    bar.ChooseColour(0);
    EXPECT_GT(changes, 0);
    EXPECT_EQ(bar.button(CMD_FORMAT_COLOUR)->icon().pixmap(16, 16).toImage().pixelColor(8, 14), QColor(0, 0, 0));
    // A list missing: its bit, the menu as it was.
    ASSERT_EQ(write_scrambled_text("font_color\t0\t#000000|黒\r\n", options.path), 0);
    EXPECT_EQ(bar.LoadMenus(options.path), 2);
    EXPECT_EQ(bar.underlines.size(), 6u);
}

// The drop-downs draw their items themselves: a swatch before each colour's
// name (the custom colour for "その他", black until one is chosen), a sample
// line after each underline's name (none for a kind the bar does not know)
// and a green frame around the chosen underline, no check marks.
TEST(CToolBarEdit, TheDropDownsDrawSwatchesAndSampleLines) {
    widgets_test_app();
    CToolBarEdit bar;
    ASSERT_EQ(bar.SetUp(faces({"ＭＳ 明朝"}), faces({"Kelda Roman"})), 1);
    const options_file options("tool_bar_drawn_menus",
                               "underline_type\t0\t1|一重線,9|謎\r\nfont_color\t0\t#000000|黒,#FF0000|赤\r\n");
    ASSERT_EQ(bar.LoadMenus(options.path), 0);
    auto* colour = qobject_cast<QToolButton*>(bar.widgetForAction(bar.button(CMD_FORMAT_COLOUR)));
    ASSERT_NE(colour, nullptr);
    ASSERT_EQ(colour->menu(), bar.colour_menu());

    const struct {
        int item;
        QColor swatch;
    } colours[] = {{0, QColor(0, 0, 0)}, {1, QColor(255, 0, 0)}, {2, QColor(0, 0, 0)}};
    for (const auto& c : colours) {
        const QImage image = drawn_item(bar.colour_menu(), c.item);
        ASSERT_FALSE(image.isNull()) << c.item;
        EXPECT_EQ(image.width(), 70) << c.item;
        EXPECT_EQ(image.pixelColor(10, 10), c.swatch) << c.item;
    }
    bar.ask_colour = [](int32_t& picked) {
        picked = 0xFF0000;  // blue
        return true;
    };
    bar.colour_menu()->actions()[2]->trigger();
    EXPECT_EQ(drawn_item(bar.colour_menu(), 2).pixelColor(10, 10), QColor(0, 0, 255));

    auto* underline = qobject_cast<CUnderlineListMenu*>(bar.underline_menu());
    ASSERT_NE(underline, nullptr);
    const QColor frame(kMenuSelectionFrame), black(0, 0, 0);
    const int sample = underline->widest + 3;
    for (int chosen : {0, 1}) {
        bar.ChooseUnderline(chosen);
        const struct {
            int item;
            bool line;
        } lines[] = {{0, true}, {1, false}};
        for (const auto& l : lines) {
            SCOPED_TRACE(testing::Message() << "chosen " << chosen << ", item " << l.item);
            const QImage image = drawn_item(underline, l.item);
            ASSERT_FALSE(image.isNull());
            const int middle = 1 + (image.height() - 1 - 1 - 1) / 2;
            EXPECT_EQ(row_has(image, middle, sample, image.width() - 3, black), l.line);
            EXPECT_EQ(image.pixelColor(1, image.height() / 2) == frame, l.item == chosen);
        }
    }
    // A click on an item is the menu's choice, as with a plain item.
    QSignalSpy chosen(underline, &QMenu::triggered);
    auto* item = qobject_cast<QWidgetAction*>(underline->actions()[1]);
    QTest::mouseClick(item->defaultWidget(), Qt::LeftButton);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).value<QAction*>(), item);
}
