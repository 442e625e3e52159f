// The menu tips of the main window: while the recent-files submenu is open
// and an entry is highlighted, a small tip window beside the menu, on the
// entry's row, shows the worksheet's full path (`CMenuTipManager` with its
// tip window `CPopupText`). The tips follow the menus' highlighted items; every
// other item shows none.
#pragma once

#include <QLabel>
#include <QObject>
#include <functional>
#include <string>

class QAction;
class QMenu;

class CPopupText : public QLabel {
    Q_OBJECT
  public:
    explicit CPopupText(QWidget* parent = nullptr);
    // Shows the text with its top-left corner at the point, as tall as the
    // menu's row.
    void ShowNow(const QPoint& top_left, int row_height, const QString& text);
    void Hide() { hide(); }
};

class CMenuTipManager : public QObject {
    Q_OBJECT
  public:
    // tip_of gives the tip of a command (empty: none).
    explicit CMenuTipManager(std::function<std::string(int command)> tip_of, QObject* parent = nullptr);
    // Watches the menu's highlighted items.
    void watch(QMenu* menu);
    CPopupText& tip() { return tip_; }
    // `HandleMenuSelect` for the highlighted action of a menu (null: none).
    void HandleMenuSelect(QMenu* menu, QAction* action);

  private:
    std::function<std::string(int)> tip_of_;
    CPopupText tip_;
};
