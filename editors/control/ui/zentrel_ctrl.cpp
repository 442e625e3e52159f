/*
 * Turns numbered calls from a host into work on one formula document, its view and the frame's
 * bars. Invoke checks the arguments and calls the method for the identifier; most settings then go
 * through the format toolbar's boxes or a frame command, as if chosen by hand. SetZqeFile fixes
 * the three paths that PutAllFiles later writes to, and m_bNewDocument tells the settings in
 * between whether they may mark the document modified. The constructor sets up managers and hooks
 * shared by the whole process, and the destructor takes the managers down again, so the order in
 * both matters.
 */
#include "editors/control/ui/zentrel_ctrl.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QScrollBar>
#include <filesystem>

#include "editors/control/boundary/zentrel_calls.h"
#include "editors/control/control_rules.h"
#include "editors/control/control_tools.h"
#include "editors/control/formula_handback.h"
#include "editors/figure/figure_database.h"
#include "editors/figureui/ui/message_box.h"
#include "editors/figureui/ui/qt_clipboard.h"
#include "editors/formula/formula_root.h"
#include "editors/formula/input/numeric_string_controller.h"
#include "editors/formula/input/shortcut_manager.h"
#include "editors/formula/input/user_add_functions.h"
#include "editors/formula/ui/formula_object_copy.h"
#include "editors/formula/ui/formula_windows.h"
#include "editors/formula/ui/palette_bars.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/editor_messages.h"
#include "platform/gdi/qt/qt_dc.h"
#include "platform/keys/vk_keys.h"

namespace {

// Null when there is no current tool or it is of another kind, so callers test the result before
// using it.
ZcEditNumericStringController* zentrel_ctrl_current_edit_tool() {
    return dynamic_cast<ZcEditNumericStringController*>(ZcControllerManager::GetInstance()->GetCurrentController());
}

// Bits other than these three are dropped; Shift and Ctrl together give ShiftModifier |
// ControlModifier.
Qt::KeyboardModifiers qt_modifiers(int m) {
    Qt::KeyboardModifiers q;
    if (m & kZentrelShift) q |= Qt::ShiftModifier;
    if (m & kZentrelCtrl) q |= Qt::ControlModifier;
    if (m & kZentrelAlt) q |= Qt::AltModifier;
    return q;
}

// A key down and up sent to a window, as if typed.
void send_key(QWidget* to, int vk, Qt::KeyboardModifiers modifiers, const QString& text) {
    // sendEvent delivers at once and does not take the event over, so both events can live on the
    // stack and the view has handled them when this returns. SetCaretPos relies on that.
    const Qt::Key key = qt_key_of_vk(vk);
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(to, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(to, &up);
}

}  // namespace

CZentrelCtrl::CZentrelCtrl(QWidget* parent) : CActiveXDocControl(parent) {
    // The process-wide managers, of the control's kind, with its tools.
    zc_install_control_tools();
    ZmModelManager::GetInstance();
    ZvViewManager::GetInstance();
    ZcControllerManager::GetInstance()->Initialize();
    zv_install_qt_message_box();
    zv_set_message_caption("Zentrel");
    zv_install_qt_clipboard();
    auto doc_template = std::make_unique<CActiveXDocTemplate>();
    // The property bar carries the formula palettes of the school type.
    doc_template->add_palettes = zv_add_formula_palettes;
    SetDocTemplate(std::move(doc_template));
    // The template has to be set before OnCreate. The lines below use the view and the frame
    // without testing them, so a failed creation leaves here.
    if (!OnCreate())
        return;
    // The host focuses the control: the keys and the input method's text
    // go to its drawing view.
    setFocusProxy(View());
    zv_set_frame(m_pFrameWnd);
    zs_set_bars(m_pFrameWnd->FormatBar());
    zs_install_formula_windows(*View());
    ZmControlDocument* doc = Document();
    auto* fonts = static_cast<gdi_qt_font_engine*>(m_pDocTemplate->Fonts());
    zs_windows().document_modified = [doc] { return doc->IsModified(); };
    zs_windows().copy_formula_object = [doc, fonts] { return zs_copy_formula_object(*doc, fonts); };
    // The hook looks the view up at the time of the call and does nothing when there is none.
    m_pFrameWnd->FormatBar()->focus_view = [this] {
        if (ZvView* v = View())
            v->SetFocus();
    };
}

CZentrelCtrl::~CZentrelCtrl() {
    OnDestroy();
    ZcControllerManager::GetInstance()->Finalize();
    if (m_pFrameWnd) {
        // The process-wide pointers to the bar and the frame are cleared before the frame is
        // deleted, so that neither outlives it.
        zs_set_bars(nullptr);
        zv_set_frame(nullptr);
        if (m_pDocTemplate && m_pDocTemplate->Services())
            m_pDocTemplate->Services()->Uninstall();
        delete m_pFrameWnd;  // the view and the bars with it
        m_pFrameWnd = nullptr;
    }
    // Released after the frame, so the view is already gone when the template goes.
    m_pDocTemplate.reset();
    CZsShortcutManager::DestroyInstance();
    // The store of frequently used functions belongs to the user the
    // control was made for: a control made again reads it from its file.
    CZsUserAddFuncManager::DestroyInstance();
    // The reverse of the order in the constructor: controllers, then views, then models.
    ZpSingleton<ZcControllerManager>::Destroy();
    ZpSingleton<ZvViewManager>::Destroy();
    ZpSingleton<ZmModelManager>::Destroy();
}

ZmControlDocument* CZentrelCtrl::Document() const {
    return m_pDocTemplate ? m_pDocTemplate->Document() : nullptr;
}

ZvView* CZentrelCtrl::View() const {
    return m_pDocTemplate ? m_pDocTemplate->View() : nullptr;
}

// Reads the modified flag, runs the setting and, for a new document, puts the flag back. An
// untouched new formula thus stays unmodified after a size change, while one that already has
// typed text stays modified. For an existing part the flag is left as the setting made it. Without
// a document the setting does not run at all.
template <class F>
void CZentrelCtrl::KeepNewDocumentClean(F&& f) {
    ZmControlDocument* doc = Document();
    if (!doc)
        return;
    const bool was = doc->IsModified();
    f();
    if (m_bNewDocument)
        doc->SetModifiedFlag(was);
}

// True means the path was accepted, not that the part was read: a missing part and an unreadable
// one both leave an empty new document and return true.
bool CZentrelCtrl::SetZqeFile(const std::string& path) {
    ZmControlDocument* doc = Document();
    if (!doc)
        return false;
    const zentrel_part_paths p = zentrel_sibling_paths(path);
    // The empty m_strZqePath is what later makes PutAllFiles return 0, even when something has
    // been typed into the empty document.
    if (!p.ok) {
        // Not a part: nothing may be written from it.
        m_strZqePath.clear();
        m_strEmfPath.clear();
        m_strTxtPath.clear();
        m_bNewDocument = 1;
        m_pDocTemplate->OpenDocumentFile("", true);
        return false;
    }
    m_strZqePath = p.zqe.string();
    m_strEmfPath = p.emf.string();
    m_strTxtPath = p.txt.string();
    std::error_code ec;
    // With an error_code exists does not throw; a lookup that fails gives false and the part is
    // taken as new.
    if (!std::filesystem::exists(p.zqe, ec)) {
        m_bNewDocument = 1;
        m_pDocTemplate->OpenDocumentFile("", true);
        ShowToolSettings();
        return true;
    }
    m_bNewDocument = 0;
    std::string msg;
    if (doc->OnOpenDocument(p.zqe, msg)) {
        ShowToolSettings();
        return true;
    }
    if (!msg.empty())
        zv_show_message(msg);
    // An unreadable part counts as new, so that nothing overwrites it.
    m_pDocTemplate->OpenDocumentFile("", true);
    m_bNewDocument = 1;
    return true;
}

// Sets the boxes without calling OnBoxChosen, because the values come from the formula and need
// not be sent back to it.
void CZentrelCtrl::ShowToolSettings() {
    // The boxes show the formula's school type and two-byte face, a new
    // formula's too.
    if (ZcEditNumericStringController* tool = zentrel_ctrl_current_edit_tool()) {
        m_pFrameWnd->FormatBar()->SelectSchoolType(tool->SchoolType());
        m_pFrameWnd->FormatBar()->SelectFontType(tool->TwoByteFace());
    }
}

// Saves the part first, then writes the picture and placement files, and clears the modified flag
// when all of that has worked. A second call straight after a good one therefore returns 0 at the
// first test.
int CZentrelCtrl::PutAllFiles() {
    ZmControlDocument* doc = Document();
    if (!doc || !doc->IsModified() || m_strZqePath.empty())
        return 0;
    // Comes after the early return, so a call with nothing to write leaves the caret alone.
    if (ZcEditNumericStringController* tool = zentrel_ctrl_current_edit_tool())
        if (tool->Caret())
            tool->Caret()->HideEditCaret();
    std::string msg;
    if (doc->DoSave(m_strZqePath, msg) != 0) {
        zv_show_message(msg);
        return -1;
    }
    // The device context supplies the fonts and the formula's mapping; the pixels of its
    // one-by-one bitmap are not used here.
    gdi_bitmap reference_bitmap(1, 1);
    gdi_qt_dc reference(reference_bitmap, static_cast<gdi_qt_font_engine*>(m_pDocTemplate->Fonts()));
    formula_set_mapping(reference);
    // The part is already saved at this point. Setting the flag again on failure makes the next
    // call go through the whole sequence instead of returning 0.
    if (WriteHandBackFiles(doc->Content(), &reference, m_strEmfPath, m_strTxtPath, msg) != 0) {
        // The worksheet would take an old picture: the edit stays unsaved.
        doc->SetModifiedFlag(true);
        zv_show_message(msg);
        return -1;
    }
    // Laying the formula out for its picture is no edit.
    doc->SetModifiedFlag(false);
    return 0;
}

// The position is ignored: the arguments (0, 5, 5) just hide the bar.
void CZentrelCtrl::SetToolBarPos(bool show, int, int) {
    if (m_pFrameWnd)
        m_pFrameWnd->ShowFormatBar(show);
}

void CZentrelCtrl::SetPropertyBarPos(bool show, int x, int y) {
    if (m_pFrameWnd)
        m_pFrameWnd->ShowPropertyBar(show, x, y);
}

// Through the cast -1 becomes 65535, so one comparison refuses it as well as 16. The colour
// commands are consecutive: index 3 sends kFirstColourCommand + 3.
void CZentrelCtrl::SetFontColor(int index) {
    if (uint16_t(index) > 15 || !m_pFrameWnd)
        return;
    KeepNewDocumentClean([&] { m_pFrameWnd->SendCommand(int(kFirstColourCommand) + index); });
}

// SelectFontSize sets the box and OnBoxChosen passes its value on; without the second call the
// formula would keep its old size. The unit is a tenth of a point, so 105 shows as 10.5.
void CZentrelCtrl::SetFontSize(int tenths) {
    if (!m_pFrameWnd)
        return;
    KeepNewDocumentClean([&] {
        m_pFrameWnd->FormatBar()->SelectFontSize(tenths);
        m_pFrameWnd->FormatBar()->OnBoxChosen(kSizeBoxId);
    });
}

// A percentage from the box's list changes the view's scale; another one, such as 150, is shown in
// the box while the view keeps its scale.
void CZentrelCtrl::SetScale(int percent) {
    if (!m_pFrameWnd)
        return;
    KeepNewDocumentClean([&] {
        m_pFrameWnd->FormatBar()->SelectZoom(percent);
        m_pFrameWnd->FormatBar()->OnBoxChosen(kZoomBoxId);
    });
}

// The host counts from 0 and the toolbar from 2, so the host's 1 becomes 3 here and GetSchoolType
// takes the 2 off again. Change both together.
void CZentrelCtrl::SetSchoolType(int type) {
    if (!m_pFrameWnd)
        return;
    KeepNewDocumentClean([&] {
        m_pFrameWnd->FormatBar()->SelectSchoolType(type + 2);
        m_pFrameWnd->FormatBar()->OnBoxChosen(kSchoolTypeBoxId);
    });
}

// Takes a colour value instead of an index and sets it on the document directly, so it is not
// bound to the sixteen menu colours. The button has to be set separately.
void CZentrelCtrl::SetFontColorEx(uint32_t colour) {
    KeepNewDocumentClean([&] {
        if (!zentrel_ctrl_current_edit_tool() || !Document())
            return;
        Document()->SetFontColor(colour);
        m_pFrameWnd->FormatBar()->SetColorButton(colour);
    });
}

bool CZentrelCtrl::IsModified() const {
    return Document() && Document()->IsModified();
}

int CZentrelCtrl::GetSchoolType() const {
    return GetCurrentSchoolType() - 2;
}

// The static flag makes the fonts load once per process, since Qt keeps them for the application.
// It is set once the folder is found, so a call with a wrong folder does not stop a later one from
// loading them.
void CZentrelCtrl::Initialize(const std::string& program_folder) {
    // The formula faces the program carries, for drawing the formula in the
    // view (the host draws its pages with faces of its own).
    static bool fonts_added = false;
    std::error_code ec;
    const std::filesystem::path fonts = std::filesystem::path(program_folder) / "fonts";
    if (!fonts_added && std::filesystem::is_directory(fonts, ec)) {
        fonts_added = true;
        for (const auto& entry : std::filesystem::directory_iterator(fonts, ec))
            if (entry.is_regular_file(ec) && entry.path().extension() == ".ttf")
                QFontDatabase::addApplicationFont(QString::fromStdString(entry.path().string()));
    }
    if (ZvView* v = View()) {
        v->application_folder = program_folder;
        v->control = this;
    }
}

// The controllers and the selection are emptied before the objects are deleted, so that they do
// not refer to deleted ones.
void CZentrelCtrl::Finalize() {
    ZcControllerManager::GetInstance()->ClearControllers();
    ZcControllerManager::GetInstance()->GetSelection()->Clear();
    ZmModelManager::GetInstance()->DeleteAllObjects();
}

// Drops the edit without writing. The empty document counts as new, so settings sent before the
// next SetZqeFile leave its flag as it was.
void CZentrelCtrl::CancelEdit() {
    if (ZmControlDocument* doc = Document())
        doc->SetModifiedFlag(false);
    if (m_pDocTemplate)
        m_pDocTemplate->OpenDocumentFile("", true);
    m_bNewDocument = 1;
}

// Moves the caret by sending the view keys. An unknown position has no keys and changes nothing.
void CZentrelCtrl::SetCaretPos(int position) {
    ZvView* v = View();
    const auto keys = zentrel_caret_keys(position);
    if (!v || keys.empty())
        return;
    // The events carry no modifiers; the view learns of Ctrl and Shift from these flags. They must
    // be cleared afterwards, or the next typed key would count as held with Ctrl.
    v->ctrl_held = true;
    for (const zentrel_caret_key& k : keys) {
        v->shift_held = k.shift;
        send_key(v, k.virtual_key, {}, QString());
    }
    v->ctrl_held = false;
    v->shift_held = false;
    if (!v->horizontalScrollBar()->isHidden() || !v->verticalScrollBar()->isHidden())
        m_pFrameWnd->update();
}

// A key is tried in three steps: the fixed routes, the shortcut table of the current school type,
// then the view. Plain Enter, for example, ends at the first step and reports FocusLost with
// (true, 9).
void CZentrelCtrl::ShortcutProc(int virtual_key, int modifiers, const std::string& text) {
    const zentrel_key_action a = zentrel_route_key(virtual_key, modifiers);
    switch (a.route) {
    case zentrel_key_route::nothing:
        return;
    case zentrel_key_route::focus_lost:
        FireFocusLost(true, 9);
        return;
    case zentrel_key_route::frame_command:
        if (m_pFrameWnd)
            m_pFrameWnd->SendCommand(int(a.command));
        return;
    case zentrel_key_route::table:
        break;
    }
    const int command = CZsShortcutManager::GetInstance().FindCommand(
        virtual_key, modifiers & kZentrelShift ? 1 : 0, modifiers & kZentrelAlt ? 1 : 0,
        modifiers & kZentrelCtrl ? 1 : 0, GetCurrentSchoolType());
    if (command == -1) {
        // Not a shortcut: the view gets the key as if typed, then its text.
        if (ZvView* v = View())
            send_key(v, virtual_key, qt_modifiers(modifiers), QString::fromUtf8(text.c_str()));
        return;
    }
    ZvViewManager::GetInstance()->FireInputCode(command);
}

// Does nothing until a sink is set. The arguments live on the stack, so a sink must not keep the
// pointer.
void CZentrelCtrl::FireFocusLost(bool need_save, int direction) {
    if (!sink_)
        return;
    const zentrel_value args[2] = {zentrel_bool(need_save), zentrel_int(direction)};
    sink_(sink_context_, ZENTREL_FOCUS_LOST, args, 2);
}

void CZentrelCtrl::OnTimer() {
    if (m_pFrameWnd)
        m_pFrameWnd->FormatBar()->OnUpdateCmdUI();
}

// Returns a status and puts a method's answer, if it has one, into result, which may be null.
// Arguments are checked before the method is called, so a refused call changes nothing.
int32_t CZentrelCtrl::Invoke(int32_t dispid, const zentrel_value* args, int32_t count, zentrel_value* result) {
    int64_t a = 0, b = 0, c = 0;
    std::string text;
    auto number = [&](int i, int64_t& out) { return zentrel_arg_number(args, count, i, out); };
    auto answer = [&](zentrel_value v) {
        if (result)
            *result = v;
        return int32_t(ZENTREL_OK);
    };
    switch (dispid) {
    case ZENTREL_SET_ZQE_FILE:
        if (!zentrel_arg_text(args, count, 0, text))
            return ZENTREL_BAD_ARGUMENTS;
        return SetZqeFile(text) ? ZENTREL_OK : ZENTREL_FAILED;
    case ZENTREL_PUT_ALL_FILES:
        return PutAllFiles() == 0 ? ZENTREL_OK : ZENTREL_FAILED;
    case ZENTREL_SET_TOOLBAR_POS:
    case ZENTREL_SET_PROPERTY_BAR_POS:
        if (!number(0, a) || !number(1, b) || !number(2, c))
            return ZENTREL_BAD_ARGUMENTS;
        if (dispid == ZENTREL_SET_TOOLBAR_POS)
            SetToolBarPos(a != 0, int(b), int(c));
        else
            SetPropertyBarPos(a != 0, int(b), int(c));
        return ZENTREL_OK;
    case ZENTREL_SET_FONT_COLOR:
    case ZENTREL_SET_FONT_SIZE:
    case ZENTREL_SET_SCALE:
    case ZENTREL_SET_SCHOOL_TYPE:
    case ZENTREL_SET_CARET_POS:
    case ZENTREL_SET_FONT_COLOR_EX:
        if (!number(0, a))
            return ZENTREL_BAD_ARGUMENTS;
        // The last label falls to default. An identifier added to the outer list needs its own
        // case here, or it would set the colour.
        switch (dispid) {
        case ZENTREL_SET_FONT_COLOR: SetFontColor(int(a)); break;
        case ZENTREL_SET_FONT_SIZE: SetFontSize(int(a)); break;
        case ZENTREL_SET_SCALE: SetScale(int(a)); break;
        case ZENTREL_SET_SCHOOL_TYPE: SetSchoolType(int(a)); break;
        case ZENTREL_SET_CARET_POS: SetCaretPos(int(a)); break;
        default: SetFontColorEx(uint32_t(a)); break;
        }
        return ZENTREL_OK;
    case ZENTREL_SET_BOLD:
    case ZENTREL_SET_ITALIC:
        // Listed for the host's sake; they change nothing.
        return ZENTREL_OK;
    case ZENTREL_IS_MODIFIED:
        return answer(zentrel_bool(IsModified()));
    case ZENTREL_INITIALIZE:
        if (!zentrel_arg_text(args, count, 0, text))
            return ZENTREL_BAD_ARGUMENTS;
        Initialize(text);
        return ZENTREL_OK;
    case ZENTREL_FINALIZE:
        Finalize();
        return ZENTREL_OK;
    case ZENTREL_CANCEL_EDIT:
        CancelEdit();
        return ZENTREL_OK;
    case ZENTREL_SHORTCUT_PROC:
        if (!number(0, a))
            return ZENTREL_BAD_ARGUMENTS;
        // The key alone is required; modifiers and text start as 0 and empty, and their absence is
        // not refused.
        number(1, b);
        zentrel_arg_text(args, count, 2, text);
        ShortcutProc(int(a), int(b), text);
        return ZENTREL_OK;
    case ZENTREL_GET_SCHOOL_TYPE:
        return answer(zentrel_int(GetSchoolType()));
    default:
        return ZENTREL_UNKNOWN_MEMBER;
    }
}
