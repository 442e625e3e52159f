// The controls of the main window's status bar and client area:
// `CVarnoSlider`, the zoom slider with its "-" and "+" buttons stepping by 10
// that snaps to the preset zooms when the thumb is released;
// `CToolTipStatusBar`, the status bar with its four panes, its progress
// control, the slider and the zoom percentage, whose tool tip shows a print
// name that pane 3 cuts; `splitex`, the splitter of the search window and the
// worksheet view that can hide its first column and show it again.
#pragma once

#include <QSplitter>
#include <QStatusBar>
#include <QWidget>
#include <cstdint>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;

class CVarnoSlider : public QWidget {
    Q_OBJECT
  public:
    explicit CVarnoSlider(QWidget* parent = nullptr);
    void setRange(int minimum, int maximum);
    void setPageStep(int step);
    void setTick(int position);
    void setValue(int value);
    int value() const;
    int maximum() const;
    void set_snaps(const std::vector<uint32_t>& snaps) { snaps_ = snaps; }
    const std::vector<uint32_t>& snaps() const { return snaps_; }
    int step() const { return step_; }
    QSlider* inner() const { return slider_; }
    // The buttons and the release, as the user presses them.
    void press_minus();
    void press_plus();
    void release();

  signals:
    // `CVarnoSlider::NotifyMainWindow`: the position changed by a button or
    // the release.
    void changed(int value);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    std::vector<uint32_t> snaps_;
    int step_ = 10;
    int tick_ = 100;
    QPushButton* minus_ = nullptr;
    QPushButton* plus_ = nullptr;
    QSlider* slider_ = nullptr;
};

class CToolTipStatusBar : public QStatusBar {
    Q_OBJECT
  public:
    explicit CToolTipStatusBar(QWidget* parent = nullptr);
    CVarnoSlider* slider() const { return slider_; }
    QProgressBar* progress() const { return progress_; }
    QLabel* zoom_label() const { return label_; }
    // `DummyView::UpdateStatusBar`'s panes: the print name (pane 3 shows its
    // first 15 characters) and whether the two icon panes show.
    void set_print_name(const std::u16string& name, bool show_number_icon, bool show_source_icon);
    const std::u16string& print_name() const { return name_; }
    QString pane_text(int pane) const;
    QString tip_at(const QPoint& p) const;
    // The progress control shown in place of the slider and the label
    // (long work), or hidden again.
    void show_progress(bool on);
    bool four_panes() const { return four_panes_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    QRect pane_rect(int pane) const;
    CVarnoSlider* slider_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* label_ = nullptr;
    std::u16string name_;
    bool number_icon_ = false, source_icon_ = false;
    bool four_panes_ = false;
    int pane0_ = 0;
    int progress_left_ = 0;
};

class splitex : public QSplitter {
    Q_OBJECT
  public:
    explicit splitex(QWidget* parent = nullptr);
    // Hides the first column; the second takes the whole width.
    void HideColumn();
    // Shows it again with its former width.
    void ShowColumn();
    int column_count() const;
    QWidget* GetColumnPane(int column) const { return widget(column); }

  private:
    int hidden_width_ = -1;
};
