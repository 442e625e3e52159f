#include "editors/plexa/ui/draw_tool_bar.h"

#include <QApplication>

#include "editors/figureui/view_manager.h"
#include "editors/plexa/plexa_settings.h"
#include "editors/tools/core/controller_manager.h"

namespace {

struct category {
    int command;
    const char* text;
    int kind;  // 0 editing, 1 drawing, 2 the spacer, 3 graphs
};

constexpr category kCategories[] = {
    {32884, "拡大縮小", 0}, {32887, "頂点編集", 0},    {32885, "順序ほか", 0},  {32886, "対称移動", 0},
    {32882, "編集", 0},     {32883, "回転", 0},        {32868, "線", 1},        {32880, "文字・数式", 1},
    {32878, "分点・線", 1}, {32876, "ﾏｰｸ", 1},         {32877, "点", 1},        {32871, "ｽﾌﾟﾚｰ等", 1},
    {32879, "立体風", 1},   {61460, "数直線", 1},      {32872, "多角形", 1},    {32869, "四角形", 1},
    {32874, "接線・中心線", 1}, {61459, "五心など", 1}, {32870, "円", 1},       {32873, "３点指定円", 1},
    {32875, "格子", 1},     {33034, " ", 2},           {32881, "関数ｸﾞﾗﾌ", 3}, {33033, "統計ｸﾞﾗﾌ", 3},
};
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
        tabs_->InsertColoredItem(QString::fromUtf8(c.text), background, selected, c.kind != 2);
        categories_.push_back(c.command);
    }
    tabs_->SetItemSize({ScaleForDpi(100, scale), ScaleForDpi(20, scale)});
    tabs_->Select(kFirstTab);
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
