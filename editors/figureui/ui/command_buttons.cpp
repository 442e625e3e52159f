/*
 * Paints the editors' icon buttons and routes their mouse events, on top of QAbstractButton, which
 * still supplies the pressed state and the click. The base button paints from the pressed, checked
 * and enabled states and takes the places of icon and caption from zv_layout_button. The derived
 * buttons treat the right button apart: one opens a menu whose choice goes to the view manager as
 * a favourites event, the other reports itself to the view manager directly. The control id given
 * at construction serves as status prompt and as favourites command.
 */
#include "editors/figureui/ui/command_buttons.h"

#include <algorithm>

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include "editors/figureui/button_layout.h"
#include "editors/figureui/ui/editor_icons.h"
#include "editors/figureui/ui/frame_sink.h"
#include "editors/figureui/ui/uncloseable_dialog.h"
#include "editors/figureui/view_manager.h"

namespace {

// Two nested 3D rectangles, raised or sunken, in the system's colours.
void draw_border(QPainter& p, QRect r, const QPalette& pal, bool sunken) {
    // The top and left lines stop one pixel short, so the top right and bottom left corners belong
    // to the bottom_right colour.
    auto edge = [&](QRect box, QColor top_left, QColor bottom_right) {
        p.setPen(top_left);
        p.drawLine(box.topLeft(), box.topRight() - QPoint(1, 0));
        p.drawLine(box.topLeft(), box.bottomLeft() - QPoint(0, 1));
        p.setPen(bottom_right);
        p.drawLine(box.bottomLeft(), box.bottomRight());
        p.drawLine(box.topRight(), box.bottomRight());
    };
    const QColor light = pal.color(QPalette::Midlight), highlight = pal.color(QPalette::Light),
                 shadow = pal.color(QPalette::Dark), dark = pal.color(QPalette::Shadow);
    // Sinking swaps the sides: the darker colours move to the top left and the lighter ones to the
    // bottom right, in both rectangles.
    if (sunken) {
        edge(r, dark, highlight);
        edge(r.adjusted(1, 1, -1, -1), shadow, light);
    } else {
        edge(r, highlight, dark);
        edge(r.adjusted(1, 1, -1, -1), light, shadow);
    }
}

}  // namespace

ZvImageButton::ZvImageButton(int control_id, QWidget* parent) : QAbstractButton(parent) {
    // The id is kept through ZvUncloseableDialog and not in a field here; ControlId() reads it
    // back the same way.
    ZvUncloseableDialog::SetControlId(this, control_id);
    setFocusPolicy(Qt::NoFocus);
    setIconSize({32, 32});
}

int ZvImageButton::ControlId() const {
    return ZvUncloseableDialog::ControlId(this);
}

// Any nonzero state paints as checked. This value is separate from Qt's own checked property, so a
// click does not change it; the owner must.
void ZvImageButton::SetCheck(int state) {
    if (state == checked_) return;
    checked_ = state;
    update();
}

QSize ZvImageButton::sizeHint() const {
    // Measured in the parent's font because paintEvent draws the caption in it. With an icon, a
    // caption 50 wide and a font 14 high give 60 by 56; a caption 20 wide gives the minimum width
    // of 40.
    const QFontMetrics fm(parentWidget() ? parentWidget()->font() : font());
    const int text_w = fm.horizontalAdvance(text());
    return {std::max(40, text_w + 10), (icon().isNull() ? 0 : 32) + fm.height() + 10};
}

void ZvImageButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    const QRect r = rect();
    const bool selected = isDown();
    p.fillRect(r, checked_ ? pal.color(QPalette::Midlight) : pal.color(QPalette::Button));
    p.setFont(parentWidget() ? parentWidget()->font() : font());
    const bool has_icon = !icon().isNull();
    const QFontMetrics fm(p.font());
    const QString caption = text();
    const gdi_size size{fm.horizontalAdvance(caption), fm.height()};
    // Pressed and checked go in separately because they look different: both sink the border, but
    // only pressing moves the caption.
    const zv_button_layout l = zv_layout_button({r.width(), r.height()}, has_icon, size, selected, checked_ != 0);
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    if (has_icon) p.drawPixmap(l.icon.x, l.icon.y, icon().pixmap(QSize(32, 32), mode));
    p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(QRect(l.caption.x, l.caption.y, size.cx + 1, size.cy), Qt::AlignLeft | Qt::AlignTop, caption);
    draw_border(p, r.adjusted(0, 0, -1, -1), pal, l.sunken);
    // Needs SetFocusRect(true) as well as the focus itself, which the NoFocus policy keeps clicks
    // and the Tab key from giving.
    if (hasFocus() && focus_rect_) {
        QStyleOptionFocusRect o;
        o.initFrom(this);
        o.rect = r.adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
    }
}

void ZvImageButton::enterEvent(QEnterEvent* event) {
    // Nothing here takes the prompt back when the pointer leaves; it stands until another prompt
    // is set.
    zv_frame().SetStatusPrompt(ControlId());
    QAbstractButton::enterEvent(event);
}

// ---- the palette buttons ----

ZvReplicableCommandButton::ZvReplicableCommandButton(int command_id, int kind, QWidget* parent)
    : ZvImageButton(command_id, parent), kind_(kind) {}

void ZvReplicableCommandButton::SetIcon(int icon_id) {
    // The id is stored even when it is 0. After SetIcon(380) and SetIcon(0) the old image still
    // shows, but the favourites events carry icon 0.
    icon_id_ = icon_id;
    if (icon_id != 0) setIcon(zv_load_icon(icon_id));
}

QString ZvReplicableCommandButton::MenuText() const {
    // Must agree with MenuCommand(), which tests the same kind: 1 pairs the removal text with
    // 32982, any other kind the adding text with 32980.
    return QString::fromUtf8(kind_ == 1 ? "よく使う機能から削除(&D)" : "よく使う機能に追加(&A)");
}

void ZvReplicableCommandButton::OnMenuCommand(int command) {
    ZvViewManager* vm = ZvViewManager::GetInstance();
    if (command == 32980) vm->FireAddFavourite(ControlId(), icon_id_);
    if (command == 32982) vm->FireRemoveFavourite(ControlId(), icon_id_);
}

void ZvReplicableCommandButton::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::RightButton) {
        ZvImageButton::mouseReleaseEvent(e);
        return;
    }
    QMenu menu(this);
    QAction* item = menu.addAction(MenuText());
    item->setData(MenuCommand());
    // exec blocks until the menu closes and returns null if nothing was chosen. The right release
    // ends here and never reaches the base class.
    if (QAction* chosen = menu.exec(e->globalPosition().toPoint())) OnMenuCommand(chosen->data().toInt());
}

// Qt sends press, release, double click, release, and by default handles the double click as
// another press. Without the early return a double click would therefore click twice.
void ZvReplicableCommandButton::mouseDoubleClickEvent(QMouseEvent* e) {
    // The double click's second press is no press of its own: the release
    // after it finds the button up and clicks nothing.
    if (double_click_once_ && e->button() == Qt::LeftButton) {
        e->accept();
        return;
    }
    ZvImageButton::mouseDoubleClickEvent(e);
}

ZvPropertyButton::ZvPropertyButton(int control_id, QWidget* parent) : ZvImageButton(control_id, parent) {}

void ZvPropertyButton::SetIcon(int icon_id) {
    icon_id_ = icon_id;
    setIcon(zv_load_icon(icon_id));
}

void ZvPropertyButton::paintEvent(QPaintEvent*) {
    // A palette button is smaller than its 32-pixel icon: the icon is drawn
    // scaled into the button, a caption centred in the button's own font.
    QPainter p(this);
    const QPalette& pal = palette();
    const QRect r = rect();
    // Unlike in the base button, checked counts the same as pressed here: both sink the border and
    // shift icon and caption by one pixel.
    const bool sunken = isDown() || GetCheck();
    p.fillRect(r, GetCheck() ? pal.color(QPalette::Midlight) : pal.color(QPalette::Button));
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const int shift = sunken ? 1 : 0;
    if (!icon().isNull()) {
        // Leaves two pixels on each side for the border and never enlarges the icon. A 24 by 20
        // button gives min(32, 20, 16) = 16, drawn at (4, 2), or at (5, 3) when sunken; the lower
        // limit of 1 keeps a tiny button from asking for an empty or negative size.
        const int side = std::max(1, std::min({32, r.width() - 4, r.height() - 4}));
        const QPixmap pm = icon().pixmap(QSize(32, 32), mode).scaled(side, side, Qt::KeepAspectRatio,
                                                                     Qt::SmoothTransformation);
        p.drawPixmap((r.width() - pm.width()) / 2 + shift, (r.height() - pm.height()) / 2 + shift, pm);
    }
    if (!text().isEmpty()) {
        p.setFont(font());
        p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        p.drawText(r.translated(shift, shift), Qt::AlignCenter, text());
    }
    draw_border(p, r.adjusted(0, 0, -1, -1), pal, sunken);
}

void ZvPropertyButton::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        ZvViewManager* vm = ZvViewManager::GetInstance();
        // The view gets the focus before the receivers hear the click, so whatever they do with
        // the focus afterwards stands.
        if (ZvViewWindow* view = vm->GetActiveView()) view->SetFocus();
        vm->FireButtonRightUp(this);
    }
    // Right releases come here too, but QAbstractButton ignores every button except the left, so
    // they cause no click.
    ZvImageButton::mouseReleaseEvent(e);
}
