#include "main/format/ui/format_wiring.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

#include "main/app/command_table.h"
#include "main/app/message_box.h"
#include "main/commands/edit_commands.h"
#include "main/format/format_bars.h"
#include "main/format/ui/tool_bar_edit.h"
#include "main/view/ui/dummy_view.h"

format_wiring::format_wiring(CEditCommands& commands, DummyView& view, std::function<void()> sync)
    : commands_(commands), view_(view), sync_(std::move(sync)) {
    text_border_env env;
    env.commands = &commands_;
    env.format = &format_;
    env.border_kinds = &kinds_;
    env.defaults = &defaults_;
    env.ask = [](int number) { return ShowMessage(number, MSG_OK_CANCEL, {}, MSG_ICON_QUESTION) == ANSWER_OK; };
    env.release_button = [this](int id) {
        if (chars_)
            if (QAction* a = chars_->button(id)) a->setChecked(false);
    };
    env.listed_jfont = [this] {
        return chars_ && chars_->japanese_list() ? chars_->japanese_list()->currentText().toStdString() : std::string();
    };
    env.listed_lfont = [this] {
        return chars_ && chars_->western_list() ? chars_->western_list()->currentText().toStdString() : std::string();
    };
    state_.attach(env);
}

int format_wiring::load_border_kinds(const std::filesystem::path& options_file) {
    return LoadBorderKinds(kinds_, options_file);
}

bool format_wiring::editable() const {
    return view_.m_bEditEnabled != 0;
}

void format_wiring::done() {
    view_.setFocus();
}

void format_wiring::attach(command_table& table, CToolBarEdit& chars, CLockBar& paragraph) {
    chars_ = &chars;
    paragraph_ = &paragraph;
    for (int id = CMD_FORMAT_BOLD; id <= CMD_FORMAT_SUBSCRIPT; ++id)
        table.add(id, ROUTE_FRAME, [this](int i) { OnStyleToggle(i); });
    table.add(CMD_FORMAT_BORDER_TOGGLE, ROUTE_FRAME, [this](int i) { OnStyleToggle(i); });
    table.add_range(CMD_ALIGN_LEFT, CMD_ALIGN_JUSTIFY, ROUTE_FRAME, [this](int i) { OnAlign(i); });
    table.add_range(CMD_INDENT_DECREASE, CMD_SPACE_AFTER_DECREASE, ROUTE_FRAME, [this](int i) { OnStep(i); });
    for (int id : {int(CMD_FORMAT_JFONT), int(CMD_FORMAT_LFONT), int(CMD_FORMAT_SIZE), int(CMD_FORMAT_COLOUR)})
        table.add(id, ROUTE_FRAME, [this](int i) { OnFontControl(i); });
    // Vertical alignment needs the table editor: greyed until it exists.
    table.add_range(CMD_VALIGN_TOP, CMD_VALIGN_BOTTOM, ROUTE_FRAME, {},
                    [](int, command_state& s) { s.enabled = false; });
    QObject::connect(&chars, &CToolBarEdit::command, &chars, [&table](int id) { table.execute(id); });
    QObject::connect(&paragraph, &CLockBar::command, &paragraph, [&table](int id) { table.execute(id); });
    if (QMenu* m = chars.underline_menu())
        for (QAction* a : m->actions())
            QObject::connect(a, &QAction::triggered, &chars, [this, a, &table] {
                format_.underline_kind = a->data().toInt();
                if (QAction* b = chars_->button(CMD_FORMAT_UNDERLINE)) b->setChecked(true);
                table.execute(CMD_FORMAT_UNDERLINE);
            });
    for (int id : {int(CMD_VALIGN_TOP), int(CMD_VALIGN_MIDDLE), int(CMD_VALIGN_BOTTOM)})
        if (QAction* a = paragraph.button(id)) a->setEnabled(false);
}

void format_wiring::OnStyleToggle(int id) {
    QAction* a = chars_ ? chars_->button(id) : nullptr;
    if (!editable()) {
        if (a) a->setChecked(!a->isChecked());
        return;
    }
    if (sync_) sync_();
    const int32_t on = a && a->isChecked() ? 1 : 0;
    int code = 0;
    switch (id) {
        case CMD_FORMAT_BOLD: format_.bold = on, code = 0; break;
        case CMD_FORMAT_UNDERLINE: format_.underline = on, code = 1; break;
        case CMD_FORMAT_ITALIC: format_.italic = on, code = 2; break;
        case CMD_FORMAT_SUPERSCRIPT: format_.superscript = on, code = 3; break;
        case CMD_FORMAT_SUBSCRIPT: format_.subscript = on, code = 4; break;
        default: format_.border = on, code = 11; break;
    }
    state_.ToggleCharStyle(code, code == 1 ? format_.underline_kind : 0);
    done();
}

void format_wiring::OnAlign(int id) {
    if (!editable()) return;
    if (sync_) sync_();
    QAction* pressed = paragraph_ ? paragraph_->button(id) : nullptr;
    // The button was checked before the press when Qt unchecked it now.
    const bool was_checked = pressed && !pressed->isChecked();
    static constexpr int32_t values[] = {1, 2, 3, 4};
    format_.align = was_checked ? 0 : values[id - CMD_ALIGN_LEFT];
    if (paragraph_)
        for (int k = CMD_ALIGN_LEFT; k <= CMD_ALIGN_JUSTIFY; ++k)
            if (QAction* a = paragraph_->button(k)) a->setChecked(!was_checked && k == id);
    state_.AlignParagraph(5 + (id - CMD_ALIGN_LEFT));
    done();
}

void format_wiring::OnStep(int id) {
    if (!editable()) return;
    if (sync_) sync_();
    switch (id) {
        case CMD_INDENT_DECREASE: state_.StepLeftIndent(2); break;
        case CMD_INDENT_INCREASE: state_.StepLeftIndent(1); break;
        case CMD_SPACE_BEFORE_INCREASE: state_.StepSpaceBefore(1); break;
        case CMD_SPACE_BEFORE_DECREASE: state_.StepSpaceBefore(2); break;
        case CMD_SPACE_AFTER_INCREASE: state_.StepSpaceAfter(1); break;
        case CMD_SPACE_AFTER_DECREASE: state_.StepSpaceAfter(2); break;
        default: break;
    }
    done();
}

void format_wiring::OnFontControl(int id) {
    if (!editable() || !chars_) return;
    if (sync_) sync_();
    const auto shown_size = [this] {
        return chars_->size_list() ? recorded_size(chars_->size_list()->currentText().toDouble()) : 0.0f;
    };
    int kind = 0;
    if (id == CMD_FORMAT_JFONT && chars_->japanese_list()) {
        format_.jfont = chars_->japanese_list()->currentText().toStdString();
        format_.size = shown_size();
        format_.size_set = 1;
        kind = 1;
    } else if (id == CMD_FORMAT_LFONT && chars_->western_list()) {
        format_.lfont = chars_->western_list()->currentText().toStdString();
        format_.size = shown_size();
        format_.size_set = 1;
        kind = 2;
    } else if (id == CMD_FORMAT_SIZE) {
        format_.size = shown_size();
        format_.size_set = 1;
        kind = 3;
    } else if (id == CMD_FORMAT_COLOUR && chars_->colour_menu()) {
        const QList<QAction*> entries = chars_->colour_menu()->actions();
        const int i = std::clamp(chars_->colour_index, 0, int(entries.size()) - 1);
        const QStringList rgb = entries.isEmpty() ? QStringList{"0", "0", "0"} : entries[i]->data().toString().split(',');
        format_.red = rgb.value(0).toInt();
        format_.green = rgb.value(1).toInt();
        format_.blue = rgb.value(2).toInt();
        kind = 4;
    }
    if (kind) state_.ApplyFontAttribute(kind);
    done();
}
