// Backspace and Delete without a selection next to a table or an image: the
// whole object goes in one step through the key-delete entry, inside the
// edit-command frame.
#include "main/commands/edit_commands.h"
#include "main/document/edit_blocks.h"
#include "main/editengine/delete_range.h"
#include "main/editengine/object_replace.h"
#include "main/view/caret_format.h"
#include "main/view/caret_model.h"

namespace {

enum : int { TABLE_BACKWARD, TABLE_FORWARD, IMAGE_BACKWARD, IMAGE_FORWARD };

struct key_operation {
    bool table;
    bool backward;
    int engine_failed, compose_failed;
};

constexpr key_operation kOperations[] = {
    {true, true, 299, 300},
    {true, false, 301, 302},
    {false, true, 303, 304},
    {false, false, 305, 306},
};

bool table_image_delete_text_bearing(int32_t kind) {
    return kind == FSEG_CHAR || kind == FSEG_IMAGE || kind == FSEG_BOX || kind == FSEG_TABLE ||
           kind == FSEG_FORMULA || kind == FSEG_FIGURE || kind == FSEG_JIDORI;
}

}  // namespace

void CEditCommands::DeleteTableBackward() {
    delete_object_by_key(TABLE_BACKWARD);
}
void CEditCommands::DeleteTableForward() {
    delete_object_by_key(TABLE_FORWARD);
}
void CEditCommands::DeleteImageBackward() {
    delete_object_by_key(IMAGE_BACKWARD);
}
void CEditCommands::DeleteImageForward() {
    delete_object_by_key(IMAGE_FORWARD);
}

void CEditCommands::delete_object_by_key(int operation) {
    if (!env_.doc || !env_.doc->env.ctx || !env_.view) return;
    const key_operation& op = kOperations[operation];
    CPrintDoc& doc = *env_.doc;
    fcmini_ctx& ctx = *doc.env.ctx;
    edit_view_flags& view = flags();
    const auto seg = [&](int i) -> const fseg& { return ctx.segs[std::size_t(i)]; };

    const selection_range r = NormalizeSelection(ctx.anchor_rec, ctx.caret_rec, ctx);
    int first = r.first_index;
    if (first < 0 || first >= ctx.seg_count) return;
    // An image of a group placed apart from the text: Backspace takes the
    // group from the text segment before it.
    if (operation == IMAGE_BACKWARD && first > 0 && seg(first - 1).kind == FSEG_IMAGE &&
        seg(first - 1).line_obj_attr > 0) {
        for (int j = first - 1; j >= 0; --j) {
            const fseg& s = seg(j);
            if (table_image_delete_text_bearing(s.kind) && s.moji_id > 0 && s.line_obj_attr == 0) {
                if (j > 0) first = j + 1;
                break;
            }
        }
    }
    int ref = op.backward ? first - 1 : first;
    if (ref >= 0 && seg(ref).moji_id == 0) --ref;
    if (ref < 0) return;

    editCtx = fcmini_edit_ctx{};
    editCtx.start_frame = editCtx.end_frame = seg(ref).owner_frame;
    editCtx.start_moji = editCtx.end_moji = seg(ref).moji_id;
    editCtx.start_side = r.first_side;
    editCtx.end_side = r.last_side;

    const edit_env env = DocumentEditEnv(doc, *env_.view, env_.style);
    std::string marked, msg;
    int32_t& found = op.table ? view.key_table : view.key_image;
    found = 0;
    // Delete with the caret behind a table: the table is the object at the
    // caret, and the key does nothing. (The marked range behind the table
    // holds no table element, so the test below would let the one-character
    // deletion run on the table's end.)
    const bool behind_table = r.first_side == 2 && r.last_side == 2;
    if (operation == TABLE_FORWARD && behind_table && seg(ref).kind == FSEG_TABLE) {
        found = 1;
        return;
    }
    found = (op.table ? fcmini_selection_has_table(doc.m_internalXml, marked, editCtx, msg, env)
                      : fcmini_selection_has_figure(doc.m_internalXml, marked, editCtx, msg, env)) != 0
                ? 1
                : 0;
    if (found == 0) return;

    if (!op.table) {
        // A flag left by an earlier deletion would strip another box's
        // tags: it is computed afresh, and cleared outside nested blocks.
        editCtx.box_unwrap = 0;
        CaretInfo info;
        CaretContextFlags caret;
        GetCaretInfo(ctx, ctx.caret_rec, ctx.anchor_rec, info, caret);
        if (caret.in_nested == 1) {
            int a = r.first_index;
            while (a > 0 && seg(a).kind != FSEG_FRAME)
                --a;
            int l = 0, e = 0;
            if (a > 0 && seg(a - 1).kind == FSEG_NEST) {
                for (l = a - 1; l < ctx.seg_count && seg(l).kind != FSEG_LINE; ++l) {}
                for (e = a - 1; e < ctx.seg_count && seg(e).kind != FSEG_END; ++e) {}
            }
            int count = 0;
            for (int i = l + 2; i <= e - 1 && i < ctx.seg_count; ++i)
                count += seg(i).kind != FSEG_END;
            editCtx.box_unwrap = count == 1 ? 1 : 0;
        }
    }
    if (operation == TABLE_FORWARD && behind_table) return;

    std::string out;
    if (fcmini_update_text_key(env_.dumps.mid, doc.m_internalXml, out, editCtx, env_.dumps.fin, msg, env) != 0) {
        ShowMessage(op.engine_failed);
        return;
    }
    StripRangeMarkers(out);
    ApplyDeletion(out, op.compose_failed);
}
