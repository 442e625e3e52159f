/*
 * Joins the character and paragraph bars, the format commands and their dialogs to the worksheet a
 * view shows. The constructor gives the border, formula and image command objects the callbacks
 * through which they reach the bars, the view and the dialogs; attach then enters the handlers and
 * their enabling rules in the command table and routes the bars' signals through it. A handler
 * typically brings the editing document up to date with sync_, offers the command to table_mode,
 * changes format_ and runs the command, and done closes it. In the other direction
 * SyncFormatToolbar reads the format at the caret or selection into format_, sync_result_ and the
 * view's caret flags, and the shared enabling rule works from those stored results.
 */
#include "main/format/ui/format_wiring.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTimer>

#include "main/app/command_ids.h"
#include "main/app/command_table.h"
#include "main/app/message_box.h"
#include "main/app/settings_message_ui.h"
#include "main/commands/edit_commands.h"
#include "main/format/format_bars.h"
#include "main/format/format_sync.h"
#include "main/compose/caret_stops.h"
#include "main/app/clipboard_commands.h"
#include "main/commands/object_parts.h"
#include "main/document/edit_blocks.h"
#include "main/document/print_at_caret.h"
#include "main/editengine/run_selection.h"
#include "main/editengine/object_sizes.h"
#include "main/editengine/segment_lookups.h"
#include "main/format/ui/bulk_trans_dlg.h"
#include "main/format/ui/char_justify_dlg.h"
#include "main/format/ui/enc_property_dlg.h"
#include "main/format/ui/formula_layout_dlg.h"
#include "main/format/ui/image_property_dlg.h"
#include "main/format/ui/paragraph_property_dlg.h"
#include "main/format/ui/text_border_dialog.h"
#include "main/view/caret_model.h"
#include "main/view/caret_restore.h"
#include "main/view/selection_lookups.h"
#include "main/format/ui/tool_bar_edit.h"
#include "main/view/ui/dummy_view.h"

// The callbacks capture this and look at chars_ only when they are called, so the object can be
// built before attach supplies the bars; until then they answer with an empty name or a size of 0.
// Because they hold this and pointers to members, the object must stay at its address while the
// commands can run.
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
    env.cancel_formula_edit = [this] { view_.CancelFormulaEdit(); };
    env.restyle_formulas = [this](int kind, std::string& text) {
        formula_restyle_request r;
        r.kind = kind;
        r.points = format_.size;
        // Packs the colour with red in the lowest byte: red 255, green 128, blue 0 gives 0x0080FF.
        // The masks keep a component outside 0 to 255 from spilling into its neighbour.
        r.colour = uint32_t(format_.red & 0xFF) | uint32_t(format_.green & 0xFF) << 8 |
                   uint32_t(format_.blue & 0xFF) << 16;
        // Each part's files as they are now go with the state before this
        // edit, the rewritten ones with the edit: Undo and Redo bring back
        // the pictures that belong to the sizes in the text. The parts are
        // found as the view finds the ones it rewrites.
        part_path_view paths;
        paths.work_mode = view_.work_mode;
        paths.print_choice = view_.selected_print_id();
        paths.problems = &view_.problems();
        paths.mydb_edit = view_.IsMyDbEditState();
        for (const selected_formula_part& part : SelectedFormulaParts(view_.context(), paths)) {
            commands_.KeepPartFiles(part.document);
            // The second copy is optional: an empty path means there is none to keep.
            if (const std::filesystem::path second = SecondPartsCopy(part.document); !second.empty())
                commands_.KeepPartFiles(second);
        }
        // Only measured parts enter the map, so a part without a measurement puts no size into the
        // text. The map is keyed by object id, so an id that occurs twice keeps the size measured
        // last.
        std::map<std::string, object_part_size> sizes;
        for (const restyled_formula_part& p : view_.RestyleSelectedFormulas(r))
            if (p.measured) sizes[p.object_id] = {p.width, p.height};
        WriteObjectSizesInPlace(text, sizes);
    };
    env.ui = program_settings_ui();
    env.open_border_dialog = [this] {
        CTextBorderDialog dialog(state_, kinds_, view_.window());
        dialog.exec();
    };
    env.open_justify_dialog = [this] {
        CCharJustifyDlg dialog(state_, view_.window());
        dialog.exec();
    };
    env.open_enclosed_dialog = [this] {
        CEncPropertyDlg dialog(state_, view_.window());
        dialog.exec();
    };
    env.listed_size = [this] {
        QComboBox* b = chars_ ? chars_->size_list() : nullptr;
        // Entry 0 counts as no size, like an empty selection, because the first entry of the size
        // box may be blank.
        return b && b->currentIndex() > 0 ? b->currentText().toFloat() : 0.0f;
    };
    state_.attach(env);

    formula_format_env f;
    f.commands = &commands_;
    f.selected_object = [this] { return view_.hit_object_index; };
    f.reimport_kind = [this] {
        return commands_.env().flags ? commands_.env().flags->object_kind : 0;
    };
    f.part_folder = [this](int segment) { return GetObjectPartFolder(parts_place(), segment); };
    f.open_dialog = [this](const formula_layout_request& r) {
        CFormulaLayoutDlg dialog(formula_, r, view_.window());
        dialog.exec();
    };
    f.ui = program_settings_ui();
    formula_.attach(f);

    image_format_env i;
    i.commands = &commands_;
    i.selected_object = f.selected_object;
    i.part_folder = [this](int32_t head_kind, int32_t problem) {
        return BuildPartsFolderPath(parts_place(), problem, head_kind);
    };
    i.open_dialog = [this](const image_format_request& r) {
        CImagePropertyDlg dialog(image_, r, view_.window());
        dialog.exec();
    };
    // The image command works with the same formula command object the bars use, which has been
    // attached just above.
    i.formula = &formula_;
    i.ui = f.ui;
    image_.attach(i);
}

// Where the parts of the shown worksheet lie, as the view shows it.
part_folder_place format_wiring::parts_place() const {
    part_folder_place p;
    p.segs = &view_.context();
    p.paths.work_mode = view_.work_mode;
    p.paths.problems = &view_.problems();
    p.display_state = view_.display_state();
    const PrintTable* table = commands_.env().prints;
    // The prints are listed in table order; without a table the list stays empty and the caret's
    // print is not looked up either.
    if (table)
        for (int32_t i = 0; i < table->count; ++i) p.paths.prints.push_back({table->records[std::size_t(i)].print_id, 1});
    if (commands_.env().view) p.paths.print_choice = commands_.env().view->current_print;
    int32_t index = 0;
    // The index is checked against the table before use, because it comes from the document while
    // the ids come from the print table. If any condition fails, caret_print_id keeps its default.
    if (table && commands_.env().doc && FindPrintAtCaret(*commands_.env().doc, index) && index >= 0 &&
        index < table->count)
        p.caret_print_id = table->records[std::size_t(index)].print_id;
    return p;
}

// Fills the list that the border command and its dialog already refer to, so kinds loaded after
// construction reach them without attaching again.
int format_wiring::load_border_kinds(const std::filesystem::path& options_file) {
    return LoadBorderKinds(kinds_, options_file);
}

bool format_wiring::editable() const {
    return view_.m_bEditEnabled != 0;
}

void format_wiring::done(int changed) {
    // A changed document was redrawn: the bars show the format at the new
    // caret. A command that changed nothing (a toggle for typing) leaves
    // them as the command set them.
    if (changed > 0) SyncFormatToolbar();
    // The focus returns to the view whether or not anything changed, so that typing goes on in the
    // worksheet after a box or dialog was used.
    view_.setFocus();
}

// Copies what the bars offer, keeping the order of their entries, so that the entry numbers
// SyncFormatState returns can be used directly as positions in the bars' lists. A custom colour
// entry is represented by the custom colour chosen at the moment. Without a character bar the
// lists are empty.
format_bar_lists format_wiring::bar_lists() const {
    format_bar_lists l;
    if (!chars_) return l;
    for (const ColourEntry& c : chars_->colours) l.colours.push_back(c.custom ? chars_->custom_colour : c.colour);
    for (const BorderKindEntry& u : chars_->underlines) l.underline_kinds.push_back(u.kind);
    const auto texts = [](QComboBox* b, std::vector<std::string>& out) {
        if (b)
            for (int i = 0; i < b->count(); ++i) out.push_back(b->itemText(i).toStdString());
    };
    texts(chars_->japanese_list(), l.jfonts);
    texts(chars_->western_list(), l.lfonts);
    texts(chars_->size_list(), l.sizes);
    return l;
}

namespace {

// Carries out one font box decision: KEEP leaves the box alone, CLEAR shows no entry, and
// otherwise the name is selected. A name the lists don't know is dropped unless the choice allows
// the default, and a name the box itself lacks leaves its selection unchanged. The callers pass
// which as 0 for the Japanese box and 1 for the western one.
void show_box(QComboBox* box, const font_box_choice& c, const format_bar_lists& lists, int which) {
    if (!box || c.action == font_box_choice::KEEP) return;
    if (c.action == font_box_choice::CLEAR) {
        box->setCurrentIndex(-1);
        return;
    }
    std::string name = c.name;
    if (FindFontNameEntry(lists, which, name) == 0 && !c.or_default) return;
    if (const int at = box->findText(QString::fromStdString(name)); at >= 0) box->setCurrentIndex(at);
}

}  // namespace

// Reads the format at the caret, or over the selection, and shows it on both bars. Everything is
// worked out before anything is stored, so each early return leaves the bars, format_ and the
// view's flags as they were.
void format_wiring::SyncFormatToolbar() {
    fcmini_ctx& ctx = view_.context();
    if (!chars_ || ctx.seg_count <= 0) return;
    CaretInfo info;
    CaretContextFlags flags;
    format_sync_input in;
    in.work_mode = view_.work_mode;
    in.display_state = view_.display_state();
    in.selection = caret_has_selection(ctx);
    if (in.selection) {
        int found = 0;
        if (GetSelectionFormatState(ctx, ctx.caret_rec, ctx.anchor_rec, 0, 0, info, found, flags) != 0) return;
        // The formula and figure queries write into a separate probe, since info and flags must
        // keep the answer for the whole selection. The found count is reset before each query so
        // that an earlier hit can't be taken for a new one.
        CaretInfo probe;
        CaretContextFlags f2;
        found = 0;
        in.has_formula = GetSelectionFormatState(ctx, ctx.caret_rec, ctx.anchor_rec, FSEG_FORMULA, 1, probe, found, f2) == 0 && found;
        found = 0;
        in.has_figure = GetSelectionFormatState(ctx, ctx.caret_rec, ctx.anchor_rec, FSEG_FIGURE, 1, probe, found, f2) == 0 && found;
    } else if (GetCaretInfo(ctx, ctx.caret_rec, ctx.anchor_rec, info, flags) != 0) {
        return;
    }
    in.info = &info;
    in.font_table = &ctx.fonts;
    in.worksheet_held = view_.worksheet_held != 0;
    in.fonts_initialised = fonts_initialised_ != 0;
    const format_bar_lists lists = bar_lists();
    const format_sync_result r = SyncFormatState(in, lists);
    if (!r.applies) return;
    // The result and the caret flags have to be stored before update_states at the end, because
    // enabled() reads them from here.
    sync_result_ = r;
    view_.caret_info = info;
    view_.caret_flags = flags;
    // This only ever sets the mark; a later pass without the flag does not take it back.
    if (r.fonts_initialised) fonts_initialised_ = 1;
    // format_ must be updated before show_toggles, which checks the buttons from its fields.
    ApplySyncToTypingFormat(r, lists, format_);
    show_toggles();
    chars_->ChooseColour(r.colour_entry);
    if (r.underline) chars_->ChooseUnderline(r.underline_entry);
    if (paragraph_) {
        // align_state counts from 1 in button order, so 1 checks the left button and any value
        // outside the group leaves all of them unchecked.
        for (int k = CMD_ALIGN_LEFT; k <= CMD_ALIGN_JUSTIFY; ++k)
            if (QAction* a = paragraph_->button(k)) a->setChecked(r.align_state == k - CMD_ALIGN_LEFT + 1);
        // cell_state continues the numbering at 5: 5 checks the top button and 6 the one after it.
        for (int k = CMD_VALIGN_TOP; k <= CMD_VALIGN_BOTTOM; ++k)
            if (QAction* a = paragraph_->button(k)) {
                // An action shows a checked state only when it is checkable, so this comes first.
                a->setCheckable(true);
                a->setChecked(r.cell_state == k - CMD_VALIGN_TOP + 5);
            }
    }
    show_box(chars_->japanese_list(), r.jbox, lists, 0);
    show_box(chars_->western_list(), r.lbox, lists, 1);
    // A size entry of -2 means leave the box as it is, while -1 clears its selection.
    if (QComboBox* sizes = chars_->size_list(); sizes && r.size_entry != -2) sizes->setCurrentIndex(r.size_entry);
    update_states();
}

// Gives the fonts and size for typing and records them in format_ as well. It can change the bars:
// a font box without a selection gets its fallback entry selected. Without a character bar the
// three outputs stay untouched, and an empty font box yields an empty name.
void format_wiring::typing_fonts(std::string& jfont, std::string& lfont, float& size) {
    if (!chars_) return;
    const auto chosen = [](QComboBox* box, int fallback) {
        if (!box || box->count() == 0) return std::string();
        // findText returns -1 when the default face is not listed, and the maximum turns that into
        // the first entry.
        if (box->currentIndex() < 0) box->setCurrentIndex(std::max(0, fallback));
        return box->currentText().toStdString();
    };
    QComboBox* jbox = chars_->japanese_list();
    jfont = chosen(jbox, jbox ? jbox->findText(QString::fromUtf8(kDefaultJapaneseFace)) : 0);
    lfont = chosen(chars_->western_list(), chars_->western_default);
    format_.jfont = jfont;
    format_.lfont = lfont;
    // Entry 5 is the fallback size, so the box needs at least six entries; with fewer, size and
    // format_.size keep their values.
    if (QComboBox* sizes = chars_->size_list(); sizes && sizes->count() > 5) {
        const int i = sizes->currentIndex();
        const QString text = i < 0 || (i == 0 && sizes->itemText(0).isEmpty()) ? sizes->itemText(5) : sizes->currentText();
        size = text.toFloat();
        format_.size = size;
    }
}

// The shared enabling rule of the style, font, alignment and step commands. It judges by what the
// last SyncFormatToolbar stored, not by a fresh look at the caret, so a caret move shows here only
// after that has run.
bool format_wiring::enabled(int id) const {
    const CaretContextFlags& f = view_.caret_flags;
    format_rule_input in;
    in.editing = view_.m_bEditEnabled != 0;
    // The object fields are handed over inverted: a zero in the sync result becomes true.
    in.object11 = sync_result_.object11 == 0;
    in.object14 = sync_result_.object14 == 0;
    // A value of 1 sets only box, and 2 sets both box and box_content.
    in.box = f.box_content_selected != 0;
    in.box_content = f.box_content_selected == 2;
    in.vertical = sync_result_.vertical;
    in.flags = &f;
    const auto checked = [this](int k) {
        QAction* a = paragraph_ ? paragraph_->button(k) : nullptr;
        return a && a->isChecked();
    };
    // Taken from the buttons as shown, so a press counts at once, before the next synchronisation.
    in.centre_or_right_checked = checked(CMD_ALIGN_CENTRE) || checked(CMD_ALIGN_RIGHT);
    return FormatCommandEnabled(id, in, view_.context());
}

void format_wiring::update_states() {
    if (!table_) return;
    const auto apply = [this](QToolBar* bar) {
        // Actions without an id, such as separators, give 0 here and are left alone, as are the
        // two font labels. The others take their state from the table, which asks the rule
        // registered for the id.
        for (QAction* a : bar->actions())
            if (const int id = a->data().toInt(); id > 0 && id != CMD_FORMAT_LABEL_JAPANESE && id != CMD_FORMAT_LABEL_WESTERN)
                a->setEnabled(table_->query(id).enabled);
    };
    if (chars_) apply(chars_);
    if (paragraph_) apply(paragraph_);
}

// Registers the handlers and connects both bars. The handlers and connections hold this and a
// reference to the table, so both must outlive the bars' use; the connections themselves end with
// the bar given as their context object.
void format_wiring::attach(command_table& table, CToolBarEdit& chars, CLockBar& paragraph) {
    chars_ = &chars;
    paragraph_ = &paragraph;
    const command_updater rule = [this](int i, command_state& s) { s.enabled = enabled(i); };
    for (int id = CMD_FORMAT_BOLD; id <= CMD_FORMAT_SUBSCRIPT; ++id)
        table.add(id, ROUTE_FRAME, [this](int i) { OnStyleToggle(i); }, rule);
    table.add(CMD_FORMAT_BORDER_TOGGLE, ROUTE_FRAME, [this](int i) { OnStyleToggle(i); }, rule);
    // The commands from here to the justify dialog have rules of their own, which look at the
    // view's current caret and selection instead of the stored flags.
    table.add(CMD_FORMAT_BORDER, ROUTE_FRAME, [this](int) { OnBorderDialog(); },
              [this](int, command_state& s) { s.enabled = BorderCommandEnabled(); });
    table.add(CMD_FORMAT_ENCLOSED, ROUTE_FRAME, [this](int) { OnEnclosedChar(); },
              [this](int, command_state& s) { s.enabled = EnclosedCharEnabled(); });
    table.add(CMD_FORMAT_FORMULA, ROUTE_FRAME, [this](int) { OnFormulaFormat(FORMAT_MODE_FORMULA); },
              [this](int, command_state& s) { s.enabled = FormulaFormatEnabled(); });
    table.add(CMD_FORMAT_BULK, ROUTE_FRAME, [this](int) { OnBulkFormat(); },
              [this](int, command_state& s) { s.enabled = BulkFormatEnabled(); });
    table.add(CMD_FORMAT_PARAGRAPH, ROUTE_FRAME, [this](int) { OnParagraphProperties(); },
              [this](int, command_state& s) { s.enabled = ParagraphPropertiesEnabled(); });
    table.add(CMD_FORMAT_FIGURE, ROUTE_FRAME, [this](int) { OnImageFormat(); },
              [this](int, command_state& s) { s.enabled = FormulaFormatEnabled(); });
    table.add(CMD_FORMAT_JUSTIFY, ROUTE_FRAME, [this](int) { OnCharJustify(); },
              [this](int, command_state& s) { s.enabled = editable() && JustifyDialogEnabled(view_.context()); });
    table.add_range(CMD_ALIGN_LEFT, CMD_ALIGN_JUSTIFY, ROUTE_FRAME, [this](int i) { OnAlign(i); }, rule);
    table.add_range(CMD_INDENT_DECREASE, CMD_SPACE_AFTER_DECREASE, ROUTE_FRAME, [this](int i) { OnStep(i); }, rule);
    for (int id : {int(CMD_FORMAT_JFONT), int(CMD_FORMAT_LFONT), int(CMD_FORMAT_SIZE), int(CMD_FORMAT_COLOUR)})
        table.add(id, ROUTE_FRAME, [this](int i) { OnFontControl(i); }, rule);
    // The cells' vertical alignment is the table editor's.
    table.add_range(CMD_VALIGN_TOP, CMD_VALIGN_BOTTOM, ROUTE_FRAME, [this](int i) {
        if (!editable()) return;
        if (sync_) sync_();
        if (table_mode && table_mode(i)) done(1);
    }, rule);
    // A button shows the state its command left (a refused command leaves
    // the state it had).
    QObject::connect(&chars, &CToolBarEdit::command, &chars, [this, &table](int id) {
        table.execute(id);
        show_toggles();
    });
    QObject::connect(&paragraph, &CLockBar::command, &paragraph, [this, &table](int id) {
        table.execute(id);
        show_toggles();
    });
    if (QMenu* m = chars.underline_menu())
        QObject::connect(m, &QMenu::triggered, &chars, [this, m, &table](QAction* a) {
            // The action's position in the menu is its entry number in the underline list. The
            // kind is chosen and menu_choice_ set before the command runs, because OnStyleToggle
            // reads both: picking a kind from the menu is a different request from pressing the
            // button.
            chars_->ChooseUnderline(int(m->actions().indexOf(a)));
            menu_choice_ = 1;
            table.execute(CMD_FORMAT_UNDERLINE);
            show_toggles();
        });
    // Must be set before update_states below, which returns at once without a table.
    table_ = &table;
    // The bars follow the view's state while the program idles.
    auto* idle = new QTimer(&chars);
    // The timer is a child of the character bar and is destroyed with it.
    idle->setInterval(200);
    QObject::connect(idle, &QTimer::timeout, &chars, [this] { update_states(); });
    idle->start();
    update_states();
}

// Maps a style command to its field in format_. Other ids give null, which OnStyleToggle refuses;
// show_toggles can dereference without a test because it asks only for the ids listed here.
int32_t* format_wiring::toggle_field(int id) {
    switch (id) {
        case CMD_FORMAT_BOLD: return &format_.bold;
        case CMD_FORMAT_UNDERLINE: return &format_.underline;
        case CMD_FORMAT_ITALIC: return &format_.italic;
        case CMD_FORMAT_SUPERSCRIPT: return &format_.superscript;
        case CMD_FORMAT_SUBSCRIPT: return &format_.subscript;
        case CMD_FORMAT_BORDER_TOGGLE: return &format_.border;
        default: return nullptr;
    }
}

void format_wiring::show_toggles() {
    if (!chars_) return;
    for (int id : {int(CMD_FORMAT_BOLD), int(CMD_FORMAT_UNDERLINE), int(CMD_FORMAT_ITALIC), int(CMD_FORMAT_SUPERSCRIPT),
                   int(CMD_FORMAT_SUBSCRIPT), int(CMD_FORMAT_BORDER_TOGGLE)})
        if (QAction* a = chars_->button(id)) a->setChecked(*toggle_field(id) != 0);
}

// Works out the new state of one style, records it in format_ for typing, and applies it through
// the border command object. When table_mode takes the command, the rest is skipped and the bars
// are read back from the document instead.
void format_wiring::OnStyleToggle(int id) {
    int32_t* field = toggle_field(id);
    if (!editable() || !field) return;
    if (sync_) sync_();
    // Across table cells the style goes on or off for whole cells.
    if (id != CMD_FORMAT_BORDER_TOGGLE && table_mode) {
        if (id == CMD_FORMAT_UNDERLINE) format_.underline_kind = chars_ ? chars_->chosen_underline_kind() : 0;
        if (table_mode(id)) {
            if (id == CMD_FORMAT_UNDERLINE) menu_choice_ = 0;
            return done(1);
        }
    }
    const fcmini_ctx& ctx = view_.context();
    // The press carries the state before it, taken from format_ and not from the button, which Qt
    // may already have flipped.
    toggle_press p{id, *field != 0, caret_has_selection(ctx), menu_choice_ != 0};
    const int on = NewToggleState(p, ctx);
    // Cleared before the refusal test, so that a refused menu choice can't influence the next
    // press of the button.
    if (id == CMD_FORMAT_UNDERLINE) menu_choice_ = 0;
    // A negative answer refuses the toggle and leaves format_ as it was.
    if (on < 0) return;
    *field = on;
    // Superscript and subscript exclude each other.
    if (on && id == CMD_FORMAT_SUPERSCRIPT) format_.subscript = 0;
    if (on && id == CMD_FORMAT_SUBSCRIPT) format_.superscript = 0;
    show_toggles();
    static constexpr int kCodes[] = {0, 1, 2, 3, 4};
    // The code is the command's distance from CMD_FORMAT_BOLD, with 11 set apart for the border.
    // Code 1 alone carries a line kind; the others pass 0.
    const int code = id == CMD_FORMAT_BORDER_TOGGLE ? 11 : kCodes[id - CMD_FORMAT_BOLD];
    if (code == 1) format_.underline_kind = chars_ ? chars_->chosen_underline_kind() : 0;
    done(state_.ToggleCharStyle(code, code == 1 ? format_.underline_kind : 0));
}

void format_wiring::OnBorderDialog() {
    if (sync_) sync_();
    done(state_.EditCharBorder());
}

void format_wiring::OnCharJustify() {
    if (!editable()) return;
    if (sync_) sync_();
    done(state_.EditCharJustify());
}

void format_wiring::OnEnclosedChar() {
    if (!editable()) return;
    if (sync_) sync_();
    done(state_.EditEnclosedChar());
}

void format_wiring::OnFormulaFormat(int mode) {
    if (!editable()) return;
    if (sync_) sync_();
    formula_.Run(mode);
    view_.setFocus();
}

void format_wiring::OnBulkFormat() {
    if (!editable()) return;
    if (sync_) sync_();
    bulk_format_env env;
    env.commands = &commands_;
    env.style = &view_.document_style();
    // Falls back to the object's own store when none was supplied; either one outlives the dialog,
    // so what is kept there is available at the next opening.
    env.kept = kept_ ? kept_ : &own_kept_;
    env.ui = program_settings_ui();
    const fcmini_ctx& ctx = view_.context();
    CBulkTransDlg dialog(env, ctx.jfont_list, ctx.lfont_list, options_file_, view_.window());
    done(dialog.exec() == QDialog::Accepted ? 1 : 0);
}

void format_wiring::OnParagraphProperties() {
    if (!editable()) return;
    if (sync_) sync_();
    paragraph_command_env env;
    env.commands = &commands_;
    env.text_align = format_.align;
    env.select_all = commands_.env().flags ? commands_.env().flags->select_all : 0;
    env.ui = program_settings_ui();
    // The callback refers to the env that holds it. That works because OpenParagraphProperties is
    // called while env is still in scope; it must not be stored for later.
    env.open_dialog = [this, &env](ParagraphDialogState& state) {
        CParagraphPropertyDlg dialog(state, commands_, env.ui, view_.window());
        dialog.exec();
    };
    OpenParagraphProperties(env);
    // The bars are read again whatever the command returned.
    done(1);
}

void format_wiring::OnImageFormat() {
    if (!editable()) return;
    if (sync_) sync_();
    image_.Run();
    view_.setFocus();
}

// Needs a caret or selection start outside tables and cells, and not the whole document selected.
// The index is checked before the segment is read, since an empty worksheet has none.
bool format_wiring::ParagraphPropertiesEnabled() const {
    if (!editable()) return false;
    const fcmini_ctx& ctx = view_.context();
    const selection_range r = NormalizeSelection(ctx.anchor_rec, ctx.caret_rec, ctx);
    if (r.first_index < 0 || r.first_index >= ctx.seg_count) return false;
    if (ctx.segs[std::size_t(r.first_index)].kind == FSEG_TABLE) return false;
    const edit_view_flags* f = commands_.env().flags;
    if (f && f->select_all == 1) return false;
    CaretInfo info;
    CaretContextFlags flags;
    if (GetCaretInfo(ctx, ctx.caret_rec, ctx.anchor_rec, info, flags) < 0) return false;
    return flags.in_cell == 0 && flags.at_table == 0;
}

bool format_wiring::BorderCommandEnabled() const {
    const edit_view_flags* f = commands_.env().flags;
    return editable() && BorderDialogEnabled(view_.context(), f && f->select_all == 1);
}

// One segment selected: the ordered selection begins and ends on it.
static bool single_segment(const fcmini_ctx& ctx) {
    const selection_range r = NormalizeSelection(ctx.anchor_rec, ctx.caret_rec, ctx);
    return r.first_index >= 0 && r.first_index == r.last_index;
}

// Without a selection the command stays available; with one, the selection must lie within a
// single segment.
bool format_wiring::FormulaFormatEnabled() const {
    if (!editable()) return false;
    const fcmini_ctx& ctx = view_.context();
    if (!caret_has_selection(ctx)) return true;
    return single_segment(ctx);
}

// Refuses objects and the inside of a box first, then splits: a bare caret needs a place that
// accepts an insertion and is not a table, while a selection is judged by its contents.
bool format_wiring::EnclosedCharEnabled() const {
    if (!editable()) return false;
    DummyView& view = view_;
    const fcmini_ctx& ctx = view.context();
    if (ctx.seg_count <= 0) return false;
    const caret_pos& c = ctx.caret_rec;
    if (IsCaretAtObject(ctx, c.seg, c.side) == 1) return false;
    // The search runs only for a segment inside the list and after the first; -1, like a result of
    // 0, counts as not being in a cell.
    const int box = c.seg > 0 && c.seg < ctx.seg_count ? find_enclosing_cell(c.seg, ctx) : -1;
    if (box > 0 && box < ctx.seg_count && ctx.segs[std::size_t(box)].kind == FSEG_BOX) return false;
    if (!caret_has_selection(ctx)) {
        if (CommandsRefuseInsert()) return false;
        return !(c.seg >= 0 && c.seg < ctx.seg_count && ctx.segs[std::size_t(c.seg)].kind == FSEG_TABLE);
    }
    if (SelectionHasFlaggedRun(ctx) == 1 || SelectionHasTab(ctx) == 1) return false;
    const selection_range r = NormalizeSelection(ctx.anchor_rec, ctx.caret_rec, ctx);
    if (r.first_index < 0 || r.first_index >= ctx.seg_count) return false;
    const fseg& lower = ctx.segs[std::size_t(r.first_index)];
    // Only the segment where the ordered selection begins is tested here; the call below covers
    // the whole range.
    if ((lower.kind == FSEG_CHAR && GetSegmentObjectKind(ctx, r.first_index) == 2) || lower.kind == FSEG_JIDORI) return false;
    return SelectionBlocksEnclosedCharacters(ctx, r.first_index, r.first_side, r.last_index, r.last_side) == 0;
}

bool format_wiring::BulkFormatEnabled() const {
    if (!editable() || view_.work_mode != WORK_MODE_PRINT_EDIT) return false;
    if (CommandsRefuseInsert()) return false;
    const fcmini_ctx& ctx = view_.context();
    if (!caret_has_selection(ctx)) return true;
    // Both ends of the selection must belong to the same frame.
    return FindOwnerFrameSegment(ctx, ctx.anchor_rec.seg) == FindOwnerFrameSegment(ctx, ctx.caret_rec.seg);
}

bool format_wiring::CommandsRefuseInsert() const {
    // The blocks as the view composed them (the editing commands' document
    // follows the view only when a command runs).
    return CheckCaretFrameForInsert(view_.context(), {}, view_.problems(), view_.work_mode) == 1;
}

// Sets the alignment, or takes it off when the button pressed was already on. Pressing the second
// button stores 2 in format_.align and sends code 6; pressing it again stores 0 and still sends 6,
// so the command learns which button it was from the code and the new state from format_.
void format_wiring::OnAlign(int id) {
    if (!editable()) return;
    if (sync_) sync_();
    if (table_mode && table_mode(id)) return done(1);
    QAction* pressed = paragraph_ ? paragraph_->button(id) : nullptr;
    // The button was checked before the press when Qt unchecked it now.
    const bool was_checked = pressed && !pressed->isChecked();
    static constexpr int32_t values[] = {1, 2, 3, 4};
    format_.align = was_checked ? 0 : values[id - CMD_ALIGN_LEFT];
    if (paragraph_)
        for (int k = CMD_ALIGN_LEFT; k <= CMD_ALIGN_JUSTIFY; ++k)
            if (QAction* a = paragraph_->button(k)) a->setChecked(!was_checked && k == id);
    done(state_.AlignParagraph(5 + (id - CMD_ALIGN_LEFT)));
}

// The argument gives the direction: 1 increases and 2 decreases. The result decides in done
// whether the bars are read again.
void format_wiring::OnStep(int id) {
    if (!editable()) return;
    if (sync_) sync_();
    if (table_mode && table_mode(id)) return done(1);
    int changed = 0;
    switch (id) {
        case CMD_INDENT_DECREASE: changed = state_.StepLeftIndent(2); break;
        case CMD_INDENT_INCREASE: changed = state_.StepLeftIndent(1); break;
        case CMD_SPACE_BEFORE_INCREASE: changed = state_.StepSpaceBefore(1); break;
        case CMD_SPACE_BEFORE_DECREASE: changed = state_.StepSpaceBefore(2); break;
        case CMD_SPACE_AFTER_INCREASE: changed = state_.StepSpaceAfter(1); break;
        case CMD_SPACE_AFTER_DECREASE: changed = state_.StepSpaceAfter(2); break;
        default: break;
    }
    done(changed);
}

// Takes the value shown in the box that changed into format_ and applies it to the selection. The
// kind names the attribute: 1 Japanese font, 2 western font, 3 size, 4 colour; 0 means nothing was
// chosen, and then only the focus moves.
void format_wiring::OnFontControl(int id) {
    if (!editable() || !chars_) return;
    if (sync_) sync_();
    const auto shown_size = [this] {
        // A size box without a selection gives 10.5.
        QComboBox* b = chars_->size_list();
        return !b ? 0.0f : b->currentIndex() < 0 ? 10.5f : recorded_size(b->currentText().toDouble());
    };
    int kind = 0;
    if (id == CMD_FORMAT_JFONT && chars_->japanese_list()) {
        format_.jfont = chars_->japanese_list()->currentText().toStdString();
        // A font choice records the shown size too, so format_ holds the pair as the bar displays
        // it.
        format_.size = shown_size();
        format_.font_name_set = 1;
        kind = 1;
    } else if (id == CMD_FORMAT_LFONT && chars_->western_list()) {
        format_.lfont = chars_->western_list()->currentText().toStdString();
        format_.size = shown_size();
        format_.font_name_set = 1;
        kind = 2;
    } else if (id == CMD_FORMAT_SIZE) {
        format_.size = shown_size();
        format_.size_set = 1;
        kind = 3;
    } else if (id == CMD_FORMAT_COLOUR) {
        if (chars_->colour_index < 0) return;
        chars_->ChooseColour(chars_->colour_index);
        const int32_t c = chars_->entry_colour(chars_->colour_index);
        // Unpacks the colour with red in the lowest byte: 0x0080FF gives red 255, green 128 and
        // blue 0.
        format_.red = c & 0xFF;
        format_.green = (c >> 8) & 0xFF;
        format_.blue = (c >> 16) & 0xFF;
        kind = 4;
    }
    // Across table cells the font goes into whole cells.
    if (kind && table_mode && table_mode(id)) return done(1);
    done(kind ? state_.ApplyFontAttribute(kind) : 0);
}
