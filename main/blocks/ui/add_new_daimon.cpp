/*
 * Collects the rows of a new problem as one count per row and hands the counts and the layout to
 * the caller. One set of rows, owned by the dialog and referenced by the grid, holds the state;
 * the cells, the preview and the total are copies refilled from it. A typed or stepped count goes
 * from the delegate to the grid, which changes the rows, refills its cells and emits a signal that
 * makes the dialog update its preview and buttons. The button handlers change the rows directly
 * and refresh afterwards. Closing resets the state, so the same dialog can be opened again.
 */
#include "main/blocks/ui/add_new_daimon.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "main/app/message_box.h"
#include "main/text/messages.h"
#include "main/settings/ui/answer_preview.h"

namespace {

// The ids are both the object names of the buttons and the keys of button(). Callers may pass the
// bare number, as the tests do with 1649 and 1, so a changed value breaks them.
enum : int {
    ID_CREATE = 1, ID_CANCEL = 2, ID_UP = 1047, ID_DOWN = 1048, ID_DELETE_ROW = 1265, ID_DELETE_ALL = 1266,
    ID_ADD_ROW = 1620, ID_HORIZONTAL = 1648, ID_VERTICAL = 1649,
};
constexpr int kSpinWidth = 14;

// The count cells: digits only, with the spin arrows at their right.
class count_delegate : public QStyledItemDelegate {
  public:
    explicit count_delegate(CAddDaimonGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (index.column() != 1) return QStyledItemDelegate::paint(p, option, index);
        // The count stands left of the arrows.
        QStyleOptionViewItem left = option;
        // In a cell whose right edge is 143 the text ends at 127 and the arrows begin at 130 (143
        // - 14 + 1), which leaves pixels 128 and 129 as a gap.
        left.rect.setRight(option.rect.right() - kSpinWidth - 2);
        QStyledItemDelegate::paint(p, left, index);
        for (int d : {+1, -1}) {
            // editorEvent() tests clicks against the same rectangles, so the drawn arrows and the
            // places that react stay together.
            const QRect a = grid_->spin_rect(index.row(), d);
            p->fillRect(a, QColor(224, 224, 224));
            p->setBrush(QColor(64, 64, 64));
            p->setPen(Qt::NoPen);
            const int cx = a.center().x(), top = a.top() + 1, bottom = a.bottom() - 1;
            p->drawPolygon(d > 0 ? QPolygon({QPoint(cx, top), QPoint(cx - 3, bottom), QPoint(cx + 3, bottom)})
                                 : QPolygon({QPoint(cx - 3, top), QPoint(cx + 3, top), QPoint(cx, bottom)}));
        }
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        if (index.column() != 1) return nullptr;
        auto* edit = new QLineEdit(parent);
        edit->setObjectName("123");
        // The pattern accepts an empty text, which EditCount() ignores, and sets no length limit,
        // so a number too large for int can arrive there.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
        return edit;
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        // The text goes to the rows and not into the model. Refresh() then refills the cells from
        // the rows, so the cell shows the count as stored, which may differ from what was typed.
        grid_->EditCount(index.row(), static_cast<QLineEdit*>(editor)->text());
    }
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        // The event position and spin_rect() are both in viewport pixels and need no conversion.
        // Returning true consumes the press; a press beside the arrows goes on to the base class.
        if (event->type() == QEvent::MouseButtonPress && index.column() == 1) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            for (int d : {+1, -1})
                if (grid_->spin_rect(index.row(), d).contains(at)) {
                    grid_->Spin(index.row(), d);
                    return true;
                }
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

  private:
    CAddDaimonGrid* grid_;
};

}  // namespace

// The grid keeps a reference to the caller's rows. They must be constructed before this runs,
// because the constructor already fills the cells from them.
CAddDaimonGrid::CAddDaimonGrid(answer_rows& rows, QWidget* parent) : QTableWidget(parent), rows_(rows) {
    setColumnCount(2);
    setHorizontalHeaderLabels({QStringLiteral("行No"), QStringLiteral("小問数/行")});
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setColumnWidth(0, 72);
    setColumnWidth(1, 72);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    setItemDelegate(new count_delegate(this));
    Refresh();
}

void CAddDaimonGrid::Refresh() {
    const int n = rows_.filled();
    // Rows {0, 7} with an empty row behind them give three table rows: two numbered 1 and 2, and a
    // blank one.
    setRowCount(n + (rows_.has_empty_row() ? 1 : 0));
    for (int r = 0; r < rowCount(); ++r) {
        // setRowCount() adds rows without items, so new cells get one here before the text is set;
        // existing items are reused.
        for (int c = 0; c < 2; ++c)
            if (!item(r, c)) setItem(r, c, new QTableWidgetItem);
        item(r, 0)->setText(r < n ? QString::number(r + 1) : QString());
        // Without ItemIsEditable the number column stays read-only whatever the edit triggers are.
        item(r, 0)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item(r, 0)->setBackground(QColor(205, 205, 205));
        item(r, 0)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        item(r, 1)->setText(r < n ? QString::number(rows_.values[std::size_t(r)]) : QString());
        item(r, 1)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    viewport()->update();
}

// The halves meet without a gap at an odd height too: a cell 25 high gives 12 pixels to the up
// arrow and 13 to the down arrow.
QRect CAddDaimonGrid::spin_rect(int row, int direction) const {
    const QRect cell = visualRect(model()->index(row, 1));
    const int half = cell.height() / 2;
    return direction > 0 ? QRect(cell.right() - kSpinWidth + 1, cell.top(), kSpinWidth, half)
                         : QRect(cell.right() - kSpinWidth + 1, cell.top() + half, kSpinWidth, cell.height() - half);
}

// An empty text leaves the count as it was. A number past the int range, such as 99999999999,
// fails toInt() and goes on as 0. SetRowCount() changes the answer rows and is not Qt's
// setRowCount(), which Refresh() uses.
void CAddDaimonGrid::EditCount(int row, const QString& text) {
    if (text.isEmpty()) return;
    bool ok = false;
    const int v = text.toInt(&ok);
    SetRowCount(rows_, row, TypedCount(rows_, ok ? v : 0));
    Refresh();
    emit changed();
}

void CAddDaimonGrid::Spin(int row, int direction) {
    // The empty row has no stored value yet, so a step there starts from 0.
    const int32_t v = row < rows_.filled() ? rows_.values[std::size_t(row)] : 0;
    SetRowCount(rows_, row, SteppedCount(rows_, v, direction));
    Refresh();
    emit changed();
}

CAddNewDaimon::CAddNewDaimon(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("新規大問追加"));
    grid_ = new CAddDaimonGrid(rows_, this);
    preview_ = new CPreviewAnswerColumn(this);
    preview_->setMinimumSize(216, 228);
    total_ = new QLineEdit(this);
    total_->setReadOnly(true);
    total_->setEnabled(false);
    total_->setAlignment(Qt::AlignRight);
    total_->setFixedWidth(40);
    auto make = [this](int id, const QString& text, const QString& tip = {}) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::number(id));
        if (!tip.isEmpty()) b->setToolTip(tip);
        // button() finds only what is entered here, and the handlers rely on every id they pass
        // having been made this way.
        buttons_.emplace_back(id, b);
        return b;
    };
    QPushButton* add = make(ID_ADD_ROW, QStringLiteral("＋"), QStringLiteral("行を追加"));
    QPushButton* up = make(ID_UP, QStringLiteral("↑"), QStringLiteral("上に移動"));
    QPushButton* down = make(ID_DOWN, QStringLiteral("↓"), QStringLiteral("下に移動"));
    QPushButton* del = make(ID_DELETE_ROW, QStringLiteral("－"), QStringLiteral("1行削除"));
    QPushButton* all = make(ID_DELETE_ALL, QStringLiteral("×"), QStringLiteral("全て削除"));
    QPushButton* horizontal = make(ID_HORIZONTAL, QStringLiteral("横"));
    QPushButton* vertical = make(ID_VERTICAL, QStringLiteral("縦"));
    horizontal->setCheckable(true);
    vertical->setCheckable(true);
    QPushButton* create = make(ID_CREATE, QStringLiteral("作成"));
    QPushButton* cancel = make(ID_CANCEL, QStringLiteral("キャンセル"));
    create->setDefault(true);

    auto* left = new QVBoxLayout;
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("小問枠構成   :"), this));
    head->addWidget(total_);
    head->addWidget(new QLabel(QStringLiteral("問"), this));
    head->addStretch();
    left->addLayout(head);
    left->addWidget(grid_);
    auto* row_buttons = new QHBoxLayout;
    for (QPushButton* b : {add, up, down, del}) row_buttons->addWidget(b);
    row_buttons->addStretch();
    row_buttons->addWidget(all);
    left->addLayout(row_buttons);
    auto* right = new QVBoxLayout;
    auto* type_box = new QHBoxLayout;
    type_box->addWidget(new QLabel(QStringLiteral("解答欄タイプ"), this));
    type_box->addWidget(horizontal);
    type_box->addWidget(vertical);
    right->addLayout(type_box);
    right->addWidget(new QLabel(QStringLiteral("プレビュー"), this));
    right->addWidget(preview_, 1);
    auto* ends = new QHBoxLayout;
    ends->addStretch();
    ends->addWidget(create);
    ends->addWidget(cancel);
    right->addLayout(ends);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left);
    top->addLayout(right);

    connect(add, &QPushButton::clicked, this, &CAddNewDaimon::OnAddRow);
    connect(up, &QPushButton::clicked, this, &CAddNewDaimon::OnMoveRowUp);
    connect(down, &QPushButton::clicked, this, &CAddNewDaimon::OnMoveRowDown);
    connect(del, &QPushButton::clicked, this, &CAddNewDaimon::OnDeleteRow);
    connect(all, &QPushButton::clicked, this, &CAddNewDaimon::OnDeleteAllRows);
    connect(horizontal, &QPushButton::clicked, this, &CAddNewDaimon::OnHorizontalType);
    connect(vertical, &QPushButton::clicked, this, &CAddNewDaimon::OnVerticalType);
    connect(create, &QPushButton::clicked, this, &CAddNewDaimon::OnCreateButton);
    connect(cancel, &QPushButton::clicked, this, &CAddNewDaimon::reject);
    connect(grid_, &CAddDaimonGrid::changed, this, [this] {
        // A layout the counts no longer fit is closed to the teacher.
        const int32_t need = RequiredLayout(rows_);
        // A need of 1 disables 横 and a need of 2 disables 縦, but the layout in use stays enabled.
        // Any other value leaves both open.
        button(ID_HORIZONTAL)->setEnabled(need != 1 || rows_.layout == ROWS_HORIZONTAL);
        button(ID_VERTICAL)->setEnabled(need != 2 || rows_.layout == ROWS_VERTICAL);
        RefreshPreview();
        UpdateRowButtons();
    });
    // This also fires when code moves the current cell, which the two move handlers depend on.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this] { UpdateRowButtons(); });
    // Comes last because it uses the grid, the preview and the buttons made above.
    start();
}

QPushButton* CAddNewDaimon::button(int id) const {
    for (const auto& [i, b] : buttons_)
        if (i == id) return b;
    return nullptr;
}

void CAddNewDaimon::start() {
    // Assigning in place keeps the grid's reference valid. The setChecked() calls below emit no
    // clicked(), so the layout handlers do not run and the refreshes have to be made here.
    rows_ = answer_rows{};
    button(ID_HORIZONTAL)->setChecked(true);
    button(ID_VERTICAL)->setChecked(false);
    button(ID_HORIZONTAL)->setEnabled(true);
    button(ID_VERTICAL)->setEnabled(true);
    grid_->Refresh();
    grid_->setCurrentCell(0, 1);
    RefreshPreview();
    UpdateRowButtons();
}

int CAddNewDaimon::current_row() const {
    // This is -1 while no cell is current, and equals filled() on the empty row, so handlers check
    // the range before they index the rows with it.
    return grid_->currentRow();
}

void CAddNewDaimon::RefreshPreview() {
    answer_preview& p = preview_->preview();
    ResetPreview(p);
    p.layout = rows_.layout == ROWS_VERTICAL ? PREVIEW_VERTICAL : PREVIEW_HORIZONTAL;
    // Rows past kPreviewRows are left out of the preview, while the total below is still taken
    // from all of rows_.
    for (std::size_t i = 0; i < rows_.values.size() && i < std::size_t(kPreviewRows); ++i) {
        p.rows = int32_t(i + 1);
        p.boxes[i] = std::max<int32_t>(rows_.values[i], 0);
    }
    preview_->update();
    total_->setText(QString::number(TotalCount(rows_)));
}

void CAddNewDaimon::UpdateRowButtons() {
    const int n = rows_.filled(), row = current_row();
    // Twenty rows is the cap in both cases. From max_rows() on, a further row also needs
    // RequiredLayout() to be something other than 2.
    const bool can_add = n < rows_.max_rows() ? n < 20 : RequiredLayout(rows_) != 2 && n < 20;
    // The empty row behind the filled ones cannot be moved or deleted, and nothing can be added
    // after it.
    if (row >= n) {
        for (int id : {ID_UP, ID_DOWN, ID_DELETE_ROW, ID_ADD_ROW}) button(id)->setEnabled(false);
        return;
    }
    button(ID_UP)->setEnabled(row > 0);
    button(ID_DOWN)->setEnabled(row < n - 1);
    button(ID_DELETE_ROW)->setEnabled(n > 1);
    button(ID_ADD_ROW)->setEnabled(n == 1 && row == 0 ? true : can_add);
}

// The new row of 0 goes behind the current one: {3, 5} with row 0 current becomes {3, 0, 5}, and
// row 1 is selected. On the last or the empty row it is appended, and min() keeps the selection on
// a filled row.
void CAddNewDaimon::OnAddRow() {
    const int row = current_row();
    if (rows_.filled() >= 20) return;
    if (row >= 0 && row < rows_.filled() - 1)
        rows_.values.insert(rows_.values.begin() + row + 1, 0);
    else
        rows_.values.push_back(0);
    grid_->Refresh();
    grid_->setCurrentCell(std::min(row + 1, rows_.filled() - 1), 1);
    RefreshPreview();
    UpdateRowButtons();
}

void CAddNewDaimon::OnMoveRowUp() {
    const int row = current_row();
    if (row <= 0 || row >= rows_.filled()) return;
    std::swap(rows_.values[std::size_t(row)], rows_.values[std::size_t(row - 1)]);
    grid_->Refresh();
    // Moving the current cell along with its row fires currentCellChanged, which updates the row
    // buttons, so no call for that is needed here.
    grid_->setCurrentCell(row - 1, 1);
    RefreshPreview();
}

void CAddNewDaimon::OnMoveRowDown() {
    const int row = current_row();
    if (row < 0 || row + 1 >= rows_.filled()) return;
    std::swap(rows_.values[std::size_t(row)], rows_.values[std::size_t(row + 1)]);
    grid_->Refresh();
    grid_->setCurrentCell(row + 1, 1);
    RefreshPreview();
}

void CAddNewDaimon::OnDeleteRow() {
    const int row = current_row();
    // One row has to remain, so the last one left is not deleted.
    if (rows_.filled() <= 1 || row < 0 || row >= rows_.filled()) return;
    rows_.values.erase(rows_.values.begin() + row);
    if (rows_.filled() <= 11) button(ID_VERTICAL)->setEnabled(true);
    grid_->Refresh();
    // The selection keeps its index or drops to the new last row: deleting row 2 of {3, 5, 2}
    // selects row 1. If the index stays the same no currentCellChanged comes, hence the direct
    // UpdateRowButtons() below.
    grid_->setCurrentCell(std::min(row, rows_.filled() - 1), 1);
    RefreshPreview();
    UpdateRowButtons();
}

void CAddNewDaimon::OnDeleteAllRows() {
    if (!HasContent(rows_)) return;
    if (ShowMessage(280, MSG_OK_CANCEL) != ANSWER_OK) return;
    start();
}

void CAddNewDaimon::OnHorizontalType() {
    rows_.layout = ROWS_HORIZONTAL;
    // The click has already toggled the checkable button. Setting both states keeps the chosen
    // layout checked when it is clicked a second time.
    button(ID_HORIZONTAL)->setChecked(true);
    button(ID_VERTICAL)->setChecked(false);
    grid_->Refresh();
    UpdateRowButtons();
    RefreshPreview();
}

// Rows cut here are taken from the end, and switching back to 横 does not restore them.
void CAddNewDaimon::OnVerticalType() {
    rows_.layout = ROWS_VERTICAL;
    button(ID_VERTICAL)->setChecked(true);
    button(ID_HORIZONTAL)->setChecked(false);
    // Past ten rows there is room for no more.
    if (RequiredLayout(rows_) == 2 && rows_.filled() > rows_.max_rows()) rows_.values.resize(std::size_t(rows_.max_rows()));
    grid_->Refresh();
    UpdateRowButtons();
    RefreshPreview();
}

void CAddNewDaimon::OnCreateButton() {
    double char_size = 0, number_box = 0, column_width = 0;
    if (!measure || !measure(char_size, number_box, column_width)) return;
    // One limit holds for all rows. A column of 500 with character size 10.5 and number box 25.2
    // gives 14, so a row of 15 brings the message and the dialog stays open with its rows
    // unchanged.
    const int32_t max = MaxCountPerRow(rows_, column_width, char_size, number_box);
    for (int32_t v : rows_.values)
        if (v > max) {
            std::string text(message_text(272));
            const std::size_t at = text.find('@');
            if (at != std::string::npos) text.replace(at, 1, std::to_string(max));
            // The text can hold its line break as the two characters backslash and n; the first
            // such pair becomes a real newline.
            const std::size_t nl = text.find("\\n");
            if (nl != std::string::npos) text.replace(nl, 2, "\n");
            ShowMessageText(text, MSG_OK, 272);
            return;
        }
    // The results are copied before start() resets rows_; the other way round the caller would get
    // the fresh rows.
    AnswerRowCounts = rows_.values;
    AnswerLayoutType = rows_.layout;
    accept();
    start();
}

// Qt sends Esc and the window's close button through this override too, so they ask the same
// question. Declining it leaves the dialog open with its rows.
void CAddNewDaimon::reject() {
    if (HasContent(rows_) && ShowMessage(281, MSG_OK_CANCEL) != ANSWER_OK) return;
    QDialog::reject();
    start();
}
