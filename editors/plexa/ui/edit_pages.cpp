/*
 * Builds the palette pages in two stages: a constructor only stores the button table, and
 * OnInitDialog later creates the buttons, works out where they end and calls AddControls, which
 * some pages override to place their own controls below. Those controls pass their values to the
 * tools through the functions in ZvEditToolHooks, and a command button does so before it sends its
 * command. On the rotation and scaling pages every text change also runs through a rewrite rule,
 * with a flag that keeps the rewrite from being processed again.
 */
#include "editors/plexa/ui/edit_pages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "editors/figureui/button_layout.h"
#include "editors/figureui/ui/tool_tab_page.h"
#include "editors/plexa/data_exchange.h"
#include "editors/plexa/edit_page_rules.h"

namespace {

constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 50;

// Lets only digits be typed (what a number edit allows; a paste is not
// stopped).
class digits_only : public QObject {
  public:
    using QObject::QObject;
    // Returning true swallows the key. Keys without printable text, such as Backspace or the
    // arrows, pass, and so do Ctrl combinations and the paste shortcut.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString t = key->text();
            if (!t.isEmpty() && t.at(0).isPrint() && !key->matches(QKeySequence::Paste) &&
                !(key->modifiers() & Qt::ControlModifier) && !t.at(0).isDigit())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// An edit rewritten by its rule after a change, unless the change was the
// rewrite itself; the rewritten text is selected.
void rewrite_by_rule(QLineEdit* edit, bool& suppress, std::optional<std::string> (*rule)(std::string_view)) {
    // setText emits textChanged before it returns, so the handler is entered again with the flag
    // up; that inner call lowers it and leaves. Without this the rule would run on its own output.
    if (suppress) {
        suppress = false;
        return;
    }
    if (std::optional<std::string> replaced = rule(edit->text().toStdString())) {
        suppress = true;
        edit->setText(QString::fromStdString(*replaced));
        // Needed when the replacement equals the present text: no signal is emitted then, and a
        // flag left up would swallow the user's next change.
        suppress = false;
        edit->selectAll();
    }
}

}  // namespace

ZvEditPalettePage::ZvEditPalettePage(int template_id, std::vector<zv_edit_button_def> buttons, QWidget* parent)
    : ZvEditTabPage(template_id, parent), defs_(std::move(buttons)) {}

// Further calls do nothing, so the buttons and controls are created once. This work cannot move to
// the constructor, where the virtual AddControls would not reach the derived page.
void ZvEditPalettePage::OnInitDialog() {
    if (initialized_) return;
    initialized_ = true;
    const double s = zv_screen_scale();
    const int w = zv_scale_for_dpi(kButtonWidth, s), h = zv_scale_for_dpi(kButtonHeight, s);
    int i = 0;
    for (const zv_edit_button_def& d : defs_) {
        auto* b = new ZvReplicableCommandButton(d.command, 0, this);
        AddButton(b);
        b->SetIcon(d.icon);
        if (d.text) {
            b->setText(QString::fromUtf8(d.text));
        } else {
            // The caption is the tool tip part of the command's string.
            const std::string text = strings ? strings(d.command) : std::string();
            const size_t cut = text.find('\n');
            // With "abc\ndef" the caption is "def". A string without a line break, or no string
            // source at all, sets no caption here.
            if (cut != std::string::npos) b->setText(QString::fromStdString(text.substr(cut + 1)));
        }
        b->SetFocusRect(true);
        const gdi_rect r = zv_tab_page_button(i++, w, h);
        b->setGeometry(r.left, r.top, r.width(), r.height());
        b->show();
        // The largest bottom edge counts, so a last row that is only partly filled still pushes
        // the controls below every button.
        controls_top_ = std::max(controls_top_, int(r.bottom) + zv_scale_for_dpi(6, s));
    }
    if (defs_.empty()) controls_top_ = zv_scale_for_dpi(3, s);
    // Comes last because the overrides read ControlsTop(), which is final only now.
    AddControls();
}

// The search goes through all descendants, so controls moved into a group box are still found. The
// result is null when no child has the id.
QWidget* ZvEditPalettePage::Control(int id) const {
    for (QWidget* w : findChildren<QWidget*>())
        if (ControlId(w) == id) return w;
    return nullptr;
}

// The id serves both as the control's id and as the command sent. The button takes no focus, so a
// click leaves the focus in the edit being typed in. An empty `before` is skipped.
QPushButton* ZvEditPalettePage::AddCommandButton(int id, const char* text, std::function<void()> before) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    SetControlId(b, id);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, [this, id, before] {
        if (before) before();
        SendCommand(id);
    });
    return b;
}

QCheckBox* ZvEditPalettePage::AddCheck(int id, const char* text) {
    auto* c = new QCheckBox(QString::fromUtf8(text), this);
    SetControlId(c, id);
    c->setFocusPolicy(Qt::NoFocus);
    return c;
}

// The hook is a pointer to a member of the hooks structure, so one function serves the flip,
// rotation and scaling pages. Only user clicks write the setting: creating the box, or checking it
// from code, does not.
QCheckBox* ZvEditPalettePage::AddKeepCheck(int id, int top, std::function<void(int)> zv_edit_tool_hooks::*hook) {
    QCheckBox* keep = AddCheck(id, "元の図形を残す");
    keep->move(zv_scale_for_dpi(8, zv_screen_scale()), top);
    // Each click writes straight into the tools' setting.
    connect(keep, &QCheckBox::clicked, this, [keep, hook] {
        // Looked up at each click, so a hook installed after the page was built is still used, and
        // an empty one is skipped.
        if (auto& set = ZvEditToolHooks().*hook) set(keep->isChecked() ? 1 : 0);
    });
    return keep;
}

// Returns only the edit; the caller fetches the step buttons with Control(updown_id) and puts them
// in its layout. The range limits the steps alone, and typed text is left to the page's rewrite
// rule.
QLineEdit* ZvEditPalettePage::AddNumberEdit(int edit_id, int updown_id, int min, int max, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    SetControlId(edit, edit_id);
    edit->installEventFilter(new digits_only(edit));
    edit->setMaxLength(32);
    auto* steps = new QWidget(parent);
    SetControlId(steps, updown_id);
    auto* column = new QVBoxLayout(steps);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int delta : {1, -1}) {
        auto* b = new QToolButton(steps);
        b->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(16, 11);
        column->addWidget(b);
        // An up-down step sets the buddy's text, which is then checked like
        // a typed change.
        connect(b, &QToolButton::clicked, edit, [edit, delta, min, max] {
            // The step is added before clamping: with 0 to 360, a step up from 360 stays at 360,
            // and a step down from 400 gives 399 and then 360.
            const int v = std::clamp(zv_atoi(edit->text().toStdString()) + delta, min, max);
            edit->setText(QString::number(v));
        });
    }
    return edit;
}

// ---- the plain button pages ----

ZvEditMoveDialog::ZvEditMoveDialog(QWidget* parent)
    : ZvEditPalettePage(150,
                        {{32853, "左右反転", 404}, {32854, "上下反転", 405}, {32855, "線対称", 406}, {32856, "点対称", 407}},
                        parent) {}

void ZvEditMoveDialog::AddControls() {
    AddKeepCheck(2595, ControlsTop(), &zv_edit_tool_hooks::set_keep_on_symmetry);
}

ZvEditPointDialog::ZvEditPointDialog(QWidget* parent)
    : ZvEditPalettePage(151, {{32850, nullptr, 408}, {32852, nullptr, 409}, {32851, nullptr, 410}}, parent) {}

ZvEditStepEtcDialog::ZvEditStepEtcDialog(QWidget* parent)
    : ZvEditPalettePage(157,
                        {{32804, "最前面", 414},
                         {32806, "最背面", 415},
                         {32807, "前面", 416},
                         {32808, "背面", 417},
                         {32799, "ｸﾞﾙｰﾌﾟ解除", 418},
                         {32798, "ｸﾞﾙｰﾌﾟ化", 419}},
                        parent) {}

// ---- the rotation page ----

ZvEditRotateDialog::ZvEditRotateDialog(QWidget* parent)
    : ZvEditPalettePage(146,
                        {{32802, "左90度", 411},
                         {32803, "右90度", 412},
                         {32800, nullptr, 413},
                         {32994, nullptr, 585},
                         {32995, nullptr, 584}},
                        parent) {}

// The edit must exist before the two buttons are made, because their callbacks read it when
// clicked.
void ZvEditRotateDialog::AddControls() {
    const double s = zv_screen_scale();
    auto* group = new QGroupBox(QString::fromUtf8("角度指定"), this);
    auto* row = new QHBoxLayout(group);
    row->addWidget(new QLabel(QString::fromUtf8("角度"), group));
    angle_ = AddNumberEdit(kAngleEdit, kAngleUpDown, 0, 360, group);
    angle_->setFixedWidth(zv_scale_for_dpi(44, s));
    row->addWidget(angle_);
    row->addWidget(Control(kAngleUpDown));
    auto angle = [this] { return zv_atoi(angle_->text().toStdString()); };
    // Left hands over the angle as typed, while right first converts it with
    // zv_rotate_right_angle; the first argument differs too, 21 against 20.
    QPushButton* left = AddCommandButton(32973, "左", [angle] {
        if (auto& set = ZvEditToolHooks().set_rotate_angle) set(21, angle());
    });
    QPushButton* right = AddCommandButton(32974, "右", [angle] {
        if (auto& set = ZvEditToolHooks().set_rotate_angle) set(20, zv_rotate_right_angle(angle()));
    });
    for (QPushButton* b : {left, right}) {
        // AddCommandButton creates the button on the page, so it is moved into the group here. Its
        // click still sends through the page, which the callback captured.
        b->setParent(group);
        b->setFixedWidth(zv_scale_for_dpi(36, s));
        row->addWidget(b);
    }
    group->move(zv_scale_for_dpi(5, s), ControlsTop());
    group->setFixedWidth(zv_scale_for_dpi(203, s));
    // The group's height is asked for only after its row is filled, since the size hint depends on
    // the contents.
    AddKeepCheck(kKeepCheck, ControlsTop() + group->sizeHint().height() + zv_scale_for_dpi(4, s),
                 &zv_edit_tool_hooks::set_keep_on_rotate);
    connect(angle_, &QLineEdit::textChanged, this, [this] { OnAngleChanged(); });
    // Set after the connection, so the starting value passes through the rule as well.
    angle_->setText("0");
}

void ZvEditRotateDialog::OnAngleChanged() {
    rewrite_by_rule(angle_, suppress_, zv_rotate_angle_rewrite);
}

// ---- the scaling page ----

ZvEditScalingDialog::ZvEditScalingDialog(QWidget* parent) : ZvEditPalettePage(147, {}, parent) {}

void ZvEditScalingDialog::AddControls() {
    const double s = zv_screen_scale();
    auto* group = new QGroupBox(QString::fromUtf8("ﾊﾟｰｾﾝﾄ指定"), this);
    auto* column = new QVBoxLayout(group);
    // Builds one labelled line with its edit, step buttons and percent sign, and returns the edit
    // so that the caller can keep it.
    auto add_row = [&](const char* label, int edit_id, int updown_id) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QString::fromUtf8(label), group));
        QLineEdit* edit = AddNumberEdit(edit_id, updown_id, 0, 66536, group);
        edit->setFixedWidth(zv_scale_for_dpi(50, s));
        row->addWidget(edit);
        row->addWidget(Control(updown_id));
        row->addWidget(new QLabel("%", group));
        row->addStretch(1);
        column->addLayout(row);
        return edit;
    };
    vertical_ = add_row("縦", kVerticalEdit, kVerticalUpDown);
    horizontal_ = add_row("横", kHorizontalEdit, kHorizontalUpDown);
    QCheckBox* aspect = AddCheck(kKeepAspect, "縦横比を保つ");
    aspect->setParent(group);
    column->addWidget(aspect);
    // Both texts and the aspect switch are read at the click, and the factors reach the hook
    // before the command is sent.
    QPushButton* apply = AddCommandButton(32809, "拡大･縮小", [this, aspect] {
        const zv_scaling_factors f = zv_scaling_factors_of(vertical_->text().toStdString(),
                                                           horizontal_->text().toStdString(), aspect->isChecked());
        if (auto& set = ZvEditToolHooks().set_scaling_factors) set(f.vertical, f.horizontal);
    });
    apply->setParent(group);
    column->addWidget(apply);
    group->move(zv_scale_for_dpi(5, s), ControlsTop());
    group->setFixedWidth(zv_scale_for_dpi(203, s));
    // Only locks the horizontal edit and leaves its text alone; the switch itself is passed to
    // zv_scaling_factors_of when the command is given.
    connect(aspect, &QCheckBox::toggled, this, [this](bool on) { horizontal_->setEnabled(!on); });
    AddKeepCheck(kKeepCheck, ControlsTop() + group->sizeHint().height() + zv_scale_for_dpi(4, s),
                 &zv_edit_tool_hooks::set_keep_on_scaling);
    // Each edit has its own flag, so a rewrite in one cannot swallow a change in the other.
    connect(vertical_, &QLineEdit::textChanged, this, [this] { OnPercentChanged(vertical_, suppress_vertical_); });
    connect(horizontal_, &QLineEdit::textChanged, this,
            [this] { OnPercentChanged(horizontal_, suppress_horizontal_); });
    vertical_->setText("100");
    horizontal_->setText("100");
}

// The flag is taken by reference because the nested call, made while the text is being replaced,
// must see the same member.
void ZvEditScalingDialog::OnPercentChanged(QLineEdit* edit, bool& suppress) {
    rewrite_by_rule(edit, suppress, zv_scaling_percent_rewrite);
}
