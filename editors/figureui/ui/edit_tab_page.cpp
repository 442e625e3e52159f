#include "editors/figureui/ui/edit_tab_page.h"

#include "editors/figureui/button_layout.h"
#include "editors/figureui/ui/editor_icons.h"
#include "editors/figureui/ui/frame_sink.h"
#include "editors/figureui/ui/tool_tab_page.h"
#include "editors/tools/core/editor_strings.h"

ZvEditTabPage::ZvEditTabPage(int template_id, QWidget* parent)
    : ZvUncloseableDialog(parent), template_id_(template_id) {}

void ZvEditTabPage::SendCommand(int id) {
    zv_frame().SendCommand(id);
    OnPageCommand(id);
}

ZvImageButton* ZvEditTabPage::AddButton(ZvImageButton* button) {
    const int id = button->ControlId();
    connect(button, &QAbstractButton::clicked, this, [this, id] { SendCommand(id); });
    buttons_.push_back(button);
    return button;
}

void ZvEditTabPage::UpdateCommandStates() {
    for (ZvImageButton* b : buttons_) {
        ZcCmdUI ui;
        const bool handled = zv_frame().UpdateCommand(b->ControlId(), ui);
        if (!handled)
            b->setEnabled(false);
        else if (ui.enabled >= 0)
            b->setEnabled(ui.enabled != 0);
    }
}

void ZvEditTabPage::enterEvent(QEnterEvent* event) {
    zv_frame().SetStatusPrompt(kZvIdlePrompt);
    ZvUncloseableDialog::enterEvent(event);
}

// ---- the edit page ----

namespace {

struct edit_button {
    int command;
    const char* text;
    int icon;
};
// The template's order: paste, cut, copy.
constexpr edit_button kEditButtons[] = {
    {57637, "貼り付け", 382},
    {57635, "切り取り", 380},
    {57634, "コピー", 381},
};

}  // namespace

ZvEditDialog::ZvEditDialog(QWidget* parent) : ZvEditTabPage(145, parent) {}

ZvEditDialog::ZvEditDialog(int palette_kind, QWidget* parent) : ZvEditTabPage(145, parent), palette_kind_(palette_kind) {}

void ZvEditDialog::OnInitDialog() {
    if (palette_kind_ >= 0) {
        // The figure editor's palette: cut, copy and paste in the tool
        // pages' two columns of 100 by 50 buttons.
        const double s = zv_screen_scale();
        const int w = zv_scale_for_dpi(100, s), h = zv_scale_for_dpi(50, s);
        const edit_button order[] = {kEditButtons[1], kEditButtons[2], kEditButtons[0]};
        int i = 0;
        for (const edit_button& e : order) {
            auto* b = new ZvReplicableCommandButton(e.command, palette_kind_, this);
            AddButton(b);
            b->setText(QString::fromUtf8(e.text));
            b->SetIcon(e.icon);
            b->SetFocusRect(true);
            const gdi_rect r = zv_tab_page_button(i++, w, h);
            b->setGeometry(r.left, r.top, r.width(), r.height());
            b->show();
        }
        return;
    }
    // Template 145 is 80 x 71 dialog units: paste on the left at full
    // height, cut and copy beside it.
    const double s = zv_screen_scale();
    const int w = zv_scale_for_dpi(56, s), h = zv_scale_for_dpi(52, s), gap = zv_scale_for_dpi(4, s);
    setFixedSize(zv_scale_for_dpi(120, s), zv_scale_for_dpi(115, s));
    int i = 0;
    for (const edit_button& e : kEditButtons) {
        auto* b = AddButton(new ZvImageButton(e.command, this));
        b->setText(QString::fromUtf8(e.text));
        b->setIcon(zv_load_icon(e.icon));
        if (i == 0)
            b->setGeometry(gap, gap, w, 2 * h + gap);
        else
            b->setGeometry(2 * gap + w, gap + (i - 1) * (h + gap), w, h);
        b->show();
        ++i;
    }
}

ZvImageButton* ZvEditDialog::Button(int command) const {
    for (ZvImageButton* b : CommandButtons())
        if (b->ControlId() == command) return b;
    return nullptr;
}
