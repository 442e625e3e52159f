/*
 * Answers tool tip requests and swallows the closing keys for the pages derived from it. A tip
 * request finds the control under the pointer, takes its id and looks the id up in strings, which
 * all pages share, so replacing that lookup changes the tips of every page.
 */
#include "editors/figureui/ui/uncloseable_dialog.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>
#include <QVariant>

#include "editors/tools/core/editor_strings.h"

zv_string_lookup ZvUncloseableDialog::strings = [](int id) { return std::string(zv_string(id)); };

ZvUncloseableDialog::ZvUncloseableDialog(QWidget* parent) : QDialog(parent) {}

void ZvUncloseableDialog::MakeChildOf(QWidget* parent) {
    // The Qt::Widget flag drops the dialog's window flag, so the page sits inside the parent.
    setParent(parent, Qt::Widget);
}

void ZvUncloseableDialog::SetControlId(QWidget* control, int id) {
    control->setProperty("control_id", id);
}

int ZvUncloseableDialog::ControlId(const QWidget* control) {
    // A control without the property reads as 0, so 0 means no id.
    return control ? control->property("control_id").toInt() : 0;
}

bool ZvUncloseableDialog::GetToolTipText(QWidget* control, std::string& tip) const {
    return zv_tool_tip_text(ControlId(control), strings, tip);
}

bool ZvUncloseableDialog::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        QWidget* control = childAt(help->pos());
        // Climbs from the innermost widget to the nearest one with an id, so a part inside a
        // control shows that control's tip.
        while (control && control != this && !ControlId(control))
            control = control->parentWidget();
        std::string tip;
        if (control && control != this && GetToolTipText(control, tip) && !tip.empty())
            QToolTip::showText(help->globalPos(), QString::fromStdString(tip), control);
        else
            QToolTip::hideText();
        return true;
    }
    return QDialog::event(e);
}

void ZvUncloseableDialog::keyPressEvent(QKeyEvent* e) {
    // Enter and Escape would close the page: they do nothing here.
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Accepting the key also keeps it from travelling on to the parent widget.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
