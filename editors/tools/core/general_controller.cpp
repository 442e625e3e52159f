/*
 * Turns command ids into work on the drawing, and into the enabled and checked state of the items
 * that show them. OnCommand and OnUpdateCommand branch on whether the manager runs the formula
 * control or the figure editor, try the ids known here and pass the rest to ZcController. Edit
 * commands go through virtual methods, so a derived tool changes what is copied or inserted while
 * the sequence stays. Zoom and page width go to the window port first, then the database's objects
 * are updated. The hovered object is one file-wide pointer shared by the tools, looked up in the
 * database before it is used.
 */
#include "editors/tools/core/general_controller.h"

#include <algorithm>
#include <cmath>

#include "editors/figure/figure_database.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/core/parts_file.h"
#include "editors/tools/core/tool_table.h"
#include "editors/tools/core/window_port.h"

namespace {

// Commands of both editors.
enum : uint32_t {
    kCmdDelete = 32772,
    kCmdUndo = 57643,
    kCmdCopy = 57634,
    kCmdCut = 57635,
    kCmdPaste = 57637,
    kCmdSelectAll = 57642,
    kCmdOpen = 32847,
    kCmdModeMaths = 32976,
    kCmdModeScience = 32977,
    kCmdCopyAsObject = 32998,
    kCmdGridShow = 33004,
    kCmdGridSettings = 33005,
    kCmdJuniorHigh = 33028,
    kCmdHighSchool = 33029,
    kCmdQuitWithoutSaving = 33048,
    kCmdReapplyZoom = 32997,
    kCmdRegisterFormula = 33049,
    kCmdEditFormula = 32826,
    kCmdEditObject = 32849,
    kCmdPasteFromFile = 32968,
    kCmdCopyToFile = 32969,
    kCmdClipArt = 32972,
};

// OnHover remembers an object of this type as the one under the pointer but does not call
// Highlight for it.
constexpr int kGeneralControllerAxisType = 28;

// The figure editor's tool commands, bound in this order on every
// activation.
constexpr uint32_t kBoundCommands[] = {
    32850, 32851, 32852, 32775, 32792, 32827, 32828, 32857, 32848, 32858, 32778, 32996, 32771, 32779, 32983,
    32789, 32788, 32990, 32991, 32992, 32797, 32801, 33006, 32773, 32780, 32781, 32782, 32783, 32784, 32785,
    32786, 32787, 32859, 32984, 32985, 32986, 32776, 32860, 32840, 32842, 32844, 32843, 32993, 32845, 32846,
    32794, 32795, 32796, 32830, 32831, 32832, 32839, 32833, 32834, 32835, 32836, 32837, 32838, 32861, 32824,
    32825, 32826, 32863, 32864, 32865, 33060, 32866, 33000, 32777, 32999, 33001, 33032, 33035, 33042, 33043,
    33044, 33045, 33046, 33047,
};

// The bar toggles: the command, the bar.
struct bar_command {
    uint32_t command;
    int bar;
};
constexpr bar_command kBarCommands[] = {
    {32810, kZcBarGuidance}, {32811, kZcBarEdit},           {32812, kZcBarDrawEdit},   {32813, kZcBarProperty},
    {32987, kZcBarSwitch},   {32988, kZcBarSelectButtons}, {32989, kZcBarFavourites},
};

// A factor of 0 must not enter the tables: zc_zoom_of_command answers 0 for an id it does not
// find, and the callers take that as "no zoom command".
struct zoom_command {
    uint32_t command;
    float factor;
};
constexpr zoom_command kFigureZooms[] = {
    {32815, 1.0f}, {33011, 0.5f}, {33012, 0.3f}, {33013, 1.5f},
    {33014, 2.0f}, {33015, 3.0f}, {33016, 4.0f}, {33017, 5.0f},
};
// The same factor has another id in each program: 2.0 is 33014 in the figure editor and 32817
// here. The control has no entry for 1.5.
constexpr zoom_command kControlZooms[] = {
    {32817, 2.0f}, {32818, 0.5f}, {32819, 1.0f}, {32820, 3.0f}, {32821, 4.0f}, {32822, 5.0f}, {32823, 0.3f},
};

struct area_command {
    uint32_t command;
    int32_t width;
};
constexpr area_command kAreas[] = {{33055, 18000}, {33056, 8500}, {33057, 15200}, {33058, 7100}};

// Borrowed, not owned: the object may be deleted while this still points at it.
ZmObject* g_highlighted = nullptr;

ZcControllerManager& manager() {
    return *ZcControllerManager::GetInstance();
}

// May be null; the users in this file test for that before they touch the drawing.
ZmObjectDatabase* database() {
    return ZmModelManager::GetObjectDatabase();
}

void update_every_object() {
    ZmObjectDatabase* db = database();
    if (!db) return;
    std::vector<ZmObject*> objects;
    db->GetObjects(objects);
    for (ZmObject* o : objects)
        o->Update();
}

const bar_command* bar_of(uint32_t id) {
    for (const bar_command& b : kBarCommands)
        if (b.command == id) return &b;
    return nullptr;
}

// Whether a command is one of the edit commands whose state the edit
// operations answer, and which.
int edit_state(ZcGeneralController& c, uint32_t id, bool control, bool& known) {
    // Separates an edit command that answers 0 from an id that is no edit command, since the
    // return value is 0 for both.
    known = true;
    switch (id) {
        case kCmdDelete: return c.CanDelete();
        case kCmdCopy: return c.CanCopy();
        case kCmdCut: return c.CanCut();
        case kCmdPaste: return c.CanPaste();
        case kCmdUndo: return c.CanUndo();
        default: break;
    }
    // The remaining ids depend on the program. An id of the other program falls through to known =
    // false and is then tried by the later lookups.
    if (control && id == kCmdRegisterFormula) return c.CanRegisterFormula();
    if (!control) switch (id) {
            case kCmdOpen: return c.CanOpen();
            case kCmdCopyToFile: return c.CanCopyToFile();
            case kCmdPasteFromFile: return c.CanPasteFromFile();
            case kCmdClipArt: return c.CanPasteClipArt();
            default: break;
        }
    known = false;
    return 0;
}

}  // namespace

// ---- the view commands ----

void ZcViewController::ToggleBar(int bar) {
    zc_window().toggle_bar(bar);
}

void ZcViewController::SetZoom(float factor) {
    // The window takes the factor before the objects update, so an Update that depends on the zoom
    // meets the new one.
    zc_window().set_view_zoom(factor);
    update_every_object();
}

void ZcViewController::ReapplyZoom() {
    // The factor stays as it is; what counts is the rest of SetZoom, which updates the objects. As
    // SetZoom is virtual, a tool's override runs too.
    SetZoom(zc_window().view_zoom());
}

int ZcViewController::SetDrawingAreaWidth(int32_t width) {
    // A refused width returns before the update, so the objects stay as they were.
    if (!zc_window().set_page_width(width)) return 0;
    update_every_object();
    return 1;
}

int ZcGeneralController::SetDrawingAreaWidth(int32_t width) {
    if (!ZcViewController::SetDrawingAreaWidth(width)) return 0;
    zc_window_port& w = zc_window();
    // The visibility is written back unchanged: the port gets the call after the page has its new
    // width, and the user's choice of a shown or hidden grid survives.
    if (w.has_grid()) w.set_grid_visible(w.grid_visible());
    w.invalidate_view();
    return 1;
}

// ---- activation ----

void ZcGeneralController::Activate() {
    ZcControllerTable* table = manager().GetControllerTable();
    if (manager().IsControl()) {
        BindCommand(kCmdEditFormula, table->GetController(kZcControlEditNumericString));
        BindCommand(kCmdEditObject, table->GetController(kZcControlEditOleObject));
        return;
    }
    // A command for which zc_tool_of_command gives 0 stays unbound.
    for (uint32_t command : kBoundCommands)
        if (const int code = zc_tool_of_command(command)) BindCommand(command, table->GetController(code));
}

// ---- the edit operations ----

int ZcGeneralController::CanCopy() {
    // Answers by a trial collection: the list's content decides and CollectForCopy's return value
    // is ignored. The base version returns 1 but adds nothing, so a tool that does not override it
    // cannot copy. CanCut and CanCopyToFile rest on this answer too. It is asked whenever the
    // command's state is updated, so an override of CollectForCopy should not change the drawing.
    std::vector<ZmObject*> list;
    CollectForCopy(list);
    return list.empty() ? 0 : 1;
}

int ZcGeneralController::CanPaste() {
    std::string format;
    if (!clipboard_.GetFormatName(format)) return 0;
    return zp_clipboard().has_format(format) ? 1 : 0;
}

int ZcGeneralController::CollectForFile(std::vector<ZmObject*>& list) {
    // Assigns rather than appends: whatever the list held is replaced by the selected figures.
    list = manager().GetSelection()->GetFigures();
    return 1;
}

int ZcGeneralController::Copy() {
    zc_wait_cursor wait;
    std::vector<ZmObject*> list;
    if (!CollectForCopy(list)) return 0;
    return clipboard_.Copy(list);
}

int ZcGeneralController::Cut() {
    zc_wait_cursor wait;
    // Deletes after Copy has answered exactly 1, so a failed copy leaves the drawing untouched.
    if (Copy() != 1) return 0;
    return Delete();
}

int ZcGeneralController::Paste() {
    zc_wait_cursor wait;
    std::vector<ZmObject*> list;
    clipboard_.Paste(list);
    // The list decides, not a return value. The results of BeforePaste and AfterPaste are ignored
    // as well, so a BeforePaste that returns 0 does not stop the insertion.
    if (list.empty()) return 0;
    BeforePaste(list);
    const int result = InsertPasted(list);
    AfterPaste(list);
    return result;
}

// PastePartsFile calls this while the figures are still outside the drawing, so they enter it with
// their renewed identity.
int ZcGeneralController::BeforeInsert(std::vector<ZmObject*>& list) {
    for (ZmObject* o : list)
        if (o) o->RenewIdentity();
    return 1;
}

// A separate pass after the whole list is inserted, so a figure may refer to one that stands later
// in the list.
int ZcGeneralController::AfterInsert(std::vector<ZmObject*>& list) {
    for (ZmObject* o : list)
        if (o) o->ResolveReferences();
    return 1;
}

int ZcGeneralController::InsertFigures(std::vector<ZmObject*>& list) {
    // The first entry decides: {null, a} inserts nothing and leaves selection and history alone,
    // while {a, null, b} inserts a and b, because later nulls are skipped.
    if (list.empty() || !list.front()) return 0;
    ZmObjectDatabase* db = database();
    if (!db) return 0;
    ZcSelection* selection = manager().GetSelection();
    selection->Clear();
    // One undo step for the whole insertion: a step per figure would push
    // the history out after a few figures.
    db->SaveUndoSnapshot();
    // The snapshot above comes before the first AddObject, so it holds the drawing without any of
    // the new figures.
    for (ZmObject* o : list) {
        if (!o) continue;
        db->AddObject(o, 0);
        o->Update();
        selection->Add(o);
    }
    return 1;
}

// ---- parts files ----

int ZcGeneralController::CopyToPartsFile() {
    std::vector<ZmObject*> list;
    // Tested before the file is chosen, so no dialog opens when there is nothing to write.
    if (!CollectForFile(list) || list.empty()) return 0;
    zc_wait_cursor wait;
    std::filesystem::path path;
    if (!zc_window().choose_parts_file(false, path)) return 0;
    std::string msg;
    if (zc_write_parts_file(path, list, msg) != 0) {
        // The teacher learns that the file was not made.
        zv_show_message(msg, ZV_MB_OK, ZV_MB_ICONERROR);
        return 0;
    }
    return 1;
}

int ZcGeneralController::PasteFromPartsFile() {
    std::filesystem::path path;
    // True asks for a file to read, where CopyToPartsFile passes false for one to write. No choice
    // ends the command with 0.
    if (!zc_window().choose_parts_file(true, path)) return 0;
    return PastePartsFile(path, false);
}

int ZcGeneralController::PasteClipArt() {
    std::filesystem::path path;
    if (!zc_window().choose_clip_art(path)) return 0;
    return PastePartsFile(path, true);
}

int ZcGeneralController::PastePartsFile(const std::filesystem::path& path, bool clip_art) {
    zc_wait_cursor wait;
    std::vector<ZmObject*> list;
    std::string msg;
    if (zc_read_parts_file(path, list, msg) != 0) {
        zv_show_message(msg);
        return 0;
    }
    // Comes after the read has succeeded, so an unreadable file leaves the current tool alone. It
    // must also come before GetCurrentController, as it may change which tool is current.
    manager().SetNeutral();
    if (list.empty()) return 0;
    // The tool current now inserts them.
    ZcController* current = manager().GetCurrentController();
    auto* tool = dynamic_cast<ZcGeneralController*>(current);
    // The cast gives null both for no current tool and for one that is not a ZcGeneralController;
    // this tool then inserts the figures itself.
    if (!tool) tool = this;
    // Clip art goes straight to the tool, without the BeforeInsert and AfterInsert passes that
    // frame InsertFromFile.
    if (clip_art) return tool->InsertClipArt(list);
    tool->BeforeInsert(list);
    const int result = tool->InsertFromFile(list);
    tool->AfterInsert(list);
    return result;
}

// ---- grid, school type, leaving ----

int ZcGeneralController::ToggleGrid() {
    zc_window_port& w = zc_window();
    if (!w.has_view() || !w.has_grid()) return 0;
    w.set_grid_visible(!w.grid_visible());
    return 1;
}

int ZcGeneralController::ShowGridDialog() {
    zc_window_port& w = zc_window();
    if (!w.has_view()) return 0;
    return w.run_grid_dialog() ? 1 : 0;
}

void ZcGeneralController::SetSchoolType(uint32_t command) {
    // Any id other than kCmdJuniorHigh gives 3; the command routing passes just the two school
    // ids. UpdateFigureEditorCommand compares the window's type with the same 2 and 3.
    const int type = command == kCmdJuniorHigh ? 2 : 3;
    zc_window().set_school_type(type);
    if (ZmObjectDatabase* db = database()) db->SetSchoolType(type);
}

int ZcGeneralController::QuitWithoutSaving() {
    // Any answer but Yes, a closed box included, keeps the editor open.
    if (zv_show_message(kZvMsgQuitWithoutSaving, ZV_MB_YESNO) != ZV_ID_YES) return 0;
    zc_window().quit_without_saving();
    return 1;
}

// ---- the hover highlight ----

ZmObject* ZcGeneralController::Highlighted() {
    return g_highlighted;
}

void ZcGeneralController::ForgetHighlight() {
    g_highlighted = nullptr;
}

// The base version ignores the point and the device; OnHover passes them for overrides that need
// them.
void ZcGeneralController::Highlight(ZmObject* figure, gdi_point, gdi_dc*) {
    if (figure) figure->SetHighlight(1);
}

// ---- scrolling while dragging ----

namespace {

// The scroll position, in lines, that brings a coordinate outside [lo, hi]
// into view with five lines to spare; false for one inside.
bool zc_auto_scroll_lines(int32_t v, int32_t lo, int32_t hi, int32_t step, int32_t& lines) {
    if (v < lo) {
        // The result is a position counted from the origin, not a distance to move. With lo = 100,
        // step = 10 and v = 87 it is 8 - 5 = 3, so the view starts at 30.
        lines = int32_t(int64_t(v) / step - 5);
        return true;
    }
    if (v > hi) {
        // The new start is lo plus the overshoot, rounded up to whole lines, plus five. With lo =
        // 100, hi = 500, step = 10 and v = 523 it is (23 + 100 + 9) / 10 + 5 = 18. The sum is
        // formed in 64 bits because coordinates near the 32-bit limits would overflow it.
        lines = int32_t((int64_t(v) - hi + lo + step - 1) / step + 5);
        return true;
    }
    return false;
}

}  // namespace

bool ZcGeneralController::AutoScroll(gdi_point point, gdi_dc* dc) {
    if (!dc) return false;
    zc_window_port& w = zc_window();
    gdi_rect client{};
    gdi_size line{}, line_device{};
    if (!w.scroll_geometry(*dc, client, line, line_device)) return false;
    bool scrolled = false;
    int32_t lines = 0;
    // Lines are counted with the line size in the point's units and turned into a scroll position
    // with the line size of the device: 18 lines of 16 device units give 288. The lower bound of 1
    // prevents a division by zero. Each axis is tested by itself, so a drag past a corner scrolls
    // both.
    if (zc_auto_scroll_lines(point.x, client.left, client.right, std::max(1, line.cx), lines)) {
        w.scroll_view(true, int32_t(int64_t(lines) * std::max(1, line_device.cx)));
        scrolled = true;
    }
    if (zc_auto_scroll_lines(point.y, client.top, client.bottom, std::max(1, line.cy), lines)) {
        w.scroll_view(false, int32_t(int64_t(lines) * std::max(1, line_device.cy)));
        scrolled = true;
    }
    // Done once after both axes, so the device matches the final position before the caller draws
    // with it.
    if (scrolled) w.prepare_view_dc(*dc);
    return scrolled;
}

void ZcGeneralController::OnHover(gdi_point point, uint32_t, gdi_dc* dc) {
    ZmObjectDatabase* db = database();
    if (!db) return;
    // Contains is asked before any method is called through the pointer, so an object deleted
    // since the last hover is not dereferenced.
    if (g_highlighted && db->Contains(g_highlighted)) {
        // An axis keeps its own hover state and stays remembered.
        if (g_highlighted->HighlightsOnHover()) {
            g_highlighted->SetHighlight(0);
            g_highlighted = nullptr;
        }
    }
    // Without a device the old highlight has been cleared above and no new object is looked for.
    if (!dc) return;
    ZmObject* top = db->FindObjectAt(point.x, point.y);
    // Stored before the tests below, so Highlighted() gives the object under the pointer whether
    // or not it is lit, and null over empty ground.
    g_highlighted = top;
    if (!top || !db->Contains(top)) return;
    if (top->GetKind() == kZmKindGroup) {
        std::vector<ZmObject*> figures;
        // Members are tested one by one, so several overlapping ones can light up together, while
        // the remembered object is the group.
        static_cast<ZmGroup*>(top)->GetAllFigures(figures);
        for (ZmObject* f : figures)
            if (f->HitTest(point.x, point.y) && f->HighlightsOnHover()) Highlight(f, point, dc);
    } else if (top->HighlightsOnHover() && top->GetTypeId() != kGeneralControllerAxisType) {
        Highlight(top, point, dc);
    }
}

// ---- command routing ----

int ZcGeneralController::OnFigureEditorCommand(uint32_t id, bool& handled) {
    // Stays true for every return before the end, so a command that answers 0 still counts as
    // handled and is not passed on to ZcController.
    handled = true;
    zc_window_port& w = zc_window();
    switch (id) {
        case kCmdDelete: w.focus_view(); return Delete();
        case kCmdUndo: return Undo();
        case kCmdCopy: w.focus_view(); return Copy();
        case kCmdCut: w.focus_view(); return Cut();
        case kCmdPaste: w.focus_view(); return Paste();
        case kCmdSelectAll: {
            zc_wait_cursor wait;
            return SelectAll();
        }
        case kCmdOpen: return Open();
        case kCmdModeMaths:
        case kCmdModeScience: {
            zc_wait_cursor wait;
            return SwitchMode(id);
        }
        case kCmdGridShow: return ToggleGrid();
        case kCmdGridSettings: return ShowGridDialog();
        case kCmdJuniorHigh:
        case kCmdHighSchool: SetSchoolType(id); return 1;
        // Answers 1 even when the user declines: the command itself has been dealt with.
        case kCmdQuitWithoutSaving: QuitWithoutSaving(); return 1;
        case kCmdReapplyZoom: ReapplyZoom(); return 1;
        case kCmdCopyToFile: w.focus_view(); return CopyToPartsFile();
        case kCmdPasteFromFile: w.focus_view(); return PasteFromPartsFile();
        case kCmdClipArt: w.focus_view(); return PasteClipArt();
        default: break;
    }
    if (const bar_command* b = bar_of(id)) {
        ToggleBar(b->bar);
        return 1;
    }
    if (const float f = zc_zoom_of_command(id, false)) {
        SetZoom(f);
        return 1;
    }
    // The width's own result is returned: a refused width gives 0 but remains handled.
    for (const area_command& a : kAreas)
        if (a.command == id) return SetDrawingAreaWidth(a.width);
    handled = false;
    return 0;
}

int ZcGeneralController::OnControlCommand(uint32_t id, bool& handled) {
    handled = true;
    zc_window_port& w = zc_window();
    switch (id) {
        case kCmdDelete: w.focus_view(); return Delete();
        case kCmdUndo: w.focus_view(); return Undo();
        case kCmdCopy: w.focus_view(); return Copy();
        case kCmdCut: w.focus_view(); return Cut();
        case kCmdPaste: w.focus_view(); return Paste();
        case kCmdRegisterFormula: return RegisterFormula();
        default: break;
    }
    // These four ids all stand in kBarCommands, so bar_of cannot give null here. A wider range
    // needs matching entries in that table, here and in UpdateControlCommand.
    if (id >= 32810 && id <= 32813) {
        ToggleBar(bar_of(id)->bar);
        return 1;
    }
    if (const float f = zc_zoom_of_command(id, true)) {
        SetZoom(f);
        return 1;
    }
    handled = false;
    return 0;
}

int ZcGeneralController::OnCommand(uint32_t id) {
    bool handled = false;
    const int result = manager().IsControl() ? OnControlCommand(id, handled) : OnFigureEditorCommand(id, handled);
    // The flag decides, not the result, since a handled command may well answer 0.
    if (handled) return result;
    return ZcController::OnCommand(id);
}

bool ZcGeneralController::UpdateFigureEditorCommand(uint32_t id, ZcCmdUI* ui, int& answer) {
    zc_window_port& w = zc_window();
    if (id == kCmdSelectAll) {
        answer = CanSelectAll();
        return true;
    }
    if (id == kCmdModeMaths || id == kCmdModeScience) {
        // False hands the item on to ZcController, as for an id not known here.
        if (!CanSwitchMode()) return false;
        ui->Enable(true);
        const int mode = w.application_mode();
        // Mode 1 checks maths and mode 2 science; any other mode checks neither.
        ui->SetCheck((id == kCmdModeMaths && mode == 1) || (id == kCmdModeScience && mode == 2) ? 1 : 0);
        answer = 1;
        return true;
    }
    if (const bar_command* b = bar_of(id)) {
        ui->Enable(true);
        ui->SetCheck(w.bar_visible(b->bar) ? 1 : 0);
        answer = 1;
        return true;
    }
    if (zc_zoom_of_command(id, false) != 0) {
        ui->Enable(true);
        // The present zoom is turned back into its command and compared, so at most one zoom item
        // is checked; at 1.2 none is.
        ui->SetCheck(zc_zoom_command_of(w.view_zoom(), false) == id ? 1 : 0);
        answer = 1;
        return true;
    }
    for (const area_command& a : kAreas)
        if (a.command == id) {
            ui->Enable(true);
            // One of the four items is checked whatever the width, because an unlisted width
            // counts as 33055.
            ui->SetCheck(zc_area_command_of(w.page_width()) == id ? 1 : 0);
            answer = 1;
            return true;
        }
    switch (id) {
        case kCmdCopyAsObject:
            // Nothing is embedded in this build: no object to copy.
            ui->Enable(false);
            ui->SetCheck(0);
            answer = 1;
            return true;
        case kCmdGridShow:
            if (w.has_grid()) {
                ui->Enable(true);
                ui->SetCheck(w.grid_visible() ? 1 : 0);
                answer = 1;
            } else {
                ui->Enable(false);
                answer = 0;
            }
            return true;
        case kCmdGridSettings:
            ui->Enable(w.has_grid());
            answer = w.has_grid() ? 1 : 0;
            return true;
        case kCmdJuniorHigh:
        case kCmdHighSchool: {
            ZcController* current = manager().GetCurrentController();
            // While the tool with code 85 is current both school items are disabled, but the check
            // below still shows the present type.
            const bool formula_tool = current && manager().GetControllerTable()->CodeOf(current) == 85;
            ui->Enable(!formula_tool);
            const int type = w.school_type();
            ui->SetCheck((id == kCmdJuniorHigh && type == 2) || (id == kCmdHighSchool && type == 3) ? 1 : 0);
            answer = 1;
            return true;
        }
        default: return false;
    }
}

bool ZcGeneralController::UpdateControlCommand(uint32_t id, ZcCmdUI* ui, int& answer) {
    zc_window_port& w = zc_window();
    if (id >= 32810 && id <= 32813) {
        ui->Enable(true);
        ui->SetCheck(w.bar_visible(bar_of(id)->bar) ? 1 : 0);
        answer = 1;
        return true;
    }
    if (zc_zoom_of_command(id, true) != 0) {
        ui->Enable(true);
        ui->SetCheck(zc_zoom_command_of(w.view_zoom(), true) == id ? 1 : 0);
        answer = 1;
        return true;
    }
    return false;
}

int ZcGeneralController::OnUpdateCommand(uint32_t id, ZcCmdUI* ui) {
    ZcCmdUI scratch;
    // Callers may pass no item; the scratch one takes the calls, so the code below needs no null
    // tests.
    if (!ui) ui = &scratch;
    const bool control = manager().IsControl();
    bool known = false;
    // Compared with exactly 1: an override of a Can method that returns another nonzero value is
    // treated as unable.
    if (edit_state(*this, id, control, known) == 1 && known) {
        ui->Enable(true);
        ui->SetCheck(0);
        return 1;
    }
    // An edit command that cannot run now goes straight to ZcController and skips the bar, zoom
    // and area lookups.
    if (known) return ZcController::OnUpdateCommand(id, ui);
    int answer = 0;
    if (control ? UpdateControlCommand(id, ui, answer) : UpdateFigureEditorCommand(id, ui, answer)) return answer;
    return ZcController::OnUpdateCommand(id, ui);
}

// ---- zoom and area ids ----

namespace {

template <size_t N>
uint32_t command_of(const zoom_command (&table)[N], float zoom) {
    // The factors lie at least 0.2 apart, far more than the tolerance, so the order of a table
    // does not matter. In the figure editor 2.004 gives 33014 and 2.01 gives 0.
    for (const zoom_command& z : table)
        if (std::fabs(double(zoom) - double(z.factor)) < 0.005) return z.command;
    return 0;
}

template <size_t N>
float factor_of(const zoom_command (&table)[N], uint32_t id) {
    for (const zoom_command& z : table)
        if (z.command == id) return z.factor;
    return 0.0f;
}

}  // namespace

uint32_t zc_zoom_command_of(float zoom, bool control) {
    return control ? command_of(kControlZooms, zoom) : command_of(kFigureZooms, zoom);
}

float zc_zoom_of_command(uint32_t id, bool control) {
    return control ? factor_of(kControlZooms, id) : factor_of(kFigureZooms, id);
}

uint32_t zc_area_command_of(int32_t width) {
    for (const area_command& a : kAreas)
        if (a.width == width) return a.command;
    // A width of 12000 therefore gets the same command as 18000.
    return 33055;
}
