/*
 * Holds the four pages over one page set and controls the moves between them. Prepare fills the
 * records from the request, opens the pages and loads the first; after that a tab change runs
 * SwitchPage, which settles a modified page before the next one is loaded. current_ names the page
 * being left, and switching_ silences the tab signal while the code itself moves the tab.
 */
#include "main/table/ui/table_property_dialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "main/app/message_box.h"
#include "main/table/ui/table_page_windows.h"

CTablePropertyDialog::CTablePropertyDialog(const table_page_env& env, const std::vector<std::string>& line_styles,
                                           int default_style, QWidget* parent)
    : QDialog(parent), env_(env) {
    setWindowTitle(QStringLiteral("表のプロパティ"));
    // A handler given by the caller is kept; this default passes on two arguments at most.
    if (!env_.message)
        env_.message = [](int number, const std::vector<std::string>& args) {
            if (args.size() >= 2)
                ShowMessage(number, MSG_OK, {args[0], args[1]});
            else if (args.size() == 1)
                ShowMessage(number, MSG_OK, {args[0]});
            else
                ShowMessage(number);
        };
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    // The pages keep references to the record and to env_, so they get the dialog's members and
    // not the constructor's argument.
    table_ = new CTableProperty(pages_.table, env_, tabs_);
    row_ = new CTableRowProperty(pages_.row, env_, tabs_);
    column_ = new CTableColProperty(pages_.column, env_, tabs_);
    cell_ = new CTableCellProperty(pages_.cell, env_, tabs_);
    tabs_->addTab(table_, QStringLiteral("表"));
    tabs_->addTab(row_, QStringLiteral("行"));
    tabs_->addTab(column_, QStringLiteral("列"));
    tabs_->addTab(cell_, QStringLiteral("セル"));
    for (int i = 0; i < 4; ++i)
        page(i)->CreateLineStyleList(line_styles, default_style);
    layout->addWidget(tabs_);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Connected last, because adding the first tab already sends currentChanged.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) { SwitchPage(index); });
}

CTablePropertyDialog::~CTablePropertyDialog() = default;

CTableMainFrame* CTablePropertyDialog::page(int index) const {
    switch (index) {
    case 0: return table_;
    case 1: return row_;
    case 2: return column_;
    case 3: return cell_;
    default: return nullptr;
    }
}

void CTablePropertyDialog::Prepare(const table_property_request& request) {
    PreparePages(pages_, request.caret_cell, request.top_left, request.frame_width, request.table, env_);
    table_->open();
    cell_->open();
    for (int i = 1; i < 4; ++i)
        page(i)->show_values();
    // Moving to the first tab must not ask about a page left from earlier use. SwitchPage returns
    // early here, so the table page is loaded directly below.
    switching_ = true;
    tabs_->setCurrentIndex(0);
    switching_ = false;
    current_ = 0;
    table_->LoadPage();
    table_->update();
}

void CTablePropertyDialog::SwitchPage(int index) {
    if (switching_) return;
    CTableMainFrame* leaving = page(current_);
    if (leaving && leaving->page().modified) {
        // Taken over before the question, so that applying on leaving uses what the controls show.
        leaving->read_controls();
        const int left = LeavePage(
            pages_, current_, [] { return ShowMessage(227, MSG_YES_NO_CANCEL); }, env_);
        if (!left) {
            // The tab has already changed when the signal arrives. On a refused move from 0 to 3
            // it is set back to 0, and current_ is still 0.
            switching_ = true;
            tabs_->setCurrentIndex(current_);
            switching_ = false;
            return;
        }
        leaving->show_values();
    }
    current_ = index;
    if (CTableMainFrame* shown = page(index)) {
        shown->LoadPage();
        shown->update();
    }
}
