/*
 * Builds the border controls shared by the property pages and ties them to a page record that the
 * caller owns and must keep alive. The line-style list writes its row into the record, a side
 * button changes a line there, and the preview is painted from the record alone, so a change shows
 * after update(). OnApply takes the controls into the record, applies it and shows it again
 * through the virtual methods of the derived page.
 */
#include "main/table/ui/table_main_frame.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "main/app/ui/common/owner_drawn.h"
#include "main/view/border_line.h"
#include "platform/gdi/qt/qt_dc.h"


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
    // The loop value indexes both names and sides_, so names has to keep the order of the LINE_
    // values: top, right, bottom, left.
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
    // Qt reports row -1 when no item is current; CreateLineStyleList likewise takes a negative
    // selection as none.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { page_.selection = row; });
}

void CTableMainFrame::CreateLineStyleList(const std::vector<std::string>& entries, int default_index) {
    FillLineStyles(page_, entries, default_index);
    list_->clear();
    for (const line_style_item& item : page_.styles)
        list_->AddItem(QString::fromStdString(item.label), item.type);
    if (page_.selection >= 0) list_->setCurrentRow(page_.selection);
    // A freshly filled page starts unchanged, with no side used and no side marked as mixed.
    page_.modified = 0;
    page_.side_used = 0;
    for (int key : {SIDE_KEY_LEFT, SIDE_KEY_RIGHT, SIDE_KEY_BOTTOM, SIDE_KEY_TOP})
        page_.mixed[key] = 0;
}

// A value that cannot be read ends the call with 0 before the record is applied. Otherwise the
// record is shown again whatever the result, but only a result of 1 clears modified.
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
    // This widget paints the preview in its own coordinates, so the child's rectangle has to be
    // mapped to them.
    QRect r(preview_->mapTo(this, QPoint(0, 0)), preview_->size());
    p.fillRect(r, Qt::white);
    p.setPen(Qt::black);
    // A one-pixel outline reaches one pixel past the rectangle's width and height; the -1 keeps it
    // inside the white area.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const QRect in = r.adjusted(10, 10, -10, -10);
    const auto at = [](QPoint q) { return gdi_point{q.x(), q.y()}; };
    // Each side in its line type (1 … 6, drawn as the line-style list
    // draws its samples); a side whose cells differ in grey.
    gdi_device_caps caps;
    gdi_qt_dc dc(p, caps);
    // Clockwise, so that a double line's second stroke lies inside.
    const QPoint ends[4][2] = {{in.topLeft(), in.topRight()},
                               {in.topRight(), in.bottomRight()},
                               {in.bottomRight(), in.bottomLeft()},
                               {in.bottomLeft(), in.topLeft()}};
    // ends and keys are both indexed by the side's LINE_ value, while the mixed flags go by
    // SIDE_KEY_ values; keys translates.
    const int keys[4] = {SIDE_KEY_TOP, SIDE_KEY_RIGHT, SIDE_KEY_BOTTOM, SIDE_KEY_LEFT};
    for (int side = 0; side < 4; ++side) {
        const bool mixed = IsSideMixed(page_, keys[side]);
        // Line types count from 1 and drawing styles from 0, so type 3 is drawn as style 2. A
        // mixed side has no single type and takes style 0.
        const int style = mixed ? 0 : page_.working.lines[side] - 1;
        DrawBorderLine(style, at(ends[side][0]), at(ends[side][1]), dc,
                       mixed ? gdi_rgb(192, 192, 192) : gdi_rgb(0, 0, 0));
    }
    if (page_.show_diagonals) {
        DrawBorderLine(page_.working.lines[LINE_RISING] - 1, at(in.bottomLeft()), at(in.topRight()), dc,
                       gdi_rgb(0, 0, 0));
        DrawBorderLine(page_.working.lines[LINE_FALLING] - 1, at(in.topLeft()), at(in.bottomRight()), dc,
                       gdi_rgb(0, 0, 0));
    }
}
