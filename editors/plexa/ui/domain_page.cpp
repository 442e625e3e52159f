/*
 * Builds one group of controls for each region of a domain tool and keeps them in step with the
 * tool. Choosing a controller reads its regions into values_ and WriteControls shows them; a
 * change by the user goes the other way through OnRegionChanged, which writes to the tool, reads
 * the region back and shows it again. The writing_ flag keeps the controls' own signals from
 * starting that second path while they are being filled.
 */
#include "editors/plexa/ui/domain_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editors/plexa/data_exchange.h"
#include "editors/tools/core/editor_messages.h"

namespace {

// The position in this list is the value stored as a region's left or right relation; 2 is the
// blank entry, for no relation.
const char* const kRelations[] = {"＜", "≦", "　"};
constexpr const char* kNote =
    "「x<a」という領域を描画する場合は，左の不等号ボックスを空欄にしてください。\n"
    "「x<a，b<x（a<b）」という領域を描画する場合は，「b<x<a」と入力してください。\n例）2<x<-2";

}  // namespace

ZvEditDomainPropertyDialog::ZvEditDomainPropertyDialog(QWidget* parent)
    : ZvControllerPropertyDialog(kTemplateId, parent) {}

bool ZvEditDomainPropertyDialog::OnInitDialog() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 2, 4, 2);
    for (int i = 0; i < kZvDomainRegions; ++i) {
        auto* group = new QGroupBox(QString::fromUtf8("領域") + QString::number(i + 1), this);
        auto* grid = new QGridLayout(group);
        controls& c = regions_[size_t(i)];
        c.a = new QLineEdit(group);
        c.b = new QLineEdit(group);
        c.left = new QComboBox(group);
        c.right = new QComboBox(group);
        for (QComboBox* box : {c.left, c.right})
            for (const char* r : kRelations)
                box->addItem(QString::fromUtf8(r));
        c.show = new QCheckBox(QString::fromUtf8("表示"), group);
        c.left_slant = new QCheckBox(QString::fromUtf8("斜め"), group);
        c.right_slant = new QCheckBox(QString::fromUtf8("斜め"), group);
        // OnRegionChanged uses the same numbers to report a bad bound, so both places must change
        // together. The bounds' ids run from 2556 and 2563, which leaves room for seven regions
        // before they meet; the other five controls step by 5, so the second region starts at
        // 2619.
        SetControlId(c.a, 2556 + i);
        SetControlId(c.b, 2563 + i);
        SetControlId(c.left, 2614 + 5 * i);
        SetControlId(c.right, 2615 + 5 * i);
        SetControlId(c.show, 2616 + 5 * i);
        SetControlId(c.left_slant, 2617 + 5 * i);
        SetControlId(c.right_slant, 2618 + 5 * i);
        for (QLineEdit* e : {c.a, c.b})
            e->setFixedWidth(40);
        grid->addWidget(c.a, 0, 0);
        grid->addWidget(c.left, 0, 1);
        grid->addWidget(new QLabel("x", group), 0, 2);
        grid->addWidget(c.right, 0, 3);
        grid->addWidget(c.b, 0, 4);
        grid->addWidget(c.left_slant, 1, 0, 1, 2);
        grid->addWidget(c.show, 1, 2, 1, 1);
        grid->addWidget(c.right_slant, 1, 3, 1, 2);
        column->addWidget(group);
        // The region number is captured by value, since the loop variable is gone when the signals
        // arrive.
        auto changed = [this, i] {
            if (!writing_) OnRegionChanged(i);
        };
        for (QCheckBox* box : {c.show, c.left_slant, c.right_slant})
            connect(box, &QCheckBox::clicked, this, changed);
        for (QLineEdit* e : {c.a, c.b})
            connect(e, &QLineEdit::textChanged, this, changed);
        // Connected only after the lists are filled, because adding the first entry already
        // changes the current index.
        for (QComboBox* box : {c.left, c.right})
            connect(box, &QComboBox::currentIndexChanged, this, changed);
        WriteControls(i);
    }
    auto* note = new QLabel(QString::fromUtf8(kNote), this);
    note->setWordWrap(true);
    column->addWidget(note);
    adjustSize();
    return true;
}

int ZvEditDomainPropertyDialog::OnControllerChanged(ZcController* controller) {
    zv_domain_access* tool = nullptr;
    if (controller)
        if (auto& domain_of = ZvEditToolHooks().domain_of) tool = domain_of(controller);
    // Replaced even when nothing can be shown. Without a tool, later changes in the controls reach
    // values_ only.
    tool_ = tool;
    // The controls are made in OnInitDialog, so before that there is nothing to fill.
    if (!tool_ || !regions_[0].a) return 0;
    for (int i = 0; i < kZvDomainRegions; ++i) {
        values_[size_t(i)] = zv_read_domain_region(*tool_, i);
        WriteControls(i);
    }
    return 1;
}

void ZvEditDomainPropertyDialog::WriteControls(int i) {
    controls& c = regions_[size_t(i)];
    zv_domain_region& v = values_[size_t(i)];
    // Done before the boxes are filled, because this call can also change the region's show value,
    // which OnRegionChanged relies on.
    const zv_domain_enabling e = zv_domain_region_enabling(v);
    // Setting a text or a list index emits the same signals as the user's typing, so without the
    // flag a half-filled region would be read back and applied.
    writing_ = true;
    // A bound the teacher is typing keeps its caret when its value stands.
    if (c.a->text() != QString::number(v.a)) c.a->setText(QString::number(v.a));
    if (c.b->text() != QString::number(v.b)) c.b->setText(QString::number(v.b));
    // The clamp keeps a stored value outside the list from leaving the box without a selection; 5
    // shows as the blank entry.
    c.left->setCurrentIndex(std::clamp(v.left, 0, 2));
    c.right->setCurrentIndex(std::clamp(v.right, 0, 2));
    c.show->setChecked(v.show != 0);
    c.left_slant->setChecked(v.left_slant != 0);
    c.right_slant->setChecked(v.right_slant != 0);
    c.a->setEnabled(e.left);
    c.left_slant->setEnabled(e.left);
    c.b->setEnabled(e.right);
    c.right_slant->setEnabled(e.right);
    c.show->setEnabled(e.show);
    writing_ = false;
}

// Runs at each keystroke and click in region i. While either bound is unfinished it returns before
// touching values_, so a new relation or check mark also waits until both bounds can be read.
void ZvEditDomainPropertyDialog::OnRegionChanged(int i) {
    controls& c = regions_[size_t(i)];
    const std::string a = c.a->text().toStdString(), b = c.b->text().toStdString();
    // A bound still being typed ("", "-") applies nothing yet.
    if (!zv_domain_bound_ready(a) || !zv_domain_bound_ready(b)) return;
    zv_domain_region& v = values_[size_t(i)];
    v.show = c.show->isChecked() ? 1 : 0;
    v.left = c.left->currentIndex();
    v.right = c.right->currentIndex();
    v.left_slant = c.left_slant->isChecked() ? 1 : 0;
    v.right_slant = c.right_slant->isChecked() ? 1 : 0;
    // Without relations the region is not shown, whatever its box says.
    zv_domain_region_enabling(v);
    // The id passed with each bound comes back in ddx.field on failure and chooses the edit to
    // focus: for the second region, 2557 means a, otherwise b.
    zv_data_exchange ddx;
    ddx.Int(2556 + i, a, v.a);
    ddx.Int(2563 + i, b, v.b);
    if (ddx.Failed()) {
        // The fields read before the bad one keep their values; the bad
        // text stays in its edit for the teacher to mend.
        zv_show_message(ddx.message);
        (ddx.field == 2556 + i ? c.a : c.b)->setFocus();
        // Returning here keeps the tool unchanged and skips WriteControls, which would replace the
        // bad text with the stored number.
        return;
    }
    if (tool_) {
        zv_write_domain_region(*tool_, i, v);
        // Read back so that the controls show what the tool now holds, not what was asked for.
        v = zv_read_domain_region(*tool_, i);
    }
    WriteControls(i);
}
