/*
 * Keeps one text, font and colour and moves them between the page and the figures. A text tool or
 * a selection of texts loads them through OnControllerChanged and OnSelectionChanged, and
 * ApplyToStrings writes them into the figures in strings_. OnFontButton changes the font and
 * colour first, then applies. With a vertex-name tool current, typing goes straight to that tool
 * instead. Text is UTF-8 in the edit and Shift-JIS in the figures, so it is converted on each
 * crossing.
 */
#include "editors/plexa/ui/text_page.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "editors/figure/figure_group.h"
#include "editors/figure/shapes/shapes_string.h"
#include "editors/figureui/ui/font_dialog.h"
#include "editors/figureui/view_manager.h"
#include "editors/plexa/tool_page_rules.h"
#include "editors/tools/angle_string_controller.h"
#include "platform/text/encoding.h"

namespace {

zm_logfont default_text_font() {
    zm_logfont f;
    // In points, like every height kept in font_; OnFontButton converts it for the dialog and
    // back.
    f.lfHeight = -10;
    f.lfCharSet = 128;
    f.lfOutPrecision = 4;
    f.lfClipPrecision = 0;
    f.lfQuality = 2;
    f.lfPitchAndFamily = 0x22;
    f.SetFaceName(utf8_to_sjis("ＭＳ ゴシック").value_or(""));
    return f;
}

int run_editor_font_dialog(zm_logfont& font, gdi_color& colour, uint32_t flags) {
    ZvFontDialog dialog(&font, flags);
    dialog.SetColor(colour);
    if (dialog.DoModal() != 1) return 2;
    colour = dialog.GetColor();
    return 1;
}

}  // namespace

ZvDrawStringDialog::ZvDrawStringDialog(QWidget* parent)
    : ZvControllerPropertyDialog(kTemplateId, parent), font_(default_text_font()), run_font_dialog(run_editor_font_dialog) {}

bool ZvDrawStringDialog::OnInitDialog() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    edit_ = new QLineEdit(this);
    SetControlId(edit_, kEdit);
    apply_ = new QPushButton(QString::fromUtf8("更新"), this);
    SetControlId(apply_, kApply);
    font_button_ = new QPushButton(QString::fromUtf8("フォント変更"), this);
    SetControlId(font_button_, kFont);
    grid->addWidget(edit_, 0, 0, 1, 2);
    grid->addWidget(apply_, 1, 0);
    grid->addWidget(font_button_, 1, 1);
    connect(edit_, &QLineEdit::textChanged, this, [this] { OnTextChanged(); });
    connect(apply_, &QPushButton::clicked, this, [this] { ApplyToStrings(); });
    connect(font_button_, &QPushButton::clicked, this, [this] { OnFontButton(); });
    adjustSize();
    return true;
}

int ZvDrawStringDialog::OnControllerChanged(ZcController* controller) {
    auto* text_tool = dynamic_cast<ZcEditStringController*>(controller);
    // Another kind of tool, or none, ends the name mode, so later typing no longer reaches a name
    // tool.
    if (!text_tool) {
        vertex_names_ = false;
        name_tool_ = nullptr;
        if (apply_) apply_->show();
        return 0;
    }
    zc_text_record record;
    // An empty face name counts as no font: the page then keeps the font and colour it had.
    if (text_tool->GetTextRecord(record) && !record.font.FaceName().empty()) {
        font_ = record.font;
        colour_ = record.colour;
    }
    name_tool_ = dynamic_cast<ZcDrawAngleStringController*>(controller);
    vertex_names_ = name_tool_ != nullptr;
    if (apply_) apply_->setVisible(!vertex_names_);
    // The labels are copies of the name tool's template: without a font of
    // its own it takes the page's.
    if (name_tool_ && name_tool_->Template()) {
        ZmString* t = name_tool_->Template();
        zm_logfont own;
        t->GetLogFont(own);
        if (own.FaceName().empty()) {
            zm_logfont old;
            t->SetLogFont(old, font_);
            t->SetTextColor(colour_);
        }
    }
    // The names typed before the tool was chosen count.
    if (name_tool_ && edit_) name_tool_->SetText(utf8_to_sjis(edit_->text().toStdString()).value_or(""));
    return 1;
}

// All or nothing: two texts and a line selected together leave strings_ empty, so applying changes
// none of them. The pointers are not owned and are collected anew at each selection change.
void ZvDrawStringDialog::CollectStrings(ZmGroup* selection) {
    strings_.clear();
    if (!selection) return;
    std::vector<ZmObject*> figures;
    selection->GetAllFigures(figures);
    for (ZmObject* o : figures) {
        auto* s = dynamic_cast<ZmString*>(o);
        if (!s) {
            strings_.clear();
            return;
        }
        strings_.push_back(s);
    }
}

int ZvDrawStringDialog::OnSelectionChanged(ZmGroup* selection) {
    CollectStrings(selection);
    if (strings_.empty()) return 0;
    // The first text stands for the whole selection. With "A" and "B" selected the edit shows "A",
    // and applying turns both into "A".
    ZmString* first = strings_.front();
    if (edit_) {
        const QString text = QString::fromStdString(sjis_to_utf8(first->Text()));
        // Setting an equal text again would still move the cursor and clear the undo history.
        if (edit_->text() != text) edit_->setText(text);
    }
    zm_logfont font;
    first->GetLogFont(font);
    if (!font.FaceName().empty()) {
        font_ = font;
        colour_ = first->GetTextColor();
    }
    return 1;
}

void ZvDrawStringDialog::OnTextChanged() {
    // Text that can't be converted to Shift-JIS arrives as an empty string.
    if (vertex_names_ && name_tool_ && edit_) name_tool_->SetText(utf8_to_sjis(edit_->text().toStdString()).value_or(""));
}

void ZvDrawStringDialog::ApplyToStrings() {
    const std::string text = edit_ ? utf8_to_sjis(edit_->text().toStdString()).value_or("") : std::string();
    for (ZmString* s : strings_) {
        zm_logfont old;
        s->SetLogFont(old, font_);
        s->SetTextColor(colour_);
        // Comes last, so that its update already sees the new font and colour.
        s->SetTextAndUpdate(text);
    }
}

void ZvDrawStringDialog::OnFontButton() {
    // Used when there is no active view or it gives no device context. Otherwise the view's value
    // is rounded to the nearest whole number, 95.6 to 96.
    int dpi = 96;
    if (ZvViewWindow* view = ZvViewManager::GetInstance()->GetActiveView())
        if (std::unique_ptr<gdi_dc> dc = view->ClientDC()) dpi = int(dc->caps().dpi_y + 0.5);
    // The dialog gets copies, so a cancel leaves font_ and colour_ as they were.
    zm_logfont font = font_;
    font.lfHeight = zv_font_height_to_device(font.lfHeight, dpi);
    gdi_color colour = colour_;
    if (!run_font_dialog || run_font_dialog(font, colour, 0x101) != 1) return;
    // Must use the same dpi as the conversion before the dialog, or the height would change with
    // each visit.
    font.lfHeight = zv_font_height_to_points(font.lfHeight, dpi);
    font_ = font;
    colour_ = colour;
    ApplyToStrings();
}
