// The base of the editors' palette pages, property pages and modeless
// pages: Enter and Escape leave it open, and its controls show tool tips
// from the editors' string table (the text after the string's first line
// break). A control's id is its "control_id" property.
#pragma once

#include <QDialog>

#include "editors/figureui/tool_tips.h"

class ZvUncloseableDialog : public QDialog {
  public:
    explicit ZvUncloseableDialog(QWidget* parent = nullptr);

    // The strings the tips come from: the editors' string table unless a
    // test gives others.
    static zv_string_lookup strings;
    // Makes the page a child window of a bar (a page on a tab).
    void MakeChildOf(QWidget* parent);
    // The tip of a control; false when the control has no id.
    virtual bool GetToolTipText(QWidget* control, std::string& tip) const;
    static void SetControlId(QWidget* control, int id);
    static int ControlId(const QWidget* control);

    void accept() override {}
    void reject() override {}

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
