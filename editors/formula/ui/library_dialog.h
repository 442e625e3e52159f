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
    int ControlId() const { return control_id_; }
    void SetBitmap(QImage picture) { bitmap_ = std::move(picture); }
    bool HasBitmap() const { return !bitmap_.isNull(); }
    // Where the caption is drawn (for a look at the layout).
    QRect CaptionRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int control_id_;
    QImage bitmap_;
};

class ZvIntFileTabPage : public QWidget {
  public:
    static constexpr int kButtons = 12;
    static constexpr int kFirstButton = 2588;
    explicit ZvIntFileTabPage(QWidget* parent = nullptr);
    ~ZvIntFileTabPage() override = default;
    void SetPage(const zs_library_page& page);
    // The buttons of the entries, 12 at most; the number of entries.
    int RebuildButtons();
    const std::vector<ZvIntFileButton*>& Buttons() const { return buttons_; }
    const zs_library_page& Page() const { return page_; }
    // An entry's button was clicked: its index.
    std::function<void(int)> chosen;

  protected:
    virtual ZvIntFileButton* MakeButton(int control_id) { return new ZvIntFileButton(control_id, this); }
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
    virtual bool OnInitDialog();
    std::filesystem::path GetSelectedPath() const;
    int CurrentPage() const { return current_page_; }
    int TabCount() const;
    ZvIntFileTabPage* TabPage(int i) const;
    void SelectTab(int i);
    QPushButton* CloseButton() const { return close_; }
    int exec() override;

  protected:
    // The tabs and pages of the records, on tab current_page_ (clamped).
    void BuildPages(const std::vector<zs_library_page>& records);
    virtual ZvIntFileTabPage* MakePage() { return new ZvIntFileTabPage(this); }
    void Choose(int entry);
    int current_page_ = 0;
    std::filesystem::path selected_file_;

  private:
    QTabBar* tabs_;
    QPushButton* ok_;
    QPushButton* close_;
    std::filesystem::path folder_;
    std::string index_name_;
    bool initialised_ = false;
    std::vector<ZvIntFileTabPage*> pages_;
};

class CZsFormulaOriginalManager;

// The teacher's own collection ("オリジナル") in the library's dialog: ten
// entries to a tab, no pictures, and a context menu on each entry to
// rename it ("タイトル変更") or delete it ("削除").
class ZvFormulaOriginalDialog : public ZvIntFileDialog {
  public:
    explicit ZvFormulaOriginalDialog(CZsFormulaOriginalManager& collection, QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void RebuildPages();
    // The entry behind a button of the current tab: its list position.
    int EntryOf(int control_id) const { return control_id - ZvIntFileTabPage::kFirstButton + 10 * current_page_; }
    void Rename(int control_id);
    void Delete(int control_id);
    // The title asked for (the setting dialog unless a test answers) and
    // the deletion confirmed (a Yes/No message unless a test answers).
    std::function<bool(std::string& title)> ask_title;
    std::function<bool()> confirm_delete;

  protected:
    ZvIntFileTabPage* MakePage() override;

  private:
    CZsFormulaOriginalManager& collection_;
};

class ZvFormulaOriginalTabPage : public ZvIntFileTabPage {
  public:
    explicit ZvFormulaOriginalTabPage(ZvFormulaOriginalDialog* dialog);

  protected:
    ZvIntFileButton* MakeButton(int control_id) override;

  private:
    ZvFormulaOriginalDialog* dialog_;
};

class ZvFormulaOriginalButton : public ZvIntFileButton {
  public:
    ZvFormulaOriginalButton(int control_id, ZvFormulaOriginalDialog* dialog, QWidget* parent);

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    ZvFormulaOriginalDialog* dialog_;
};

// "オリジナル公式：タイトル入力": a title of at most 60 bytes (30 two-byte
// characters); a longer one is refused with a message and stays selected.
class CZvFormulaSettingDialog : public QDialog {
  public:
    explicit CZvFormulaSettingDialog(QWidget* parent = nullptr);
    std::string title;  // UTF-8, set before the run and read after it
    int exec() override;
    void accept() override;
    class QLineEdit* Edit() const { return edit_; }

  private:
    class QLineEdit* edit_;
};
