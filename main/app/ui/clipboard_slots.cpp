#include "main/app/ui/clipboard_slots.h"

#include <string>

#include "main/app/clipboard_commands.h"
#include "main/app/command_ids.h"
#include "main/app/message_box.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/main_frame.h"
#include "main/table/ui/table_wiring.h"
#include "main/commands/ui/system_clipboard.h"
#include "main/document/edit_blocks.h"
#include "main/document/files/copy_info.h"
#include "main/view/ui/dummy_view.h"

namespace {

// What one command reaches: the worksheet document the editing commands
// keep level with the view (composed through the view), their history, and
// the view's state as the engine reads it.
struct view_command {
    DummyView& view;
    edit_wiring& edit;
    SystemClipboard clipboard;
    worksheet_view_state state;
    edit_document_access access;
    clipboard_command_env env;

    view_command(DummyView& v, edit_wiring& e) : view(v), edit(e) {
        if (edit.host().sync) edit.host().sync();
        CPrintDoc& doc = edit.document();
        state.work_mode = view.work_mode;
        state.display_state = view.display_state();
        state.caret_in_table_cell = view.caret_flags.in_cell;
        state.caret_at_table = view.caret_flags.at_table;
        access.xml_text = [&doc] {
            return doc.m_xmlText ? std::string_view(*doc.m_xmlText) : std::string_view{};
        };
        access.internal_text = [&doc] { return std::string_view(doc.m_internalXml); };
        access.set_xml_text = [this](std::string_view t) { return edit.commands().StoreCommandText(t); };
        // Paste and cut name a failed composition themselves (M0372 or
        // M0092, cut nothing): the view shows no message of its own.
        access.recompose = [this] { return edit.compose_for_command(); };
        access.show_message = [](int n) { ShowMessage(n); };
        access.undo = &edit.commands();
        env.doc = &access;
        env.segs = &view.context();
        env.view = &state;
        env.style = &view.document_style();
        env.block_segment = DocumentBlockLookup(doc);
        env.clipboard = &clipboard;
        env.selected_object = edit.flags().selected_object;
        env.modified = &edit.flags().modified;
        env.select_all = edit.flags().select_all;
        env.selected_section = [this](int mode, std::string& fragment) {
            const int r = edit.commands().DeleteSelectedSection(mode);
            fragment = edit.commands().editCtx.copied_fragment;
            return r;
        };
        env.place.paths.work_mode = view.work_mode;
        env.place.paths.problems = &view.problems();
        env.place.display_state = state.display_state;
    }
};

edit_command_hooks hooks_for(DummyView& view) {
    edit_command_hooks h;
    h.redraw = [&view] { view.RefreshView(); };
    h.write_copy_info = [](const std::string& list) {
        std::string msg;
        if (WriteCopyInfo(list, msg) != 1) ShowMessageText(msg);
    };
    return h;
}

edit_command_inputs inputs_for(DummyView& view, edit_wiring& edit, const Clipboard& clipboard) {
    edit_command_inputs in;
    in.segs = &view.context();
    in.select_all = edit.flags().select_all;
    in.hit_object = edit.flags().selected_object;
    in.problems = &view.problems();
    in.work_mode = view.work_mode;
    in.has_document = view.document_text().has_value();
    in.clipboard = &clipboard;
    return in;
}

}  // namespace

void RegisterClipboardCommands(CMainFrame& frame) {
    command_table& t = frame.commands();
    auto run = [&frame](int (*handler)(clipboard_command_env&, const edit_command_hooks&)) {
        if (!frame.view() || !frame.view()->m_bEditEnabled) return;
        view_command c(*frame.view(), frame.edit());
        edit_command_hooks hooks = hooks_for(*frame.view());
        hooks.table_cells = [&frame, &c](int which) { return frame.tables().CellsToClipboard(which, c.env); };
        handler(c.env, hooks);
    };
    auto enabled = [&frame](bool (*rule)(const edit_command_inputs&), command_state& s) {
        DummyView* v = frame.view();
        SystemClipboard clipboard;
        s.enabled = v && v->m_bEditEnabled && rule(inputs_for(*v, frame.edit(), clipboard));
    };
    t.add(
        CMD_EDIT_COPY, ROUTE_FRAME, [run](int) { run(OnEditCopy); },
        [enabled](int, command_state& s) { enabled(OnUpdateEditCopy, s); });
    t.add(
        CMD_EDIT_CUT, ROUTE_FRAME, [run](int) { run(OnEditCut); },
        [enabled](int, command_state& s) { enabled(OnUpdateEditCopy, s); });
    t.add(
        CMD_EDIT_PASTE, ROUTE_FRAME, [run](int) { run(OnEditPaste); },
        [enabled](int, command_state& s) { enabled(OnUpdateEditPaste, s); });
}
