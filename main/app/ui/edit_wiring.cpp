#include "main/app/ui/edit_wiring.h"

#include <QWidget>

#include <algorithm>

#include "main/app/command_ids.h"
#include "main/app/delete_command.h"
#include "main/app/message_box.h"
#include "main/app/typed_text.h"
#include "main/blocks/print_starts.h"
#include "main/document/edit_blocks.h"
#include "main/document/print_at_caret.h"
#include "main/document/records/work_modes.h"
#include "main/editengine/internal_form.h"
#include "main/editengine/object_sizes.h"
#include "main/search/records/tree_rec.h"
#include "main/text/messages.h"
#include "main/view/ui/dummy_view.h"


namespace {

// Whether two copies of the worksheet tree hold the same items.
bool same_tree(const CTreeRec& a, const CTreeRec& b) {
    if (a.items.size() != b.items.size()) return false;
    for (std::size_t k = 0; k < a.items.size(); ++k) {
        const TreeRecItem &x = a.items[k], &y = b.items[k];
        if (x.code != y.code || x.problem_id != y.problem_id || x.sub_number != y.sub_number || x.check != y.check ||
            x.descendants != y.descendants || x.text != y.text || x.print_position != y.print_position)
            return false;
    }
    return true;
}

}  // namespace

edit_wiring::edit_wiring(DummyView& view, fcmini_ctx& ctx, mondai_array& problems, PrintTable& prints)
    : view_(view), ctx_(ctx) {
    doc_.env.ctx = &ctx;
    doc_.env.problems = &problems;
    doc_.env.prints = &prints;
    doc_.env.view = &state_;
    // The document's messages are table texts: shown with their numbers.
    doc_.env.show_message = [](const std::string& text) {
        ShowMessageText(text, MSG_OK, std::max(0, message_number(text)));
    };
    print_env_.undo = &print_undo_;
    print_env_.mark_undo_record = [this] { commands_.MarkPrintTableChanged(); };

    edit_commands_env env;
    env.doc = &doc_;
    env.style = &view.document_style();
    env.view = &state_;
    env.prints = &prints;
    env.print_env = &print_env_;
    env.flags = &flags_;
    env.compose = [this] { return compose(); };
    env.compose_for_command = [this] { return compose_for_command(); };
    env.fit_objects = [this](std::string& text) {
        RefreshObjectSizesInPlace(text, DocumentEditEnv(doc_, state_, &view_.document_style()));
    };
    env.text_changed = [this] {
        if (text_changed) text_changed();
    };
    env.redraw = [this] { view_.RefreshView(); };
    env.repaint = [this] { view_.RenderPagesAndRepaint(); };
    env.restore_tree = [this, &problems](const CTreeRec& tree, int) {
        if (restore_tree) restore_tree(tree);
        // The restored text is the worksheet of the restored places and
        // print starts: the next paint finds them built and does not build
        // it again, and a later build writes each print head where it was.
        if (doc_.m_xmlText) {
            RestorePrintStarts(*doc_.m_xmlText, problems);
            doc_.note_text_rewritten();
        }
        for (Mondai& m : problems.entries) m.doc_value_a = m.print_position;
        // Should the view still rebuild the worksheet from the restored
        // problems, that is the same state, shown anew.
        tree_restored_ = true;
    };
    commands_.attach(env);
    commands_.ClearUndo();
    view_.undo_baseline = [this](bool tree_only) { file_rebuild(tree_only); };

    host_.commands = &commands_;
    host_.ctx = &ctx;
    host_.sync = [this] { sync(); };
    host_.redraw = [this] { view_.RefreshView(); };
    host_.show_print_name = [this] { ShowPrintNameAtCaret(view_, doc_); };
    host_.busy = &DummyView::busy;
}

edit_wiring::~edit_wiring() = default;

// The view composes the stored text (and shows it); the commands then read
// the internal form of that composition.
int edit_wiring::compose() {
    return compose_through_view(true);
}

int edit_wiring::compose_for_command() {
    return compose_through_view(false);
}

int edit_wiring::compose_through_view(bool report) {
    tree_restored_ = false;
    if (!doc_.m_xmlText) return -1;
    // The document's internal form is the one the view handed over last
    // (when its serial says so): the conversion keeps the frames the edit
    // left from it, writing the new form into it.
    view_.lend_internal_form(&doc_.m_internalXml, doc_.internal_change().serial);
    const uint64_t stored_serial = doc_.text_serial(), shown_serial = view_.document_text_serial();
    view_.lend_text_runs(doc_.told_text_runs());
    const int r = report ? view_.StoreDocument(*doc_.m_xmlText) : view_.StoreDocumentForCommand(*doc_.m_xmlText);
    view_.lend_internal_form(nullptr, 0);
    view_.lend_text_runs(nullptr);
    if (r != 0) return r;
    view_.hand_over_internal_form(doc_);
    // The view took a copy of the document text (when nothing stored
    // another text in either meanwhile).
    if (doc_.text_serial() == stored_serial && view_.document_text_serial() == shown_serial + 1) note_texts_alike();
    else alike_ = {};
    // Every edit and command composes here, and each leaves the caret where
    // it put it (typed text, a paragraph break, a pasted or deleted range,
    // an object put in, undo and redo): the view follows the caret, into
    // the next column or page as well.
    view_.FollowCaret();
    return 0;
}

void edit_wiring::note_texts_alike() {
    const std::optional<std::string>& shown = view_.document_text();
    alike_ = {};
    if (!shown || !doc_.m_xmlText || doc_.m_xmlText->size() != shown->size()) return;
    alike_ = {doc_.text_serial(), view_.document_text_serial(), doc_.m_xmlText->data(), doc_.m_xmlText->size(), true};
}

bool edit_wiring::holds_shown_text() {
    const std::optional<std::string>& shown = view_.document_text();
    if (!shown || !doc_.m_xmlText) return false;
    // A keystroke finds the texts as the last composition left them: the
    // view's copy of the document text is not compared again.
    if (alike_.known && alike_.doc_serial == doc_.text_serial() && alike_.view_serial == view_.document_text_serial() &&
        alike_.doc_data == doc_.m_xmlText->data() && alike_.size == doc_.m_xmlText->size() &&
        alike_.size == shown->size())
        return true;
    if (*doc_.m_xmlText != *shown) return false;
    note_texts_alike();
    return true;
}

void edit_wiring::sync() {
    state_.work_mode = view_.work_mode;
    state_.display_state = view_.display_state();
    if (flags_.select_all == 1 && (ctx_.anchor_rec.seg != select_anchor_ || ctx_.caret_rec.seg != select_caret_))
        flags_.select_all = 0;
    const std::optional<std::string>& shown = view_.document_text();
    if (!shown || holds_shown_text()) return;
    const bool same_state = tree_restored_ && doc_.m_xmlText;
    tree_restored_ = false;
    // A worksheet the view rebuilt or replaced starts its history again;
    // the one it rebuilt from the problems an undo or redo gave back is the
    // state reached, so that undo and redo go on from it.
    if (!same_state) commands_.ClearUndo();
    doc_.SetXmlText(*shown);
    take_shown_form(*shown);
    if (same_state)
        commands_.ShowCurrentStateAs(*shown);
    else
        commands_.MarkCurrentSnapshot(*shown, {});
}

void edit_wiring::begin_tree_change() {
    sync();
}

void edit_wiring::end_tree_change() {
    const std::optional<std::string>& shown = view_.document_text();
    if (!shown || (doc_.m_xmlText && *doc_.m_xmlText == *shown)) return;
    std::string text = *shown, msg;
    take_text(text);
    commands_.PushUndo(text, msg);
    commands_.PushTreeSnapshot(doc_.m_workingState.tree);
    commands_.MarkTreeChanged();
}

// The document takes a text the view shows, with its internal form.
void edit_wiring::take_text(std::string& text) {
    doc_.SetXmlText(text);
    take_shown_form(text);
}

// The internal form of a text the document took from the view: the one the
// view's last composition converted when that is the text (the view holds
// it until it hands it over, with its serial, so that the next conversion
// copies the frames an edit leaves from it), converted anew otherwise.
void edit_wiring::take_shown_form(const std::string& text) {
    const std::optional<std::string>& shown = view_.document_text();
    if (shown && *shown == text && !view_.internal_form().empty()) {
        view_.hand_over_internal_form(doc_);
        return;
    }
    std::string internal, msg;
    if (fcmini_int_xml(text, internal, text.size() * 10 + kDocumentTextLimit, msg) == 0) {
        doc_.m_internalXml = std::move(internal);
        doc_.forget_internal_change();
    }
}

void edit_wiring::adopt_rebuild() {
    const std::optional<std::string>& shown = view_.document_text();
    if (!shown || (doc_.m_xmlText && *doc_.m_xmlText == *shown)) return;
    std::string text = *shown;
    take_text(text);
    doc_.m_blockIndexDirty = 1;
    commands_.ShowCurrentStateAs(text);
}

void ShowPrintNameAtCaret(DummyView& view, CPrintDoc& doc) {
    const std::u16string name = GetPrintNameAtCaret(doc, view.host().prints);
    view.UpdateStatusBar(view.work_mode != WORK_MODE_PROBLEM_SELECTION ? name.substr(0, 15) : u"");
}

void edit_wiring::file_rebuild(bool tree_only) {
    const std::optional<std::string>& shown = view_.document_text();
    if (!tree_only && shown) {
        std::string text = *shown, msg;
        take_text(text);
        doc_.m_blockIndexDirty = 1;
        commands_.PushUndo(text, msg);
    }
    // A rebuild over the same tree (a heading built again) leaves the
    // tree's history and the mark as they were; the text's filing above
    // marked a change of the text shown.
    const CTreeRec* was = commands_.current_tree();
    if (was && same_tree(*was, doc_.m_workingState.tree)) return;
    commands_.PushTreeSnapshot(doc_.m_workingState.tree);
    commands_.MarkTreeChanged();
    // The problems' order is kept with the worksheet, also where the text
    // shown does not show it (a print of questions only).
    commands_.MarkWorksheetChanged();
}

void edit_wiring::attach(command_table& table, QWidget& key_owner) {
    table.add(CMD_EDIT_UNDO, ROUTE_FRAME, [this](int) { OnEditUndo(host_); },
              [this](int, command_state& s) { s.enabled = OnUpdateEditUndo(host_); });
    table.add(CMD_EDIT_REDO, ROUTE_FRAME, [this](int) { OnEditRedo(host_); },
              [this](int, command_state& s) { s.enabled = OnUpdateEditRedo(host_); });
    table.add(CMD_BAR_UNDO, ROUTE_FRAME, [this](int) { OnEditUndo(host_); },
              [this](int, command_state& s) { s.enabled = OnUpdateEditUndo(host_); });
    table.add(CMD_BAR_REDO, ROUTE_FRAME, [this](int) { OnEditRedo(host_); },
              [this](int, command_state& s) { s.enabled = OnUpdateEditRedo(host_); });
    table.add(CMD_EDIT_DELETE, ROUTE_FRAME, [this](int) { OnEditDelete(host_); });
    table.add(CMD_EDIT_SELECT_ALL, ROUTE_FRAME, [this](int) {
        sync();
        commands_.SelectAll();
        select_anchor_ = ctx_.anchor_rec.seg;
        select_caret_ = ctx_.caret_rec.seg;
    });
    (void)key_owner;
    // The view's keys: Backspace and Delete end in the delete command,
    // typed text in the typing edit.
    view_.delete_key = [this](bool backspace) { return OnDeleteKey(host_, backspace); };
    view_.apply_typed_text = [this](const std::string& text) { return type_text(text); };
}

int edit_wiring::type_text(const std::string& text) {
    if (DummyView::busy) return 0;
    sync();
    typed_text_env env;
    env.commands = &commands_;
    env.format = typing_format_ ? typing_format_ : &own_format_;
    env.after_overlay = &view_.m_bAfterOverlay;
    env.select_all = flags_.select_all;
    if (font_source_) font_source_(env.jfont, env.lfont, env.size);
    return ApplyTypedText(env, text) == TYPED_STORED ? 1 : 0;
}
