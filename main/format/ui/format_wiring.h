// The formatting bars wired to the formatting commands: the command table's
// handlers of the character and paragraph bars, which record the pressed
// control in the view's format state, run the command of the main window's
// formatting block and give the keyboard back to the view.
#pragma once

#include <functional>
#include <vector>

#include "main/format/text_border_state.h"

class CEditCommands;
class CLockBar;
class CToolBarEdit;
class DummyView;
class command_table;

class format_wiring {
  public:
    // sync brings the editing commands' document level with the view before
    // each command.
    format_wiring(CEditCommands& commands, DummyView& view, std::function<void()> sync);

    // Registers the bars' commands and connects their controls.
    void attach(command_table& table, CToolBarEdit& chars, CLockBar& paragraph);
    // The border kinds of the options file (read when the main window is
    // created); -1 when the list is missing.
    int load_border_kinds(const std::filesystem::path& options_file);

    TextBorderState& state() { return state_; }
    TypingFormat& format() { return format_; }
    document_font_defaults& defaults() { return defaults_; }

    void OnStyleToggle(int id);
    void OnAlign(int id);
    void OnStep(int id);
    void OnFontControl(int id);

  private:
    bool editable() const;
    void done();

    CEditCommands& commands_;
    DummyView& view_;
    std::function<void()> sync_;
    CToolBarEdit* chars_ = nullptr;
    CLockBar* paragraph_ = nullptr;
    TypingFormat format_;
    document_font_defaults defaults_;
    std::vector<BorderKindEntry> kinds_;
    TextBorderState state_;
};
