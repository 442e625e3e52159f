// "公式集": one formula library as a modal dialog, one tab per page of its
// index file and on each page up to 12 large buttons, one per entry, with
// the entry's caption and picture. Choosing an entry closes the dialog with
// its formula file; "閉じる" closes it without one.
#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QImage>
#include <filesystem>
#include <functional>
#include <vector>

#include "editors/formula/input/formula_library.h"

class QTabBar;
class QPushButton;

// An entry's button: white, the caption at the left and the picture framed
// to its right; without a picture the caption centred in a frame over the
// whole button.
class ZvIntFileButton : public QAbstractButton {
  public:
    ZvIntFileButton(int control_id, QWidget* parent = nullptr);
    void SetBitmap(QImage picture) { bitmap_ = std::move(picture); }
    bool HasBitmap() const { return !bitmap_.isNull(); }
    // Where the caption is drawn (for a look at the layout).
    QRect CaptionRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage bitmap_;
};

class ZvIntFileTabPage : public QWidget {
  public:
    static constexpr int kButtons = 12;
    static constexpr int kFirstButton = 2588;
    explicit ZvIntFileTabPage(QWidget* parent = nullptr);
    void SetPage(const zs_library_page& page);
    // The buttons of the entries, 12 at most; the number of entries.
    int RebuildButtons();
    const std::vector<ZvIntFileButton*>& Buttons() const { return buttons_; }
    const zs_library_page& Page() const { return page_; }
    // An entry's button was clicked: its index.
    std::function<void(int)> chosen;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    zs_library_page page_;
    std::vector<ZvIntFileButton*> buttons_;
};

class ZvIntFileDialog : public QDialog {
  public:
    explicit ZvIntFileDialog(QWidget* parent = nullptr);
    void SetSource(const std::filesystem::path& folder, const std::string& index_name, int start_page);
    // Reads the index and makes the tabs and pages; false with no page.
    bool OnInitDialog();
    std::filesystem::path GetSelectedPath() const;
    int CurrentPage() const { return current_page_; }
    int TabCount() const;
    ZvIntFileTabPage* TabPage(int i) const;
    void SelectTab(int i);
    QPushButton* CloseButton() const { return close_; }
    int exec() override;

  private:
    void Choose(int entry);
    QTabBar* tabs_;
    QPushButton* ok_;
    QPushButton* close_;
    std::filesystem::path folder_;
    std::string index_name_;
    std::filesystem::path selected_file_;
    int current_page_ = 0;
    bool initialised_ = false;
    std::vector<ZvIntFileTabPage*> pages_;
};
