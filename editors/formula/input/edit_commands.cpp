// The frame's commands of the formula editing tool and their states.
#include "editors/figure/figure_database.h"
#include "editors/formula/formula_frame.h"
#include "editors/formula/formula_root.h"
#include "editors/formula/input/edit_windows.h"
#include "editors/formula/input/formula_original.h"
#include "editors/formula/input/numeric_string_controller.h"
#include "editors/formula/input/part_lists.h"
#include "editors/formula/input/shortcut_manager.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/core/editor_strings.h"
#include "editors/tools/core/window_port.h"

namespace {

// The part-list files hold their parts at 9.5 points.
constexpr int kPartFileSize = 95;

// Pairs a menu command with the index file name that OnCommand hands to the formula_library
// window.
struct formula_set {
    uint32_t command;
    const char* index;
};
// The ids run in separate blocks (33008 to 33022, 33042 to 33044, 33061 to 33066), so a command is
// found by search and not by its offset from the first one.
constexpr formula_set kFormulaSets[] = {
    {33008, "Formula1.int"},  {33009, "Formula2.int"},   {33010, "Formula3.int"},   {33011, "Formula4.int"},
    {33012, "Formula5.int"},  {33013, "Formula6.int"},   {33014, "Formula7.int"},   {33015, "Formula8.int"},
    {33016, "Formula9.int"},  {33017, "Formula10.int"},  {33018, "Formula11.int"},  {33019, "Formula12.int"},
    {33020, "Formula13.int"}, {33021, "Formula14.int"},  {33022, "Formula15.int"},  {33042, "Formula1C.int"},
    {33043, "Formula2C.int"}, {33044, "Formula3C.int"},  {33061, "Formula1R.int"},  {33062, "Formula2R.int"},
    {33063, "Formula3R.int"}, {33064, "Formula4R.int"},  {33065, "Formula5R.int"},  {33066, "Formula6R.int"},
};

// Returns null for an id that is not in the table, and the callers use that as the test for a
// formula-set command. The pointer leads into the constant table, so it stays valid and nobody
// frees it.
const formula_set* formula_set_of(uint32_t id) {
    for (const formula_set& s : kFormulaSets)
        if (s.command == id) return &s;
    return nullptr;
}

// The order is fixed by the commands 32985 to 33000: each entry belongs to the id at the same
// offset, so moving one changes what a menu item does.
constexpr gdi_color kMenuColours[16] = {
    gdi_rgb(0, 0, 0),     gdi_rgb(128, 0, 0),   gdi_rgb(0, 128, 0),     gdi_rgb(128, 128, 0),
    gdi_rgb(0, 0, 128),   gdi_rgb(128, 0, 128), gdi_rgb(0, 128, 128),   gdi_rgb(128, 128, 128),
    gdi_rgb(192, 192, 192), gdi_rgb(255, 0, 0), gdi_rgb(0, 255, 0),     gdi_rgb(255, 255, 0),
    gdi_rgb(0, 0, 255),   gdi_rgb(255, 0, 255), gdi_rgb(0, 255, 255),   gdi_rgb(255, 255, 255),
};

constexpr int kMsgNoCollectionFolder = 63003;
constexpr int kMsgResetShortcuts = 63501;

}  // namespace

// Command 32994 takes entry 9, which is gdi_rgb(255, 0, 0). An id outside the range gives 0 and
// never reads past the table, and OnCommand tests the range itself before it calls.
gdi_color zc_menu_colour(int command) {
    return command >= 32985 && command <= 33000 ? kMenuColours[command - 32985] : 0;
}

// ---- bold, italic, size, face, colour ----

void ZcEditNumericStringController::SetBoldOrItalic(bool bold, int value) {
    std::unique_ptr<gdi_dc> dc = ViewDC();
    std::vector<CEPart*> parts = SelectedParts();
    // With nothing selected no group is pushed, so the command leaves no empty step on the undo
    // stack; CommonTail still runs.
    if (!parts.empty()) {
        // All the parts share one container, so a single undo reverts the whole selection. It is
        // pushed first and filled afterwards through the pointer kept here.
        auto* group = new CEUndoContainer;
        undo_.Push(group);
        for (CEPart* p : parts) {
            // The undo record is made before the attribute changes, because it has to bring back
            // the part's earlier state.
            group->Push(new CEUndoChangePart(p, caret_.get()));
            if (bold)
                p->SetBold(value);
            else
                p->SetItalic(value);
        }
    }
    CommonTail(dc.get());
}

// Sizes are in tenths of a point, so 120 is 12 points; zero and negative sizes are ignored. The
// shared base size, the size bar and the formula change together. WritePartList and InsertPartFile
// rely on this when they switch to 9.5 points and back.
void ZcEditNumericStringController::SetCharacterSize(int tenths) {
    if (tenths <= 0) return;
    font_size_ = tenths;
    CECharacterAttributeManager::SetBaseFontSize(tenths);
    zs_bars().SelectFontSize(tenths);
    if (object_) object_->SetFontSize(tenths);
    std::unique_ptr<gdi_dc> dc = ViewDC();
    CommonTail(dc.get());
}

// Choosing the current face again does nothing. Otherwise settings_ and input_ both take the new
// value, since each holds its own copy, and then the formula does.
void ZcEditNumericStringController::SetTwoByteFace(int face) {
    if (face == settings_.two_byte_font_type) return;
    settings_.two_byte_font_type = face;
    input_.two_byte_font_type = face;
    if (object_) object_->SetDoubleByteFontType(face);
    std::unique_ptr<gdi_dc> dc = ViewDC();
    CommonTail(dc.get());
}

// The colour is set on the formula's question, so without a formula or a question neither the
// colour nor the colour button changes.
void ZcEditNumericStringController::SetFormulaColour(gdi_color colour) {
    if (!object_ || !object_->Question()) return;
    object_->Question()->SetColour(colour);
    object_->Update();
    zs_bars().SetColorButton(colour);
}

// ---- part-list files ----

int ZcEditNumericStringController::WritePartList(const std::filesystem::path& path) {
    // The parts still belong to the formula and are only lent to the writer, so they are not
    // deleted here, unlike the parts InsertPartFile reads.
    std::vector<CEPart*> parts = SelectedParts();
    if (parts.empty()) return 0;
    const int base = CECharacterAttributeManager::GetInstance().GetBaseFontSize();
    // The whole formula is resized so that its parts are saved at the files' size: one at 120 goes
    // to 95, is written, and returns to 120.
    SetCharacterSize(kPartFileSize);
    std::string msg;
    const int written = zs_write_part_file(path, parts, msg);
    // The size is put back before the result is looked at, so a failed write also leaves the
    // formula as it was.
    SetCharacterSize(base);
    // Here a nonzero result means failure, the other way round from zs_read_part_file below.
    if (written != 0) {
        zv_show_message(msg);
        return 0;
    }
    return 1;
}

// Returns nonzero only when the parts went into the formula; OnCommand uses that to decide whether
// a line break follows. Until InsertPartList takes the parts they belong to this method, so each
// early return after a successful read must delete them.
int ZcEditNumericStringController::InsertPartFile(const std::filesystem::path& path) {
    std::vector<CEPart*> parts;
    std::string msg;
    if (!zs_read_part_file(path, parts, msg)) {
        // A reader that fails without a text of its own still gets the general message for a bad
        // file.
        zv_show_message(msg.empty() ? kZsMsgBadPartFile : msg);
        return 0;
    }
    bool frame = false;
    for (CEPart* p : parts)
        frame = frame || p->HasBlankFrame();
    // The same rule as in CanPaste: parts holding a blank frame are refused while the caret is
    // inside one. This happens before any resizing, so the formula is untouched.
    if (frame && EnclosingBlankFrame()) {
        zs_delete_parts(parts);
        return 0;
    }
    // The file's parts come at 9.5 points and take the formula's size.
    const int base = CECharacterAttributeManager::GetInstance().GetBaseFontSize();
    // The formula goes down to 95 before the insertion so that old and new parts have one size.
    // The call that restores the base then raises them together, for example from 95 to 120.
    SetCharacterSize(kPartFileSize);
    int inserted = InsertPartList(parts);
    // After a refused insertion the parts are still owned here and are freed; after a successful
    // one the formula has them.
    if (!inserted) zs_delete_parts(parts);
    SetCharacterSize(base);
    return inserted;
}

// ---- the formula collection ----

int ZcEditNumericStringController::CanRegisterFormula() {
    // Registering needs a selection to write, a window to ask for the title, and room left in the
    // collection.
    return HasSelection() && zs_windows().formula_setting &&
                   CZsFormulaOriginalManager::GetInstance().Count() < CZsFormulaOriginalManager::kCapacity
               ? 1
               : 0;
}

int ZcEditNumericStringController::RegisterFormula() {
    if (!zs_windows().formula_setting) return 0;
    std::string title;
    // Cancelling the title dialog ends the command before a path is made or a file touched.
    if (!zs_windows().formula_setting(title)) return 0;
    CZsFormulaOriginalManager& collection = CZsFormulaOriginalManager::GetInstance();
    std::filesystem::path path = collection.MakeNewTemplatePath();
    // An empty path means the collection could not name a file itself. The user is told and
    // chooses one, and cancelling that dialog too returns 0.
    if (path.empty()) {
        zv_show_string(kMsgNoCollectionFolder);
        path = zs_windows().ChooseFile(zs_file_dialog::save_template);
        if (path.empty()) return 0;
    }
    std::error_code ec;
    // This overload reports through ec and does not throw, so a file that does not exist yet is no
    // obstacle.
    std::filesystem::remove(path, ec);
    // The collection gets its entry only after the file has been written, so a failed write does
    // not leave a title without a file.
    if (WritePartList(path)) collection.Add(path, title);
    return 1;
}

// ---- the command table ----

void ZcEditNumericStringController::RenewAfterZoom() {
    // Without a view the last known zoom is kept.
    if (ZvViewWindow* v = View()) zoom_ = v->ZoomFactor();
    std::unique_ptr<gdi_dc> dc = ViewDC();
    CommonTail(dc.get());
}

// Returns 1 for a command that was dealt with here, even when its dialog was cancelled or a
// condition stopped it, so the caller does not look further. What this method does not know goes
// to the base controller.
int ZcEditNumericStringController::OnCommand(uint32_t id) {
    if (variant_.figure_editor) {
        // The figure editor's tool answers its own commands; the rest are
        // every tool's.
        switch (id) {
            case 32825:
            case 32826: ZcControllerManager::GetInstance()->SetNeutral(); return 1;
            case 32977: SetBlankFrameOnSelection(); return 1;
            case 32978: ReleaseBlankFrame(); return 1;
            case 32979: ToggleBlankFrameShown(); return 1;
            case 32982: FormatBlankFrame(); return 1;
            default: break;
        }
        const int result = ZcGeneralController::OnCommand(id);
        // In the figure editor 33011 to 33017 are commands of the general controller after which
        // the zoom is read again; in the formula editor the same ids open formula sets. The early
        // return keeps the two meanings apart.
        if (result && (id == 32815 || (id >= 33011 && id <= 33017))) RenewAfterZoom();
        return result;
    }
    std::unique_ptr<gdi_dc> dc;
    switch (id) {
        case 32825:
        case 32826: ZcControllerManager::GetInstance()->SetNeutral(); return 1;
        case 32963:
        case 32964: {
            const bool bold = id == 32963;
            // One bold or italic part is enough to switch the whole selection off. With a bold and
            // b plain the first command clears both and the second sets both. The value all is
            // required by the call but not read.
            int any = 0;
            for (CEPart* p : SelectedParts()) {
                int all = 0;
                any = any || (bold ? p->IsBold(&all) : p->IsItalic(&all));
            }
            SetBoldOrItalic(bold, any ? 0 : 1);
            return 1;
        }
        case 32965: {
            if (!HasSelection()) return 1;
            const std::filesystem::path path = zs_windows().ChooseFile(zs_file_dialog::save_part_list);
            if (!path.empty()) WritePartList(path);
            return 1;
        }
        case 32966: {
            const std::filesystem::path path = zs_windows().ChooseFile(zs_file_dialog::open_part_list);
            if (!path.empty()) InsertPartFile(path);
            return 1;
        }
        case 32970: convert_ = !convert_; return 1;
        case 32971: input_.capital_alphabet_italic = !input_.capital_alphabet_italic; return 1;
        case 32975: {
            // The dialog starts from the current values and changes these copies. Each is then
            // compared with the live setting, so only what really changed is applied.
            int face = settings_.two_byte_font_type, school = SchoolType(), margin = LinesMargin();
            if (!zs_windows().VariousSettings(face, school, margin, SideSpace())) return 1;
            if (face != settings_.two_byte_font_type) {
                OnPaletteCommand(face == 2 ? 1408 : 1407);
                zs_bars().SelectFontType(face);
            }
            if (school != SchoolType()) {
                ApplySchoolType(school);
                zs_bars().SelectSchoolType(school);
            }
            if (margin != LinesMargin()) {
                if (HasRootFormula()) SetLinesMargin(margin);
                if (object_ && object_->GetInsertionPart() != object_->GetEndPart()) {
                    dc = ViewDC();
                    CommonTail(dc.get());
                }
            }
            return 1;
        }
        case 32976: InsertBlankFrame(); return 1;
        case 32977: SetBlankFrameOnSelection(); return 1;
        case 32978: ReleaseBlankFrame(); return 1;
        case 32979: ToggleBlankFrameShown(); return 1;
        case 32980: SetAllBlankFramesShown(1); return 1;
        case 32981: SetAllBlankFramesShown(0); return 1;
        case 32982: FormatBlankFrame(); return 1;
        case 32984: {
            // The library's template set (its dialog comes with the palettes).
            if (!zs_windows().formula_library) return 1;
            // Opens with the same index file as command 33014, but adds no line break after the
            // insertion. Without a view the folder is taken relative to the working directory.
            const std::filesystem::path t = zs_windows().formula_library(View() ? View()->ApplicationFolder() / "formula"
                                                                               : std::filesystem::path("formula"),
                                                                        "Formula7.int");
            if (!t.empty()) InsertPartFile(t);
            return 1;
        }
        case 33001: {
            gdi_color c = 0;
            if (object_ && zs_windows().ChooseColour(object_->Colour(), c)) SetFormulaColour(c);
            return 1;
        }
        case 33004: zc_window().toggle_bar(kZcBarFormat); return 1;
        case 33005: return zs_windows().copy_formula_object ? zs_windows().copy_formula_object() : 0;
        case 33028:
            if (zv_show_string(kMsgResetShortcuts, ZV_MB_YESNO) == ZV_ID_YES) CZsShortcutManager::GetInstance().BuildDefaults();
            return 1;
        case 33046: {
            if (!zs_windows().formula_collection) return 1;
            const std::filesystem::path t = zs_windows().formula_collection();
            // The line break follows only parts that really went in; a cancelled choice or a
            // refused file adds nothing.
            if (!t.empty() && InsertPartFile(t)) InsertLineBreak();
            return 1;
        }
        case 33057: {
            const std::filesystem::path folder = View() ? View()->ApplicationFolder() : std::filesystem::path();
            zs_windows().OpenDocument(folder / "ShortcutKeyDefault.pdf");
            return 1;
        }
        case 33100:
        case 33101:
            // The control site, if there is one, hears of the command first, with true for 33100
            // and false for 33101. The base controller then gets it as well, and its result is
            // dropped.
            if (ZvViewWindow* v = View())
                if (ZvControlSite* site = v->ControlSite()) site->FireFocusLost(id == 33100, 9);
            ZcEditController::OnCommand(id);
            return 1;
        default: break;
    }
    if (id >= 32985 && id <= 33000) {
        SetFormulaColour(zc_menu_colour(int(id)));
        return 1;
    }
    if (const formula_set* set = formula_set_of(id)) {
        if (!zs_windows().formula_library) return 1;
        const std::filesystem::path folder =
            (View() ? View()->ApplicationFolder() : std::filesystem::path()) / "formula";
        const std::filesystem::path t = zs_windows().formula_library(folder, set->index);
        if (!t.empty() && InsertPartFile(t)) InsertLineBreak();
        return 1;
    }
    return ZcEditController::OnCommand(id);
}

int ZcEditNumericStringController::OnUpdateCommand(uint32_t id, ZcCmdUI* ui) {
    ZcCmdUI scratch;
    // A caller that wants only the return value may pass null; the state then goes into a scratch
    // object.
    if (!ui) ui = &scratch;
    // A check of -1 leaves the check mark alone. The result repeats the enabled state as 1 or 0.
    auto on = [&](bool enabled, int check = -1) {
        ui->Enable(enabled);
        if (check >= 0) ui->SetCheck(check);
        return enabled ? 1 : 0;
    };
    if (variant_.figure_editor) {
        switch (id) {
            case 32825:
            case 32826: return on(true, 1);
            // The frame commands leave this switch and share the states below with the formula
            // editor; every other id goes to the base controller.
            case 32977:
            case 32978:
            case 32979:
            case 32982: break;
            default: return ZcEditController::OnUpdateCommand(id, ui);
        }
    }
    switch (id) {
        case 32825:
        case 32826: return on(true, 1);
        case 32963:
        case 32964: {
            int any = 0;
            for (CEPart* p : SelectedParts()) {
                int all = 0;
                // The same test as in OnCommand, so a check mark tells that the next use will
                // switch the attribute off.
                any = any || (id == 32963 ? p->IsBold(&all) : p->IsItalic(&all));
            }
            return on(true, any ? 1 : 0);
        }
        case 32965: return on(HasSelection() != 0);
        case 32966:
        case 32975:
        case 32980:
        case 32981:
        case 33001:
        case 33028:
        case 33057:
        case 33101: return on(true);
        case 32970: return on(true, convert_ ? 1 : 0);
        case 32971: return on(true, input_.capital_alphabet_italic ? 1 : 0);
        case 33004: return on(true, zc_window().bar_visible(kZcBarFormat) ? 1 : 0);
        case 33005: return on(bool(zs_windows().copy_formula_object));
        case 33100: {
            const bool modified = zs_windows().document_modified && zs_windows().document_modified();
            return on(modified);
        }
        case 32984:
        case 33046: return on(bool(id == 33046 ? bool(zs_windows().formula_collection)
                                                : bool(zs_windows().formula_library)));
        case 32976: {
            // Not enabled inside a frame: the frame answers nothing then.
            if (EnclosingBlankFrame()) return 0;
            return on(true);
        }
        // Frames may not nest from either side: the command is refused when the caret is in a
        // frame and also when the selection already contains one.
        case 32977: {
            if (EnclosingBlankFrame()) return 0;
            for (CEPart* p : SelectedParts())
                if (p->HasBlankFrame()) return 0;
            return on(HasSelection() != 0);
        }
        case 32978:
        case 32982: return on(EnclosingBlankFrame() != nullptr);
        case 32979: {
            CNfBlankFrameContainer* f = EnclosingBlankFrame();
            // Outside a frame the item is disabled and its check is cleared.
            return on(f != nullptr, f && f->ContentShown() ? 1 : 0);
        }
        default: break;
    }
    if (id >= 32985 && id <= 33000) return on(true);
    if (formula_set_of(id)) return on(bool(zs_windows().formula_library));
    return ZcEditController::OnUpdateCommand(id, ui);
}

int ZcEditNumericStringController::CanPaste() {
    if (!ZcEditController::CanPaste()) return 0;
    // Outside a frame there is nothing more to test, so the clipboard is read only when the answer
    // depends on its parts.
    if (!EnclosingBlankFrame()) return 1;
    // A blank frame never goes into a blank frame.
    std::vector<uint8_t> bytes;
    std::vector<CEPart*> parts;
    if (!zp_clipboard().get(kClipboardFormat, bytes) || !zs_read_part_list(bytes, parts)) return 0;
    bool frame = false;
    for (CEPart* p : parts)
        frame = frame || p->HasBlankFrame();
    // The parts were built only to look for a frame, so they are freed before the answer is given.
    zs_delete_parts(parts);
    return frame ? 0 : 1;
}
