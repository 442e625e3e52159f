// The formatting bars wired to the formatting commands: the command table's
// handlers of the character and paragraph bars, which record the pressed
// control in the view's format state, run the command of the main window's
// formatting block and give the keyboard back to the view.
#pragma once

#include <functional>
#include <vector>

#include "main/commands/clipboard_parts.h"
#include "main/document/records/kept_spacing.h"
#include "main/format/format_sync.h"
#include "main/format/formula_format.h"
#include "main/format/image_format.h"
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
    CFormulaFormatCmd& formula_format() { return formula_; }
    CImageFormatCmd& image_format() { return image_; }
    // The run's kept line spacing and the options file the bulk conversion
    // reads its sizes from (the main window's, set after construction).
    void set_bulk_sources(kept_line_spacing* kept, std::filesystem::path options_file) {
        kept_ = kept;
        options_file_ = std::move(options_file);
    }
    TypingFormat& format() { return format_; }
    document_font_defaults& defaults() { return defaults_; }

    // `DummyView::SyncFormatToolbar`: the bars and the typing format show
    // the format at the caret or the selection's shared format (in print
    // edit, answer-sheet editing and a user problem's edit only).
    void SyncFormatToolbar();
    // What typed text takes from the character bar: the two font boxes'
    // entries and the size box's number (points). A box without a chosen
    // entry gets its default chosen first ("ＭＳ 明朝", else its first entry;
    // the Latin box's default entry); the size box without one gives entry
    // 5. The names and the size also go into the typing format.
    void typing_fonts(std::string& jfont, std::string& lfont, float& size);
    // The enabled state of the bars' controls from their rules.
    void update_states();
    // The last sync (the object marks and the vertical position the rules
    // read).
    const format_sync_result& last_sync() const { return sync_result_; }
    // The bars' lists as the sync reads them.
    format_bar_lists bar_lists() const;

    // A paragraph bar command (alignment, vertical alignment, indent and
    // spacing steps) the table editor runs on whole cells when the selection
    // spans cells of a table, or, for the vertical alignment, on the caret's
    // cell; true when it took the command.
    std::function<bool(int id)> table_mode;

    void OnStyleToggle(int id);
    void OnAlign(int id);
    void OnStep(int id);
    void OnFontControl(int id);
    // "枠囲みの設定": the border dialog over the selection.
    void OnBorderDialog();
    // "文字の均等割付": the justification dialog over the run at the caret
    // or the selected characters.
    void OnCharJustify();
    // "囲い文字の設定": the enclosed-character dialog over the selection.
    void OnEnclosedChar();
    // "数式の書式設定" (mode 1) and the figure's "図の書式設定" (mode 2).
    void OnFormulaFormat(int mode);
    // "書式の一括変換".
    void OnBulkFormat();
    // "段落プロパティ" and "図の書式設定".
    void OnParagraphProperties();
    void OnImageFormat();
    bool ParagraphPropertiesEnabled() const;
    // The enable rules of these openers.
    bool EnclosedCharEnabled() const;
    bool FormulaFormatEnabled() const;
    bool BulkFormatEnabled() const;
    bool BorderCommandEnabled() const;
    // `CheckCaretFrameForInsert` gives 1 for the caret's frame.
    bool CommandsRefuseInsert() const;

  private:
    part_folder_place parts_place() const;
    bool editable() const;
    void done(int changed);
    bool enabled(int id) const;
    int32_t* toggle_field(int id);
    void show_toggles();

    CEditCommands& commands_;
    DummyView& view_;
    std::function<void()> sync_;
    CToolBarEdit* chars_ = nullptr;
    CLockBar* paragraph_ = nullptr;
    command_table* table_ = nullptr;
    int menu_choice_ = 0;  // an underline kind was just chosen from the menu
    int fonts_initialised_ = 0;
    format_sync_result sync_result_;
    TypingFormat format_;
    document_font_defaults defaults_;
    std::vector<BorderKindEntry> kinds_;
    TextBorderState state_;
    CFormulaFormatCmd formula_;
    CImageFormatCmd image_;
    kept_line_spacing* kept_ = nullptr;
    kept_line_spacing own_kept_;
    std::filesystem::path options_file_;
};
