#include "main/table/ui/table_main_frame.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "main/app/ui/common/owner_drawn.h"

namespace {

// The pen of line type 1 … 6 (5 draws nothing).
bool line_pen(int32_t type, QPen& pen) {
    pen = QPen(Qt::black, 1);
    switch (type) {
    case 1: return true;
    case 2: pen.setWidth(3); return true;
    case 3: pen.setWidth(1); return true;
    case 4: pen.setStyle(Qt::DotLine); return true;
    case 6: pen.setStyle(Qt::DashLine); return true;
    default: return false;
    }
}

}  // namespace

CTableMainFrame::CTableMainFrame(table_page_base& page, const table_page_env& env, const QString& group,
                                 QWidget* parent)
    : QWidget(parent), env_(env), page_(page) {
    auto* column = new QVBoxLayout(this);
    own_ = new QGridLayout;
    column->addLayout(own_);
    auto* box = new QGroupBox(group, this);
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QStringLiteral("種類"), box), 0, 0);
    list_ = new Clbs_linestyle(box);
    list_->setObjectName(QStringLiteral("line_styles"));
    grid->addWidget(list_, 1, 0, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("プレビュー"), box), 0, 1, 1, 3);
    preview_ = new QWidget(box);
    preview_->setMinimumSize(120, 90);
    grid->addWidget(preview_, 2, 2, 2, 1);
    const char* names[4] = {"上", "右", "下", "左"};
    for (int side = LINE_TOP; side <= LINE_LEFT; ++side) {
        sides_[side] = new QPushButton(QString::fromUtf8(names[side]), box);
        connect(sides_[side], &QPushButton::clicked, this, [this, side] { pick(side); });
    }
    grid->addWidget(sides_[LINE_TOP], 1, 2);
    grid->addWidget(sides_[LINE_LEFT], 2, 1);
    grid->addWidget(sides_[LINE_RIGHT], 2, 3);
    grid->addWidget(sides_[LINE_BOTTOM], 4, 2);
    column->addWidget(box);
    apply_ = new QPushButton(QStringLiteral("適用"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(apply_);
    column->addLayout(bottom);
    connect(apply_, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { page_.selection = row; });
}

void CTableMainFrame::CreateLineStyleList(const std::vector<std::string>& entries, int default_index) {
    FillLineStyles(page_, entries, default_index);
    list_->clear();
    for (const line_style_item& item : page_.styles)
        list_->AddItem(QString::fromStdString(item.label), item.type);
    if (page_.selection >= 0) list_->setCurrentRow(page_.selection);
    page_.modified = 0;
    page_.side_used = 0;
    for (int key : {SIDE_KEY_LEFT, SIDE_KEY_RIGHT, SIDE_KEY_BOTTOM, SIDE_KEY_TOP})
        page_.mixed[key] = 0;
}

int CTableMainFrame::OnApply() {
    if (!read_controls()) return 0;
    page_.apply_from_button = 1;
    const int applied = ApplyPage();
    if (applied == 1) page_.modified = 0;
    show_values();
    update();
    return applied;
}

void CTableMainFrame::set_sides_enabled(bool on) {
    for (QPushButton* b : sides_)
        b->setEnabled(on);
}

void CTableMainFrame::pick(int side) {
    page_.side_used = 1;
    PickSideLine(page_, side);
    update();
}

void CTableMainFrame::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter p(this);
    QRect r(preview_->mapTo(this, QPoint(0, 0)), preview_->size());
    p.fillRect(r, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const QRect in = r.adjusted(10, 10, -10, -10);
    const QLine sides[4] = {QLine(in.topLeft(), in.topRight()), QLine(in.topRight(), in.bottomRight()),
                            QLine(in.bottomRight(), in.bottomLeft()), QLine(in.bottomLeft(), in.topLeft())};
    const int keys[4] = {SIDE_KEY_TOP, SIDE_KEY_RIGHT, SIDE_KEY_BOTTOM, SIDE_KEY_LEFT};
    for (int side = 0; side < 4; ++side) {
        QPen pen;
        if (IsSideMixed(page_, keys[side]))
            pen = QPen(QColor(192, 192, 192), 1);
        else if (!line_pen(page_.working.lines[side], pen))
            continue;
        p.setPen(pen);
        p.drawLine(sides[side]);
        if (page_.working.lines[side] == 3 && !IsSideMixed(page_, keys[side]))
            p.drawLine(sides[side].translated(side % 2 ? (side == 1 ? -3 : 3) : 0, side % 2 ? 0 : (side == 0 ? 3 : -3)));
    }
    if (page_.show_diagonals) {
        QPen pen;
        if (line_pen(page_.working.lines[LINE_RISING], pen)) {
            p.setPen(pen);
            p.drawLine(in.bottomLeft(), in.topRight());
        }
        if (line_pen(page_.working.lines[LINE_FALLING], pen)) {
            p.setPen(pen);
            p.drawLine(in.topLeft(), in.bottomRight());
        }
    }
}
