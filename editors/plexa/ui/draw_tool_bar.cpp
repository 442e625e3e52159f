/*
 * Fills the tab control from one table and turns a tab's index back into the command id stored for
 * it. The constructor adds the tabs in table order and records each id at the same position, so
 * the change callback and the category query both look up by index. A change is first announced
 * through the view manager, then the controller manager is set neutral.
 */
#include "editors/plexa/ui/draw_tool_bar.h"

#include <QApplication>

#include "editors/figureui/view_manager.h"
#include "editors/plexa/plexa_settings.h"
#include "editors/plexa/plexa_strings.h"
#include "editors/tools/core/controller_manager.h"

namespace {

struct category {
    int command;  // also the id of the tab's text
    int kind;     // 0 editing, 1 drawing, 2 the spacer, 3 graphs
};

constexpr category kCategories[] = {
    {32884, 0}, {32887, 0}, {32885, 0}, {32886, 0}, {32882, 0}, {32883, 0}, {32868, 1}, {32880, 1},
    {32878, 1}, {32876, 1}, {32877, 1}, {32871, 1}, {32879, 1}, {61460, 1}, {32872, 1}, {32869, 1},
    {32874, 1}, {61459, 1}, {32870, 1}, {32873, 1}, {32875, 1}, {33034, 2}, {32881, 3}, {33033, 3},
};
// A position in the table above, not an id: the six rows of kind 0 take 0 to 5, so 6 is {32868,
// 1}. A row inserted before it shifts this.
constexpr int kFirstTab = 6;

}  // namespace

ZvDrawToolDialogBar::ZvDrawToolDialogBar(float scale, QWidget* parent)
    : QDockWidget(QString::fromUtf8("描画･編集 ﾊﾟﾚｯﾄ"), parent), tabs_(new ZvColorTabCtrl(this)) {
    setObjectName("DrawToolBar135");
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    const QColor face = QApplication::palette().color(QPalette::Button);
    for (const category& c : kCategories) {
        QColor background = c.kind == 0 ? QColor(181, 230, 29) : c.kind == 1 ? QColor(255, 255, 128)
                                          : c.kind == 3 ? QColor(153, 217, 234) : face;
        QColor selected = c.kind == 2 ? face : QColor(Qt::white);
        const std::string_view text = plexa_string(c.command);
        tabs_->InsertColoredItem(QString::fromUtf8(text.data(), qsizetype(text.size())), background, selected, c.kind != 2);
        // The spacer's id is stored too, or the ids after it would sit one place off their tabs.
        categories_.push_back(c.command);
    }
    tabs_->SetItemSize({ScaleForDpi(100, scale), ScaleForDpi(20, scale)});
    tabs_->Select(kFirstTab);
    // Set only after the first Select, so building the bar announces nothing.
    tabs_->changed = [this](int index) {
        if (index >= 0 && index < int(categories_.size()))
            ZvViewManager::GetInstance()->FirePaletteSelected(categories_[size_t(index)]);
        ZcControllerManager::GetInstance()->SetNeutral();
    };
    setWidget(tabs_);
    tabs_->setFixedWidth(2 * ScaleForDpi(100, scale) + ScaleForDpi(2, scale));
}

int ZvDrawToolDialogBar::GetCurrentCategory() const {
    const int i = tabs_->CurrentIndex();
    return i >= 0 && i < int(categories_.size()) ? categories_[size_t(i)] : 0;
}
