#include "main/app/ui/head_template_wiring.h"

#include <QImage>
#include <QPainter>

#include <ctime>

#include "main/app/app_folders.h"
#include "main/app/command_ids.h"
#include "main/app/message_box.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/main_frame.h"
#include "main/compose/caret_stops.h"
#include "main/compose/frame_types.h"
#include "main/document/print_at_caret.h"
#include "main/document/print_table.h"
#include "main/settings/heads/head_apply.h"
#include "main/settings/ui/print_head_template_dlg.h"
#include "main/text/messages.h"
#include "main/view/ui/dummy_view.h"
#include "main/view/view_state.h"
#include "platform/text/encoding.h"

namespace {

constexpr const char* kHeadTemplateOutsideHeadText =
    "カーソルがプリントヘッドの中にないため，テンプレートを適用できませんでした。\n"
    "プリントの先頭のタイトル部分（プリントヘッド）をクリックしてから，"
    "もう一度［プリントヘッドのテンプレート］を開いて［適用］を押してください。";

// The print the head belongs to: the print-name box's print in the
// print-settings preview and in answer-sheet work, else the print at the
// caret (the first print when none is found).
int32_t head_print_id(CMainFrame& frame) {
    DummyView& v = *frame.view();
    const PrintTable* prints = v.host().prints;
    if (v.display_state() == DISPLAY_ANSWER_SHEET || v.work_mode == WORK_MODE_ANSWER_SHEET)
        return v.selected_print_id();
    int32_t index = 0;
    if (!FindPrintAtCaret(frame.edit().document(), index)) index = 0;
    if (prints && index >= 0 && index < prints->count) return prints->records[std::size_t(index)].print_id;
    return 0;
}

head_apply_env apply_env(CMainFrame& frame) {
    DummyView& v = *frame.view();
    head_apply_env env;
    env.commands = &frame.edit().commands();
    env.ctx = &v.context();
    env.data_root = frame.session().data_root;
    env.process_folder = process_work_folder(v.host().work_root);
    env.print_id = head_print_id(frame);
    env.answer_sheet_work =
        v.work_mode == WORK_MODE_ANSWER_SHEET || v.display_state() == DISPLAY_ANSWER_SHEET;
    env.confirm = [] { return ShowMessage(388, MSG_YES_NO) == ANSWER_YES; };
    return env;
}

void open_dialog(CMainFrame& frame, int mode, const std::string& id) {
    print_head_dialog_env env;
    env.data_root = frame.session().data_root;
    env.builtin_previews = frame.session().program_folder / "image" / "printhead";
    env.apply = [&frame](const tagPrinthead& t) {
        edit_wiring& e = frame.edit();
        if (e.host().sync) e.host().sync();
        // A template goes on the head the caret is in: elsewhere the teacher
        // is told where to put it (and the dialog closes, as after an apply).
        if (!SelectionInHead(frame.view()->context())) {
            ShowMessageText(kHeadTemplateOutsideHeadText, MSG_OK, 0, MSG_ICON_INFORMATION);
            return int(HEAD_APPLY_DONE);
        }
        head_apply_env a = apply_env(frame);
        const int r = ApplyTemplateToHead(a, t);
        if (r == HEAD_APPLY_DONE) frame.view()->RefreshView();
        return r;
    };
    CPrintHeadTemplateDlg dialog(env, &frame);
    dialog.open_mode = mode;
    dialog.id_to_select = id;
    dialog.OnInitDialog();
    dialog.exec();
}

// The head's block at the caret when it is a head that is not empty.
bool filled_head_at_caret(CMainFrame& frame) {
    DummyView* v = frame.view();
    if (!v || v->context().seg_count <= 0 || v->problems().entries.empty()) return false;
    const fcmini_ctx& ctx = v->context();
    const int i = ctx.caret_rec.seg;
    if (i < 0 || i >= ctx.seg_count) return false;
    const int32_t block = ctx.segs[std::size_t(i)].owner_frame;
    const int32_t kind = HeadFrameKind(ctx, block);
    return (kind == FRAME_PTHEADER || kind == FRAME_ZENKAITO) && IsHeadEmpty(ctx, block, 0) == 0;
}

}  // namespace

void SaveHeadPreview(DummyView& view, int block, const std::filesystem::path& file) {
    const fcmini_ctx& ctx = view.context();
    const int frame = owner_frame_segment(ctx, block);
    if (frame < 0) return;
    const fseg& head = ctx.segs[std::size_t(frame)];
    const int32_t kind = head.frame.frame_type;
    if (kind != FRAME_PTHEADER && kind != FRAME_ZENKAITO) return;
    const float zoom = view.zoom();
    const int w = pt100_to_pixel(ctx.page_width, zoom);
    const int h = pt100_to_pixel(head.y + head.height + 1050, zoom);
    if (w <= 0 || h <= 0) return;
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const int page = head.view_mark;
    if (page >= 1 && page <= view.page_count()) {
        QPainter painter(&picture);
        view.DrawPrinterPage(painter, page, zoom, 1, 0, 0);
        painter.end();
        view.RebuildPageBitmaps();
    }
    picture.save(QString::fromStdString(file.string()), "BMP");
}

void RegisterHeadTemplateCommands(CMainFrame& frame) {
    command_table& t = frame.commands();
    for (int id : {int(CMD_PRINT_HEAD_TEMPLATE), int(CMD_BAR_PRINT_HEAD)})
        t.add(id, ROUTE_FRAME, [&frame](int) {
            if (frame.view()) open_dialog(frame, CPrintHeadTemplateDlg::OPEN_FIRST, {});
        });
    t.add(
        CMD_SAVE_HEAD_TEMPLATE, ROUTE_FRAME,
        [&frame](int) {
            DummyView* v = frame.view();
            if (!v) return;
            edit_wiring& e = frame.edit();
            if (e.host().sync) e.host().sync();
            const head_apply_env a = apply_env(frame);
            head_save_env s;
            s.commands = a.commands;
            s.ctx = a.ctx;
            s.data_root = a.data_root;
            s.process_folder = a.process_folder;
            s.print_id = a.print_id;
            s.answer_sheet_work = a.answer_sheet_work;
            const std::time_t now = std::time(nullptr);
            localtime_r(&now, &s.now);
            s.save_preview = [v](const std::filesystem::path& file, int32_t block) {
                SaveHeadPreview(*v, block, file);
            };
            s.show_message = [](int number, const std::vector<std::string>& fields) {
                // The "@" marks take the fields (M0389's limit).
                std::string text(message_text(number));
                for (const std::string& f : fields)
                    if (const std::size_t at = text.find('@'); at != std::string::npos)
                        text.replace(at, 1, f);
                for (std::size_t at; !fields.empty() && (at = text.find('@')) != std::string::npos;)
                    text.replace(at, 1, fields.back());
                ShowMessageText(text, MSG_OK, number);
            };
            std::string id;
            if (SaveHeadAsTemplate(s, id) == 1) open_dialog(frame, CPrintHeadTemplateDlg::OPEN_ID, id);
        },
        [&frame](int, command_state& st) { st.enabled = filled_head_at_caret(frame); });
}
