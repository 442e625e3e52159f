#include "main/app/ui/menu_tips.h"

#include <QAction>
#include <QMenu>

CPopupText::CPopupText(QWidget* parent) : QLabel(parent, Qt::ToolTip | Qt::FramelessWindowHint) {
    setObjectName("menu-tip");
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setMargin(0);
    setContentsMargins(4, 0, 4, 0);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::ToolTipBase));
    p.setColor(QPalette::WindowText, p.color(QPalette::ToolTipText));
    setPalette(p);
    setAlignment(Qt::AlignCenter);
}

void CPopupText::ShowNow(const QPoint& top_left, int row_height, const QString& text) {
    setText(text);
    const int width = fontMetrics().horizontalAdvance(text) + 8 + 2;
    setGeometry(top_left.x(), top_left.y(), width, row_height);
    show();
    raise();
}

CMenuTipManager::CMenuTipManager(std::function<std::string(int command)> tip_of, QObject* parent)
    : QObject(parent), tip_of_(std::move(tip_of)) {}

void CMenuTipManager::watch(QMenu* menu) {
    connect(menu, &QMenu::hovered, this, [this, menu](QAction* a) { HandleMenuSelect(menu, a); });
    connect(menu, &QMenu::aboutToHide, this, [this] { tip_.Hide(); });
}

void CMenuTipManager::HandleMenuSelect(QMenu* menu, QAction* action) {
    if (!action || action->isSeparator() || action->menu()) {
        tip_.Hide();
        return;
    }
    const std::string text = tip_of_ ? tip_of_(action->data().toInt()) : std::string();
    if (text.empty()) {
        tip_.Hide();
        return;
    }
    // Right of the menu's window, on the item's row.
    const QRect row = menu->actionGeometry(action);
    const QPoint corner = menu->mapToGlobal(QPoint(menu->width(), row.top()));
    tip_.ShowNow(corner, row.height(), QString::fromStdString(text));
}
