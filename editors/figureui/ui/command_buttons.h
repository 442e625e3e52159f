// The editors' icon buttons: a 32 by 32 icon above a short caption, drawn
// by the button itself with a raised or sunken border. ZvImageButton keeps
// its own checked state (set by its owner, to show the active tool), never
// takes the keyboard focus (the keys stay with the drawing view) and shows
// its command's prompt in the frame's status bar while the pointer is over
// it. ZvReplicableCommandButton is a palette button whose command can be
// copied to or removed from the favourites palette from its context menu;
// ZvPropertyButton is the button of the formula input palettes, whose
// right click goes to the palette receivers. A button's control id is its
// command id.
#pragma once

#include <QAbstractButton>
#include <QIcon>

class ZvImageButton : public QAbstractButton {
  public:
    explicit ZvImageButton(int control_id, QWidget* parent = nullptr);

    int ControlId() const;
    int GetCheck() const { return checked_; }
    // Repaints only when the state changes.
    void SetCheck(int state);
    void SetFocusRect(bool on) { focus_rect_ = on; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

  private:
    int checked_ = 0;
    bool focus_rect_ = false;
};

class ZvReplicableCommandButton : public ZvImageButton {
  public:
    // Kind 0: a button of a function palette; 1: of the favourites palette.
    ZvReplicableCommandButton(int command_id, int kind, QWidget* parent = nullptr);
    int Kind() const { return kind_; }
    int IconId() const { return icon_id_; }
    // Stores the id; a nonzero id loads its icon (0 keeps the image).
    void SetIcon(int icon_id);
    // The context menu's item for the kind: its command and text.
    int MenuCommand() const { return kind_ == 1 ? 32982 : 32980; }
    QString MenuText() const;
    // The chosen item: the favourites receivers hear the command and icon.
    void OnMenuCommand(int command);
    // A double click counts as one click: a tool's button, whose second
    // click would put away the tool the first one chose.
    void SetDoubleClickOnce(bool on) { double_click_once_ = on; }

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    int kind_;
    int icon_id_ = 0;
    bool double_click_once_ = false;
};

class ZvPropertyButton : public ZvImageButton {
  public:
    explicit ZvPropertyButton(int control_id, QWidget* parent = nullptr);
    int IconId() const { return icon_id_; }
    // Stores the id and always loads its icon: an id without one removes
    // the image.
    void SetIcon(int icon_id);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    int icon_id_ = 0;
};
