/*
 * Builds the format toolbar and its tail, and carries values both ways between their widgets and
 * the editor. A choice in a box goes through OnBoxChosen to the current numeric edit tool or, for
 * the zoom, to the controller manager, while buttons and colour entries are sent to the frame as
 * command ids. In the other direction the Select methods copy a box into a plain zf_box, let the
 * zf_ rules pick the entry and write the result back with signals blocked. Both toolbars share one
 * map of boxes and one of buttons, filled by Create; until then lookups give null and the Select
 * methods do nothing.
 */
#include "editors/control/ui/format_toolbar.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>

#include "editors/figureui/button_layout.h"
#include "editors/figureui/tool_tips.h"
#include "editors/figureui/ui/editor_icons.h"
#include "editors/figureui/ui/frame_sink.h"
#include "editors/figureui/ui/tool_tab_page.h"
#include "editors/figureui/ui/uncloseable_dialog.h"
#include "editors/formula/input/numeric_string_controller.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/editor_strings.h"

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// Null when the current controller is of another kind or there is none, so each caller tests the
// result before using it.
ZcEditNumericStringController* current_edit_tool() {
    return dynamic_cast<ZcEditNumericStringController*>(ZcControllerManager::GetInstance()->GetCurrentController());
}

// A 16 × 15 swatch filled with a colour.
QPixmap swatch(gdi_color c) {
    QPixmap p(16, 15);
    p.fill(QColor(gdi_red(c), gdi_green(c), gdi_blue(c)));
    return p;
}

}  // namespace

CToolBarComboBox::CToolBarComboBox(int id, QWidget* parent) : QComboBox(parent), id_(id) {
    ZvUncloseableDialog::SetControlId(this, id);
    setEditable(false);
    // A click gives the box the keyboard; the Tab key passes it by.
    setFocusPolicy(Qt::ClickFocus);
}

void CToolBarComboBox::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && parentWidget()) {
        struct box_enter : QEvent {
            explicit box_enter(int id) : QEvent(QEvent::Type(kBoxEnterEvent)), box(id) {}
            int box;
        };
        // The event queue takes ownership of a posted event, hence the heap allocation. Delivery
        // waits for the event loop, so the base class below handles the key first.
        QCoreApplication::postEvent(parentWidget(), new box_enter(id_));
    }
    QComboBox::keyPressEvent(event);
}

void CToolBarComboBox::hidePopup() {
    // A box hidden with its control is told to close a list it never
    // showed: the keyboard stays where it is (the worksheet's, once the
    // formula has ended).
    const bool shown = view() && view()->isVisible();
    // Whether the list was showing has to be read before this call, which hides it.
    QComboBox::hidePopup();
    // After the list has handed the focus back to the box.
    if (shown && on_list_closed)
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Tested again because the call is queued: the box may have been hidden in the
                // meantime. With the box as context, Qt drops the call if the box is destroyed
                // first.
                if (isVisible() && on_list_closed)
                    on_list_closed();
            },
            Qt::QueuedConnection);
}

CColorMenu::CColorMenu(QWidget* parent) : QMenu(QString::fromUtf8("ポップアップ"), parent) {
    for (const zf_colour_entry& e : zf_colour_menu()) {
        QAction* a = addAction(QIcon(swatch(e.colour)), QString::fromUtf8(e.text));
        // The command id travels in the action's data, where both the triggered handler and Entry
        // read it.
        a->setData(int(e.id));
    }
    addSeparator();
    addAction(QString::fromUtf8("その他"))->setData(int(kOtherColourCommand));
    connect(this, &QMenu::triggered, this, [](QAction* a) {
        if (a->data().isValid())
            zv_frame().SendCommand(a->data().toInt());
    });
}

QAction* CColorMenu::Entry(uint32_t id) const {
    // An action without data, such as the separator, would convert to 0; the validity test keeps a
    // search for id 0 from matching it.
    for (QAction* a : actions())
        if (a->data().isValid() && uint32_t(a->data().toInt()) == id)
            return a;
    return nullptr;
}

CFormatToolBar::CFormatToolBar(QWidget* parent) : QToolBar(parent) {
    setObjectName("format_toolbar");
    box_font_ = QFont(QString::fromUtf8("ＭＳ Ｐゴシック"));
    box_font_.setPointSize(10);
}

// Makes a box, registers it under its id and places it on the given toolbar. The width is counted
// in average characters of the box font: 20 characters at an average of 7 pixels give 140.
CToolBarComboBox* CFormatToolBar::AddBox(int id, const std::vector<std::string>& entries, int width_chars,
                                         QToolBar* into) {
    auto* box = new CToolBarComboBox(id, into);
    box->setFont(box_font_);
    for (const std::string& e : entries)
        box->addItem(qs(e));
    // Qt selects the first item added to an empty box; -1 leaves the box blank until a Select
    // method or the user picks an entry.
    box->setCurrentIndex(-1);
    const int a = QFontMetrics(box_font_).averageCharWidth();
    box->setFixedWidth(width_chars * a);
    box->setMaxVisibleItems(int(entries.size()));
    box->on_list_closed = [this] {
        if (focus_view)
            focus_view();
    };
    // The activated signal comes from the user's choices only, so an index set by code does not
    // come back as a command.
    connect(box, &QComboBox::activated, this, [this, id](int) { OnBoxChosen(id); });
    boxes_[id] = box;
    into->addWidget(box);
    return box;
}

bool CFormatToolBar::Create() {
    // A second call succeeds without adding the widgets again.
    if (created_)
        return true;
    created_ = true;
    const QFontMetrics m(box_font_);
    const int a = m.averageCharWidth();
    // The school type and the zoom with the two buttons before them: the
    // tail, beside the bar or below it when the control is narrow.
    tail_ = new QToolBar(parentWidget());
    tail_->setObjectName("format_toolbar_tail");
    // The areas are copied once, here, so the caller sets the bar's own areas before Create.
    tail_->setAllowedAreas(allowedAreas());
    // It shows and hides with the bar (the toolbar command too).
    connect(this, &QToolBar::visibilityChanged, tail_, &QWidget::setVisible);
    auto button = [&](int id, QToolBar* into) {
        QAction* act = into->addAction(zv_load_icon(id), QString());
        const std::string text(zv_string(id));
        std::string tip;
        zv_tool_tip_text(id, [](int i) { return std::string(zv_string(i)); }, tip);
        act->setToolTip(qs(tip));
        act->setStatusTip(qs(zv_prompt_text(text)));
        act->setData(id);
        connect(act, &QAction::triggered, this, [id] { zv_frame().SendCommand(id); });
        // Registration here is what lets OnUpdateCmdUI keep the button's enabled and checked state
        // current.
        buttons_[id] = act;
        return act;
    };
    auto gap = [&](int chars, QToolBar* into) {
        auto* w = new QWidget(into);
        w->setFixedWidth(std::max(1, chars * a));
        into->addWidget(w);
    };
    label_ = new QLabel(QString::fromUtf8("和文"), this);
    label_->setFont(box_font_);
    label_->setAlignment(Qt::AlignCenter);
    label_->setFixedWidth(int(a * 6.5));
    ZvUncloseableDialog::SetControlId(label_, 33082);
    addWidget(label_);
    AddBox(kFaceBoxId, zf_face_entries(), 20, this);
    button(32963, this)->setCheckable(true);
    button(32964, this)->setCheckable(true);
    gap(1, this);
    AddBox(kSizeBoxId, zf_size_entries(), 12, this);
    // Follows AddBox, since without its box the call returns without selecting anything or
    // recording the size. 105 is 10.5 in tenths.
    SelectFontSize(105);
    gap(1, this);
    // The colour button: its swatch, and the colour menu on its arrow.
    colours_ = new CColorMenu(this);
    QAction* colour = button(kColourButton, this);
    colour->setMenu(colours_);
    colour_button_ = qobject_cast<QToolButton*>(widgetForAction(colour));
    if (colour_button_)
        colour_button_->setPopupMode(QToolButton::MenuButtonPopup);
    tail_->addSeparator();
    button(32971, tail_)->setCheckable(true);
    button(32970, tail_)->setCheckable(true);
    gap(4, tail_);
    AddBox(kSchoolTypeBoxId, zf_school_type_entries(), 16, tail_);
    gap(2, tail_);
    AddBox(kZoomBoxId, zf_zoom_entries(), 12, tail_);
    SelectZoom(200);
    SetColorButton(gdi_rgb(0, 0, 0));
    const int height = zv_scale_for_dpi(24, zv_screen_scale());
    for (QToolBar* bar : {static_cast<QToolBar*>(this), tail_}) {
        bar->setIconSize(QSize(16, 15));
        bar->setFixedHeight(height);
    }
    return true;
}

CToolBarComboBox* CFormatToolBar::Box(int id) const {
    auto it = boxes_.find(id);
    return it == boxes_.end() ? nullptr : it->second;
}

QAction* CFormatToolBar::Button(int id) const {
    auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second;
}

zf_box CFormatToolBar::BoxModel(const CToolBarComboBox* box) const {
    zf_box b;
    for (int i = 0; i < box->count(); ++i)
        b.entries.push_back(box->itemText(i).toStdString());
    b.selected = box->currentIndex();
    return b;
}

// Only entries past the box's present count are appended: with 10 items shown and 11 in the model,
// just index 10 is added. Items already there are neither changed nor removed.
void CFormatToolBar::Refill(CToolBarComboBox* box, const zf_box& b) {
    const QSignalBlocker quiet(box);
    for (size_t i = size_t(box->count()); i < b.entries.size(); ++i)
        box->addItem(qs(b.entries[i]));
    box->setCurrentIndex(b.selected);
}

void CFormatToolBar::SelectFontSize(int tenths) {
    CToolBarComboBox* box = Box(kSizeBoxId);
    if (!box)
        return;
    zf_box b = BoxModel(box);
    if (!zf_select_font_size(b, tenths))
        return;
    Refill(box, b);
    // Recorded only once the rules have accepted the size; a refused one leaves both the box and
    // this value as they were.
    currentSize = tenths;
}

void CFormatToolBar::SelectZoom(int percent) {
    CToolBarComboBox* box = Box(kZoomBoxId);
    if (!box)
        return;
    zf_box b = BoxModel(box);
    if (!zf_select_zoom(b, percent))
        return;
    Refill(box, b);
    currentZoom = percent;
}

void CFormatToolBar::SelectFontType(int type) {
    if (CToolBarComboBox* box = Box(kFaceBoxId)) {
        zf_box b = BoxModel(box);
        if (zf_select_font_type(b, type))
            Refill(box, b);
    }
}

void CFormatToolBar::SelectSchoolType(int type) {
    if (CToolBarComboBox* box = Box(kSchoolTypeBoxId)) {
        zf_box b = BoxModel(box);
        if (zf_select_school_type(b, type))
            Refill(box, b);
    }
}

QIcon CFormatToolBar::ColourSwatch() const {
    QAction* a = Button(kColourButton);
    return a ? a->icon() : QIcon();
}

void CFormatToolBar::SetColorButton(gdi_color colour) {
    // Kept even when the button does not exist yet; only the swatch depends on it.
    currentColor = colour;
    if (QAction* a = Button(kColourButton))
        a->setIcon(QIcon(swatch(colour)));
    update();
}

void CFormatToolBar::SetStatusPrompt(int string_id) {
    if (status_prompt)
        status_prompt(string_id);
}

void CFormatToolBar::OnBoxChosen(int id) {
    CToolBarComboBox* box = Box(id);
    if (!box)
        return;
    const zf_box b = BoxModel(box);
    const std::string text = zf_box_text(b, box->currentText().toStdString());
    ZcEditNumericStringController* tool = current_edit_tool();
    switch (id) {
    case kSizeBoxId:
        // The size is remembered even with no edit tool active; the tool is told only if there is
        // one.
        currentSize = zf_size_of(text);
        if (tool)
            tool->SetCharacterSize(currentSize);
        break;
    case kFaceBoxId:
        if (b.selected >= 0 && tool)
            tool->OnCommand(zf_face_command(b.selected));
        break;
    case kSchoolTypeBoxId:
        // The index is shifted by two: the first entry, index 0, is passed on as 2.
        if (b.selected >= 0 && tool)
            tool->OnSelectionChanged(2910, b.selected + 2);
        break;
    case kZoomBoxId: {
        currentZoom = zf_zoom_of(text);
        // A command of 0 means there is nothing to send, though the new zoom has been recorded by
        // then.
        if (const uint32_t command = zf_zoom_command(currentZoom))
            ZcControllerManager::GetInstance()->OnCommand(command);
        break;
    }
    default:
        break;
    }
}

void CFormatToolBar::OnUpdateCmdUI() {
    for (auto& [id, action] : buttons_) {
        ZcCmdUI ui;
        ui.id = uint32_t(id);
        const bool handled = zv_frame().UpdateCommand(id, ui);
        // A button no one answers for is disabled.
        action->setEnabled(handled && ui.enabled != 0);
        // A negative check leaves the mark alone, 1 sets it and other values clear it. Setting it
        // from code does not emit triggered, so no command is sent back to the frame.
        if (action->isCheckable() && ui.check >= 0)
            action->setChecked(ui.check == 1);
    }
}
