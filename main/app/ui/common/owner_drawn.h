// Controls that draw their items themselves: the three drop-down menus of
// the formatting bars (colours, underline kinds, cell-border lines), the
// picture button with its selection frame (`Cbs_imgstyle`), the colour combo
// box of the character bar, the list of border line styles of the table
// property pages (`Clbs_linestyle`) and the list whose plain click toggles an
// item (`CMListCtrl`). Each keeps only what it needs to measure and draw; the
// records behind the items are built by their users.
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The item records of the colour and line menus.
struct _COLOR_SELECTION_INFO {
    uint32_t colour = 0;  // red + green × 256 + blue × 65536
    QString name;
    int custom = 0;
    int selected = 0;
};
struct _LINE_SELECTION_INFO {
    int kind = 0;  // underline: 0 single, 1 double, 2 dotted, 3 dashed, 4 wavy, -1 none
    QString name;
    int selected = 0;
};

// The selection frame of the menus.
constexpr QRgb kMenuSelectionFrame = qRgb(23, 123, 32);

// The wavy underline's sample: 88 points from x0 to the item's right end.
std::vector<std::pair<int, int>> wavy_sample_points(int x0, int left, int right, int widest, int top);

class CColorListMenu : public QMenu {
    Q_OBJECT
  public:
    explicit CColorListMenu(QWidget* parent = nullptr);
    // Adds an item drawn from its record (the menu keeps a copy).
    QAction* add_item(const _COLOR_SELECTION_INFO& record);
    // `CColorListMenu::SetItemInfo`: the record at a position replaced by
    // the new one's fields, or stored when there is none.
    void SetItemInfo(int position, const _COLOR_SELECTION_INFO& record);
    const _COLOR_SELECTION_INFO* record(int position) const;
    // Removes every item and its record.
    void clear_items();
    uint32_t custom_colour = 0;
    int current = -1;

  private:
    std::map<int, std::unique_ptr<_COLOR_SELECTION_INFO>> records_;
};

class CUnderlineListMenu : public QMenu {
    Q_OBJECT
  public:
    explicit CUnderlineListMenu(QWidget* parent = nullptr);
    QAction* add_item(const _LINE_SELECTION_INFO& record);
    const _LINE_SELECTION_INFO* record(int position) const;
    // Marks the item at the position as the chosen one (-1 none).
    void set_selected(int position);
    void clear_items();
    int widest = 0;

  private:
    std::vector<std::unique_ptr<_LINE_SELECTION_INFO>> records_;
};

// The table bar's cell-border line menu: each item shows the icon of its
// position (the border preset it applies) and its name.
class CBorderlineListMenu : public QMenu {
    Q_OBJECT
  public:
    explicit CBorderlineListMenu(QWidget* parent = nullptr);
    QAction* add_item(const _LINE_SELECTION_INFO& record);
    const _LINE_SELECTION_INFO* record(int position) const;
    // The position of the marked item, -1 when none is.
    int selected_position() const;
    // Marks the item at the position as the chosen one (-1 none).
    void set_selected(int position);
    int widest = 0;
    // The icon of the item at position n: 652 for 0, 664 … 673 for 1 … 10,
    // repeating after 10.
    static int icon_of_position(int n);
    // The pictures of the icons by number (the program folder's
    // "image/ui/icon_N.png"); an icon without one is left blank.
    std::map<int, QPixmap> icons;

  private:
    std::vector<std::unique_ptr<_LINE_SELECTION_INFO>> records_;
};

class Cbs_imgstyle : public QPushButton {
    Q_OBJECT
  public:
    explicit Cbs_imgstyle(QWidget* parent = nullptr);
    void set_picture(const QPixmap& picture) { picture_ = picture; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap picture_;
};

class CColorSelectionComboBox : public QComboBox {
    Q_OBJECT
  public:
    explicit CColorSelectionComboBox(QWidget* parent = nullptr);
    void add_colour(const _COLOR_SELECTION_INFO& record);
    const _COLOR_SELECTION_INFO& record(int index) const { return records_[size_t(index)]; }
    uint32_t custom_colour = 0;
    // After a choice: only that item is marked selected; the custom item
    // opens the colour dialog.
    void choose(int index);

  private:
    std::vector<_COLOR_SELECTION_INFO> records_;
};

class Clbs_linestyle : public QListWidget {
    Q_OBJECT
  public:
    explicit Clbs_linestyle(QWidget* parent = nullptr);
    // `Clbs_linestyle::AddItem`: the text and a style value 1 … 6.
    void AddItem(const QString& text, int style);
    int style_of(int row) const;
};

class CMListCtrl : public QListWidget {
    Q_OBJECT
  public:
    explicit CMListCtrl(QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// `CStretchComboBoxEx`: a combo box with no behaviour of its own.
class CStretchComboBoxEx : public QComboBox {
    Q_OBJECT
  public:
    using QComboBox::QComboBox;
};
