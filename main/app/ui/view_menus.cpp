#include "main/app/ui/view_menus.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>

#include "main/app/clipboard_commands.h"
#include "main/app/command_ids.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/main_frame.h"
#include "main/commands/edit_commands.h"
#include "main/compose/caret_nav.h"
#include "main/compose/caret_stops.h"
#include "main/compose/frame_types.h"
#include "main/view/caret_model.h"
#include "main/view/ui/dummy_view.h"

namespace {

const fseg* seg_at(const fcmini_ctx& ctx, int i) {
    return i >= 0 && i < ctx.seg_count && std::size_t(i) < ctx.segs.size() ? &ctx.segs[std::size_t(i)] : nullptr;
}

int32_t kind_at(const fcmini_ctx& ctx, int i) {
    const fseg* s = seg_at(ctx, i);
    return s ? fseg_base_kind(s->kind) : 0;
}

bool content_kind(int32_t k) {
    return k == FSEG_CHAR || k == FSEG_IMAGE || k == FSEG_BOX || k == FSEG_FORMULA || k == FSEG_FIGURE ||
           k == FSEG_TABLE || k == FSEG_JIDORI;
}

// `SelectionHoldsHitObject`.
bool selection_holds(const fcmini_ctx& ctx, const selection_range& r, int hit) {
    if (!caret_has_selection(ctx) || r.first_index < 0) return false;
    const int last = r.last_index < 0 ? r.first_index : r.last_index;
    if (hit >= r.first_index && hit <= last) return true;
    for (int i = r.first_index; i <= last; ++i) {
        const int32_t k = kind_at(ctx, i);
        if (k == FSEG_BOX || k == FSEG_JIDORI) return true;
    }
    return false;
}

bool mixed_kinds(const fcmini_ctx& ctx, const selection_range& r) {
    int32_t first = 0;
    const int last = r.last_index < 0 ? r.first_index : r.last_index;
    for (int i = r.first_index; i >= 0 && i <= last; ++i) {
        const int32_t k = kind_at(ctx, i);
        if (!content_kind(k)) continue;
        if (first == 0) first = k;
        else if (k != first) return true;
    }
    return false;
}

void apply_plan(QMenu* menu, const context_menu_plan& plan, CMainFrame& frame) {
    for (QAction* a : menu->actions()) {
        if (a->menu()) {
            apply_plan(a->menu(), plan, frame);
            continue;
        }
        const int id = a->data().toInt();
        if (id == 0) continue;
        const command_state s = frame.commands().query(id);
        a->setEnabled(s.enabled);
        // The move items read as the main menu's after their update (the
        // text-block wording while the caret stands in a text block).
        if (id == CMD_BLOCK_UP || id == CMD_BLOCK_DOWN)
            if (const QAction* main = frame.action(id)) a->setText(main->text());
        if (s.check >= 0) {
            a->setCheckable(true);
            a->setChecked(s.check == 1);
        }
        if (const auto e = plan.enabled.find(id); e != plan.enabled.end()) a->setEnabled(e->second);
        if (const auto c = plan.checked.find(id); c != plan.checked.end()) {
            a->setCheckable(true);
            a->setChecked(c->second);
        }
    }
}

void fill(QMenu* into, const menu_item& item, CMainFrame& frame) {
    for (const menu_item& c : item.items) {
        if (c.separator()) {
            into->addSeparator();
        } else if (c.submenu()) {
            fill(into->addMenu(QString::fromStdString(c.text)), c, frame);
        } else {
            QAction* a = into->addAction(QString::fromStdString(c.text));
            a->setData(c.id);
            a->setObjectName(QString::number(c.id));
            const int id = c.id;
            // The command runs once the menu has closed and its own code
            // has returned: a command that waits (a dialog, the figure
            // editor) runs the window's events, in which the menu goes.
            QObject::connect(a, &QAction::triggered, &frame, [&frame, id] {
                QTimer::singleShot(0, &frame, [&frame, id] { frame.OnCommand(id); });
            });
        }
    }
}

// A right click on a block's (or a print head's) border: the caret at the
// point, and into the block whose border it is when the point's nearest
// place lies in another (the neighbouring block, or nothing): the block
// commands of the menu then act on that block.
void caret_into_clicked_block(DummyView& v, const view_hit& hit) {
    fcmini_ctx& ctx = v.context();
    const fseg* border = seg_at(ctx, hit.border_frame);
    if (!border || fseg_base_kind(border->kind) != FSEG_FRAME) return;
    v.hit_at(hit.at);
    const fseg* holder = seg_at(ctx, find_block_frame(ctx, ctx.caret_rec.seg));
    if (holder && holder->frame.frame_no == border->frame.frame_no) return;
    ctx.anchor_rec = caret_pos();
    const int32_t type = border->frame.frame_type;
    if (type == FRAME_PTHEADER || type == FRAME_ZENKAITO)
        caret_into_fixed_frame(ctx, ctx.caret_rec, hit.border_frame);
    else if (v.host().place_in_block)
        v.host().place_in_block(border->frame.frame_no);
    v.update();
}

}  // namespace

context_menu_input PrepareContextMenu(CMainFrame& frame, const view_hit& hit) {
    DummyView& v = *frame.view();
    fcmini_ctx& ctx = v.context();
    context_menu_input in;
    in.work_mode = v.work_mode;
    in.display_state = v.display_state();
    in.insert_search = v.search_link_state == 5;
    in.block_at_point = hit.border_frame_type > 0 ? hit.border_frame_type
                        : hit.inside_frame       ? BLOCK_INSIDE_FRAME
                                                 : BLOCK_OUTSIDE;
    // The block level's commands are read at the block the caret is put
    // in, not where it stood before the click.
    if (hit.has_point && hit.border_frame_type > 0 && v.m_bEditEnabled && ContextMenuEdits(in))
        caret_into_clicked_block(v, hit);
    // Inside a print head or all-answers heading where no text or object
    // lies under the pointer (an empty head, the blank beside its lines):
    // the head's own menu, as on its border, with the caret in that head,
    // on which the head commands act.
    const fseg* under = seg_at(ctx, hit.segment);
    const bool blank = !content_kind(kind_at(ctx, hit.segment)) ||
                       (under->kind == FSEG_CHAR && under->chr.codes[0] == kParaEndMark);
    if (hit.border_frame_type == 0 && blank &&
        (hit.inside_frame_type == FRAME_PTHEADER || hit.inside_frame_type == FRAME_ZENKAITO) &&
        hit.inside_frame_no > 0) {
        in.block_at_point = hit.inside_frame_type;
        ctx.anchor_rec = caret_pos();
        if (v.host().place_in_block) v.host().place_in_block(hit.inside_frame_no);
        v.update();
    }
    // The object the right click chose: the menu's object commands (open in
    // the figure editor, cut, copy, delete) act on it.
    frame.edit().flags().selected_object = seg_at(ctx, hit.segment) ? hit.segment : -1;
    const selection_range r = NormalizeSelection(ctx.anchor_rec, ctx.caret_rec, ctx);
    const bool keep = selection_holds(ctx, r, hit.segment);
    int object = hit.segment;
    if (keep) {
        object = r.first_index;
        in.mixed = mixed_kinds(ctx, r);
    } else if (hit.border_frame_type == 0 && seg_at(ctx, hit.segment)) {
        ctx.anchor_rec = caret_pos();
        caret_place(ctx.caret_rec, ctx, hit.segment, 1);
        v.update();
    }
    in.selection = caret_has_selection(ctx);
    in.on_object = !keep && !in.selection && seg_at(ctx, hit.segment) != nullptr;
    in.anchored_image = !keep && v.anchored_image_click > 0 && v.anchored_image_click - 1 == hit.segment;
    if (const fseg* s = seg_at(ctx, object)) {
        in.hit_kind = fseg_base_kind(s->kind);
        if (in.hit_kind == FSEG_CHAR) in.object_link = s->chr.object_link;
        in.run_flag = s->run_flag;
    }
    if (in.selection) {
        const fseg* a = seg_at(ctx, r.first_index);
        const fseg* b = seg_at(ctx, r.last_index);
        in.run_flag = a && b && a->run_flag == b->run_flag ? a->run_flag : 0;
        in.same_line = a && b && a->line_index == b->line_index && a->drawn_y == b->drawn_y;
    } else {
        in.same_line = true;
    }
    CaretInfo info;
    CaretContextFlags flags;
    if (GetCaretInfo(ctx, ctx.caret_rec, ctx.anchor_rec, info, flags) == 0) {
        in.source_kind = info.kind;
        in.in_cell = flags.in_cell != 0;
        v.caret_info = info;
        v.caret_flags = flags;
    }
    in.spans_cells = SelectionSpansTableCells(ctx) == 1;
    in.clipboard_text = QGuiApplication::clipboard() && !QGuiApplication::clipboard()->text().isEmpty();
    in.can_undo = frame.commands().query(57643).enabled;
    in.can_redo = frame.commands().query(57644).enabled;
    for (int id : {32881, 32882, 32904, 32907, 32908, 32913, 32914, 32915, 33154, 32916, 33339})
        in.block_enablers[id] = frame.commands().handles(id) && frame.commands().query(id).enabled;
    const varno_style& st = v.document_style();
    in.source_display = {st.src_book, st.src_univ, st.src_pref, st.src_page, st.src_class, st.src_mno, st.src_point};
    return in;
}

QMenu* BuildContextMenu(CMainFrame& frame, const context_menu_plan& plan, QWidget* parent) {
    if (plan.menu == 0) return nullptr;
    auto* menu = new QMenu(parent);
    menu->setObjectName(QString::number(plan.menu));
    fill(menu, context_menu(plan.menu), frame);
    apply_plan(menu, plan, frame);
    return menu;
}

QMenu* OnViewContextMenu(CMainFrame& frame, const view_hit& hit, QPoint global, bool exec) {
    const context_menu_plan plan = PlanContextMenu(PrepareContextMenu(frame, hit));
    QMenu* menu = BuildContextMenu(frame, plan, frame.view());
    if (!menu || !exec) return menu;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(global);
    return menu;
}
