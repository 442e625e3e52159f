// The main window's editing commands wired to the worksheet view: the
// worksheet document the commands edit (kept level with the text the view
// shows and composed through the view, so that what the commands read of
// the composed segments is what the view drew), the Edit menu's Undo, Redo,
// Delete and Select All, and the view's Delete and Backspace keys.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "main/app/command_table.h"
#include "main/app/undo_commands.h"
#include "main/format/typing_format.h"

class CTreeRec;
class DummyView;
class QWidget;

class CPrintDoc;

// The status bar's print name: the print at the caret's, cut to 15
// characters (none while problems are chosen).
void ShowPrintNameAtCaret(DummyView& view, CPrintDoc& doc);

class edit_wiring {
  public:
    edit_wiring(DummyView& view, fcmini_ctx& ctx, mondai_array& problems, PrintTable& prints);
    ~edit_wiring();

    // Registers the commands in the table and the keys on the view.
    void attach(command_table& table, QWidget& key_owner);

    // A change of the worksheet tree by the search window (issuing): begun
    // with the history caught up with the view, ended by filing the view's
    // rebuilt worksheet and the document's tree as one undo step.
    void begin_tree_change();
    void end_tree_change();
    // The view's rebuild took an undo baseline: the rebuilt worksheet (unless
    // tree_only) and the document's tree filed as one state after the state
    // before the command.
    void file_rebuild(bool tree_only);
    // The view rebuilt the worksheet of the current state (a changed answer
    // sheet built again from its print): the document and the history's
    // current state take the rebuilt text, and the history stays.
    void adopt_rebuild();
    // Undo and redo reached a state with another tree: the search window's
    // tree and the problem array follow it.
    std::function<void(const CTreeRec& tree)> restore_tree;
    // A store changed the worksheet shown (not one that left it as it was).
    std::function<void()> text_changed;
    // The stored text composed through the view for a command that names a
    // failure itself (paste, cut): 0, or the composer's error code (-1 when
    // none), and no message of the view's.
    int compose_for_command();
    // Typed text at the view's selection in the typing format: 1 stored.
    int type_text(const std::string& text);
    // The format state the typed text takes (the formatting bars'); unset:
    // one of its own, every toggle off.
    void set_typing_format(TypingFormat* format) { typing_format_ = format; }
    // The bars' two font names and size for typed text (UTF-8, points).
    void set_font_source(std::function<void(std::string& jfont, std::string& lfont, float& size)> source) {
        font_source_ = std::move(source);
    }

    CEditCommands& commands() { return commands_; }
    CPrintDoc& document() { return doc_; }
    edit_menu_host& host() { return host_; }
    edit_view_flags& flags() { return flags_; }

  private:
    void sync();
    int compose();
    int compose_through_view(bool report);
    void take_text(std::string& text);
    void take_shown_form(const std::string& text);
    // Whether the document holds the text the view shows, by the texts'
    // serials when the two were last found alike, else by their bytes.
    bool holds_shown_text();
    void note_texts_alike();

    DummyView& view_;
    fcmini_ctx& ctx_;
    CPrintDoc doc_;
    CEditCommands commands_;
    edit_menu_host host_;
    edit_view_flags flags_;
    worksheet_view_state state_;
    print_undo_state print_undo_;
    print_table_env print_env_;
    // An undo or redo gave the tree back: the view's next rebuild shows the
    // state reached.
    bool tree_restored_ = false;
    // The selection Select All made; another one clears the select-all state.
    int select_anchor_ = -1, select_caret_ = -1;
    // The document's and the view's texts when they were last alike: their
    // serials, and the document text's buffer and size.
    struct texts_alike {
        uint64_t doc_serial = 0, view_serial = 0;
        const char* doc_data = nullptr;
        std::size_t size = 0;
        bool known = false;
    } alike_;
    TypingFormat own_format_;
    TypingFormat* typing_format_ = nullptr;
    std::function<void(std::string&, std::string&, float&)> font_source_;
};
