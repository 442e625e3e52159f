#include "editors/formula/ui/palette_pages.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QWindow>
#include <memory>

#include "editors/figureui/button_layout.h"
#include "editors/figureui/ui/editor_icons.h"
#include "editors/figureui/ui/tool_tab_page.h"
#include "editors/figureui/view_manager.h"
#include "editors/formula/formula_root.h"
#include "editors/formula/input/numeric_string_controller.h"
#include "editors/formula/input/shortcut_manager.h"
#include "editors/tools/core/controller_manager.h"

namespace {

QRect dialog_rect(const zv_palette_control& c) {
    const double s = zv_screen_scale();
    return QRect(zv_scale_for_dpi(zv_dialog_x(c.x), s), zv_scale_for_dpi(zv_dialog_y(c.y), s),
                 zv_scale_for_dpi(zv_dialog_x(c.width), s), zv_scale_for_dpi(zv_dialog_y(c.height), s));
}

QFont face_at_15(const char* face, bool italic = false) {
    QFont f(QString::fromUtf8(face));
    f.setPixelSize(15);
    f.setItalic(italic);
    return f;
}

const zv_palette_page& page_of(const char* name, int program) {
    const zv_palette_page* p = zv_find_palette_page(name, program);
    // Every page class has its row; a class without one is a build error
    // of the table, caught by the table's tests.
    return p ? *p : zv_palette_pages[0];
}

// The property that marks a palette window a size box let take the
// keyboard, though it is made to leave it where it is.
constexpr const char* kPalettePagesTyping = "zv_size_box_typing";

// Such a window leaves the keyboard alone again.
void palette_pages_leave_keyboard(QWindow* window) {
    if (!window || !window->property(kPalettePagesTyping).toBool()) return;
    window->setProperty(kPalettePagesTyping, false);
    window->setFlag(Qt::WindowDoesNotAcceptFocus, true);
}

// A numeric size box. The floating palette of the formula control never
// takes the keyboard, so that a button click leaves the keys in the
// formula; a click into a box lets the palette's window take it until
// another window has it (a button's command gives it back to the view), so
// that the size can be typed. The click that brings the keyboard selects
// the box's number, which the typed one replaces.
class palette_pages_size_box : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        QWindow* own = window()->windowHandle();
        const bool arriving = event->button() == Qt::LeftButton && own &&
                              own->flags().testFlag(Qt::WindowDoesNotAcceptFocus) &&
                              QGuiApplication::focusWindow() != own;
        QLineEdit::mousePressEvent(event);
        if (!arriving) return;
        own->setFlag(Qt::WindowDoesNotAcceptFocus, false);
        own->setProperty(kPalettePagesTyping, true);
        // Left again once the window has had the keyboard and another
        // window has it now.
        auto had = std::make_shared<bool>(false);
        auto watch = std::make_shared<QMetaObject::Connection>();
        QPointer<QWindow> guard(own);
        *watch = QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, own,
                                  [guard, had, watch](QWindow* now) {
                                      if (!guard || !guard->property(kPalettePagesTyping).toBool()) {
                                          QObject::disconnect(*watch);
                                      } else if (now == guard) {
                                          *had = true;
                                      } else if (*had) {
                                          QObject::disconnect(*watch);
                                          palette_pages_leave_keyboard(guard);
                                      }
                                  });
        setFocus(Qt::MouseFocusReason);
        activateWindow();
        selectAll();
    }
};

}  // namespace

QFont zv_fit_caption_font(QFont font, const QString& text, int width, int height, bool wrapped) {
    auto fits = [&](const QFont& f) {
        const QFontMetrics m(f);
        if (!wrapped) return m.horizontalAdvance(text) <= width;
        const QRect need = m.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap | Qt::AlignLeft, text);
        return need.width() <= width && need.height() <= height;
    };
    if (text.isEmpty() || width <= 0 || fits(font)) return font;
    // A face given in points is stepped down from the pixels it has.
    const int from = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    for (int px = from - 1; px >= 6; --px) {
        font.setPixelSize(px);
        if (fits(font)) return font;
    }
    return font;
}

ZvNumPalettePage::ZvNumPalettePage(const char* class_name, int program, QWidget* parent)
    : ZvEditTabPage(page_of(class_name, program).template_id, parent),
      page_(&page_of(class_name, program)),
      program_(program) {}

bool ZvNumPalettePage::GetToolTipText(QWidget* control, std::string& tip) const {
    if (!ZvEditTabPage::GetToolTipText(control, tip)) return false;
    if (tip.empty() || program_ != 0) return true;
    // The key of the shortcut list that runs the button under the current
    // school type.
    const CZsShortcutItem* item = CZsShortcutManager::GetInstance().FindById(ControlId(control));
    const int school = GetCurrentSchoolType();
    if (item && item->key && item->Match(item->key, item->shift, item->alt, item->ctrl, school))
        tip += " (" + zs_shortcut_text(item->key, item->shift, item->alt, item->ctrl) + ")";
    return true;
}

void ZvNumPalettePage::OnInitDialog() {
    const double s = zv_screen_scale();
    setFixedSize(zv_scale_for_dpi(zv_dialog_x(page_->width), s), zv_scale_for_dpi(zv_dialog_y(page_->height), s));
    if (*page_->font) caption_font_ = face_at_15(page_->font);
    QLineEdit* last_box = nullptr;
    for (const zv_palette_control& c : zv_palette_page_controls(*page_)) {
        QWidget* w = nullptr;
        switch (c.kind) {
            case kZvPaletteIconButton:
            case kZvPaletteTextButton: {
                auto* b = new ZvPropertyButton(c.id, this);
                AddButton(b);
                if (c.kind == kZvPaletteIconButton)
                    b->SetIcon(c.id);
                else
                    b->setText(QString::fromUtf8(c.text));
                if (c.kind == kZvPaletteTextButton) {
                    // The page's caption face, or the dialog's 9-point face
                    // at 10 pixels, that unit texts like "mol" fit in.
                    QFont f = *page_->font ? caption_font_ : b->font();
                    if (!*page_->font) f.setPixelSize(10);
                    // Inside the button's two-pixel border.
                    const QRect at = dialog_rect(c);
                    b->setFont(zv_fit_caption_font(f, b->text(), at.width() - 4, at.height(), false));
                }
                property_buttons_.push_back(b);
                w = b;
                break;
            }
            case kZvPaletteSizeBox: {
                auto* e = new palette_pages_size_box(this);
                SetControlId(e, c.id);
                e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
                const zv_size_box* box = zv_find_size_box(c.id);
                e->setText(box ? box->initial : "");
                boxes_[c.id] = e;
                box_order_.push_back(c.id);
                const int id = c.id;
                connect(e, &QLineEdit::textChanged, this, [this, id] { CheckSizeBox(id); });
                last_box = e;
                w = e;
                break;
            }
            case kZvPaletteUpDown: {
                // The up-down control of the box before it: it sets the
                // box's text as a number in the box's range.
                auto* u = new QScrollBar(Qt::Vertical, this);
                SetControlId(u, c.id);
                u->setInvertedAppearance(true);
                u->setInvertedControls(true);
                QLineEdit* buddy = last_box;
                const zv_size_box* box = buddy ? zv_find_size_box(ControlId(buddy)) : nullptr;
                if (box) {
                    u->setRange(box->low, box->high);
                    u->setValue(std::atoi(box->initial));
                    connect(u, &QScrollBar::valueChanged, buddy,
                            [buddy](int v) { buddy->setText(QString::number(v)); });
                }
                up_downs_[c.id] = u;
                w = u;
                break;
            }
            case kZvPaletteCheckBox: {
                auto* k = new QCheckBox(QString::fromUtf8(c.text), this);
                SetControlId(k, c.id);
                k->setFocusPolicy(Qt::NoFocus);
                checks_[c.id] = k;
                const int id = c.id;
                connect(k, &QAbstractButton::clicked, this, [this, id] { OnCheckBox(id); });
                w = k;
                break;
            }
            case kZvPaletteGroupBox:
                w = new QGroupBox(QString::fromUtf8(c.text), this);
                break;
            case kZvPaletteStatic: {
                auto* l = new QLabel(QString::fromUtf8(c.text), this);
                l->setWordWrap(true);
                l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                // The text stays whole within its layout rectangle.
                const QRect at = dialog_rect(c);
                l->setFont(zv_fit_caption_font(l->font(), l->text(), at.width(), at.height(), true));
                w = l;
                break;
            }
        }
        if (!w) continue;
        w->setGeometry(dialog_rect(c));
        if (c.kind == kZvPaletteGroupBox) w->lower();
        w->setVisible(!c.hidden);
    }
    // The check boxes' states are the editor's settings from the start.
    for (auto& [id, box] : checks_)
        ZvViewManager::GetInstance()->FireSettingChanged(id, box->isChecked() ? 1 : 0);
}

ZvPropertyButton* ZvNumPalettePage::Button(int id) const {
    for (ZvPropertyButton* b : property_buttons_)
        if (b->ControlId() == id) return b;
    return nullptr;
}

QLineEdit* ZvNumPalettePage::SizeBox(int id) const {
    auto it = boxes_.find(id);
    return it == boxes_.end() ? nullptr : it->second;
}

QScrollBar* ZvNumPalettePage::UpDown(int id) const {
    auto it = up_downs_.find(id);
    return it == up_downs_.end() ? nullptr : it->second;
}

QCheckBox* ZvNumPalettePage::CheckBox(int id) const {
    auto it = checks_.find(id);
    return it == checks_.end() ? nullptr : it->second;
}

void ZvNumPalettePage::CheckSizeBox(int id) {
    QLineEdit* e = SizeBox(id);
    const zv_size_box* box = zv_find_size_box(id);
    if (!e || !box) return;
    std::string text = e->text().toStdString();
    int& mark = reentry_[id];
    const std::string before = text;
    if (!zv_check_size_box(*box, text, mark)) return;
    if (text != before) {
        // The box's own change comes back through its text-changed
        // notification, which the mark lets pass unsent.
        e->setText(QString::fromStdString(text));
        e->selectAll();
    }
    ZvViewManager::GetInstance()->FireInputText(id, text);
}

void ZvNumPalettePage::ActivateView() {
    ZvViewManager* vm = ZvViewManager::GetInstance();
    ZvViewWindow* view = vm->GetActiveView();
    if (!view) return;
    std::unique_ptr<gdi_dc> dc = view->ClientDC();
    view->SetFocus();
    // A box that took the keyboard for its page's window gives it up.
    if (QWidget* own = window(); own && own->windowHandle()) palette_pages_leave_keyboard(own->windowHandle());
    vm->FireActivateView(1, nullptr, nullptr, dc.get());
}

void ZvNumPalettePage::OnPageCommand(int id) {
    if (!Button(id)) return;
    if (HasSizeBoxes()) {
        for (int box : box_order_)
            CheckSizeBox(box);
        ActivateView();
    }
    ZvViewManager::GetInstance()->FireInputCode(id);
}

void ZvNumPalettePage::hideEvent(QHideEvent* event) {
    ZvEditTabPage::hideEvent(event);
    if (HasSizeBoxes()) ActivateView();
}

void ZvNumPalettePage::OnCheckBox(int id) {
    QCheckBox* k = CheckBox(id);
    if (k) ZvViewManager::GetInstance()->FireSettingChanged(id, k->isChecked() ? 1 : 0);
}

// ---- the Latin letters ----

ZvNumAlpabet::ZvNumAlpabet(int program, QWidget* parent) : ZvNumPalettePage("ZvNumAlpabet", program, parent) {}

void ZvNumAlpabet::OnInitDialog() {
    ZvNumPalettePage::OnInitDialog();
    capital_italic_font_ = face_at_15("Kelda Roman Italic");
    small_font_ = face_at_15("Kelda Roman Italic");
    roman_font_ = face_at_15("Kelda Roman");
    RefreshCaptions();
}

void ZvNumAlpabet::RefreshCaptions() {
    for (ZvPropertyButton* b : Buttons()) {
        const int id = b->ControlId();
        if (id >= 1900 && id <= 1925)
            b->setFont(capital_italic_ ? capital_italic_font_ : roman_font_);
        else if (id >= 2000 && id <= 2025)
            b->setFont(small_font_);
    }
    QCheckBox* small = CheckBox(1999);
    ZvViewManager::GetInstance()->FireSettingChanged(1999, small && small->isChecked() ? 1 : 0);
}

void ZvNumAlpabet::showEvent(QShowEvent* event) {
    ZvNumPalettePage::showEvent(event);
    auto* tool = dynamic_cast<ZcEditNumericStringController*>(ZcControllerManager::GetInstance()->GetCurrentController());
    if (!tool) return;
    capital_italic_ = tool->CapitalItalic() ? 1 : 0;
    RefreshCaptions();
}

void ZvNumAlpabet::OnCheckBox(int id) {
    if (id == 1999) RefreshCaptions();
}
