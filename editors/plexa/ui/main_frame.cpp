/*
 * Builds the figure editor's main window and carries its commands, exports and closing. A command
 * from a menu, palette or property page arrives at OnCommand, which offers it to the current tool
 * and the property bar and falls back to the frame's own commands when neither takes it. The
 * states of the actions run the other way: idle passes and opening menus ask the tools what is
 * enabled or checked. The window is built in a fixed order, view and port first, then menus, then
 * bars, then the stored placement, because the later steps use what the earlier ones made. Closing
 * passes through closeEvent, which may ask to save, stores the placement and lets the document
 * refuse.
 */
#include "editors/plexa/ui/main_frame.h"

#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QWheelEvent>

#include "editors/figure/figure_document.h"
#include "editors/figure/figure_picture.h"
#include "editors/formula/formula_root.h"
#include "editors/figureui/ui/frame_sink.h"
#include "editors/figureui/ui/property_dialog_bar.h"
#include "editors/plexa/plexa_strings.h"
#include "editors/plexa/ui/change_bar.h"
#include "editors/plexa/ui/draw_tool_bar.h"
#include "editors/plexa/ui/grid_setting_dialog.h"
#include "editors/plexa/ui/guidance_bar.h"
#include "editors/plexa/ui/palette_icons.h"
#include "editors/plexa/ui/paste_template_dialog.h"
#include "editors/plexa/ui/plexa_app.h"
#include "editors/plexa/ui/select_bar.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/core/tool_table.h"
#include "editors/plexa/ui/ui_text.h"
#include "platform/emf/emf_player.h"
#include "platform/emf/emf_reader.h"
#include "platform/files/file_io.h"
#include "platform/gdi/qt/qt_dc.h"

namespace {

constexpr int kParentWatchMs = 1000;
// The limits equal the smallest and largest entries of kZoomItems; ApplyZoomText clamps typed
// values to them.
constexpr int kZoomMin = 30;
constexpr int kZoomMax = 500;

struct tool_menu {
    const char* label;
    std::vector<uint32_t> commands;
};
// The labels of the entries come from the tool table, not from here; an id without a row or a menu
// text there is left out. An id may stand in several menus, as 33000 does in three.
const std::vector<tool_menu> kDrawMenus = {
    {"線(&L)", {32775, 32792, 32827, 32858, 32828, 32857, 32848}},
    {"四角形(&R)", {32779, 32771, 32983, 32996, 33000}},
    {"五心など(&T)", {32789, 32788, 32990, 32991, 32992}},
    {"多角形(&P)", {32797, 32801, 33006, 32996, 33000}},
    {"円(&E)", {32773, 32780, 32781, 32782, 32783, 32784}},
    {"３点指定円(&H)", {32785, 32786, 32787}},
    {"接線・中心線(&N)", {32859, 32984, 32985, 32986}},
    {"格子(&G)", {32840}},
    {"ﾏｰｸ(&M)", {32842, 32844, 32843, 32993, 32845, 32846, 33032}},
    {"点(&I)", {32794, 32795, 32796}},
    {"分点・線(&D)", {32830, 32831, 32832, 32839}},
    {"ｽﾌﾟﾚｰ等(&S)", {32860, 32778, 32776}},
    {"立体風(&F)", {32861, 32833, 32834, 32835, 32836, 32837, 32838}},
    {"文字・数式(&N)", {32824, 32825, 33000}},
    {"関数ｸﾞﾗﾌ(&A)", {32863, 32864, 32865, 32866, 33060}},
    {"数直線(&U)", {32999, 33001}},
    {"統計ｸﾞﾗﾌ(&O)", {33035, 33043, 33044, 33045, 33046}},
};

// The 加工 menu: its commands are the neutral tool's (the selection's
// rotations, order and group, flips) and the vertex tools', labelled as
// their command tables give them.
struct labelled_command {
    uint32_t command;
    const char* label;
};
struct command_menu {
    const char* label;
    std::vector<labelled_command> items;
};
const std::vector<command_menu> kProcessMenus = {
    {"回転(&R)",
     {{32802, "左90度(&L)"}, {32803, "右90度(&R)"}, {32800, "自由回転(&F)"}, {32994, "垂直回転(&V)"},
      {32995, "水平回転(&H)"}}},
    {"順序ほか(&G)",
     {{32798, "ｸﾞﾙｰﾌﾟ化(&G)"}, {32799, "ｸﾞﾙｰﾌﾟ解除(&E)"}, {32804, "最前面(&F)"}, {32806, "最背面(&B)"},
      {32807, "前面(&R)"}, {32808, "背面(&A)"}}},
    {"頂点編集(&V)", {{32850, "頂点編集(&E)"}, {32851, "頂点削除(&D)"}, {32852, "頂点追加(&A)"}}},
    {"対称移動(&M)", {{32853, "左右反転(&L)"}, {32854, "上下反転(&T)"}, {32855, "線対称(&L)"}, {32856, "点対称(&P)"}}},
};

struct zoom_item {
    uint32_t command;
    const char* label;
};
// One table for the zoom menu and the zoom box. SyncZoomBox uses an index of this table as an
// index of the box, so both have to keep the same order.
constexpr zoom_item kZoomItems[] = {
    {33012, "30%(&A)"},  {33011, "50%(&B)"},  {32815, "100%(&C)"}, {33013, "150%(&D)"},
    {33014, "200%(&E)"}, {33015, "300%(&F)"}, {33016, "400%(&G)"}, {33017, "500%(&H)"},
};

// The figure documents' filter of the file dialogs.
QString DocumentFilter() {
    return QString::fromStdString(plexa_document_string(plexa_doc_field::filter_name));
}

std::filesystem::path chosen_path(const QString& name) {
    return std::filesystem::path(name.toStdString());
}

// The leading integer of a text, 0 when it has none.
int leading_number(const QString& text) {
    // "150%" gives 150, "12.5" gives 12 and "abc" gives 0, which ApplyZoomText takes as no number.
    // The cap at 100000 keeps a long row of digits from overflowing the int.
    int value = 0;
    for (QChar c : text.trimmed()) {
        if (c < '0' || c > '9') break;
        value = std::min(value * 10 + (c.unicode() - '0'), 100000);
    }
    return value;
}

}  // namespace

// The frame as the pages and palette buttons reach it: their commands go
// the frame's whole way (the tool, the property bar, the frame's own), and
// a button under the pointer shows its prompt in the status bar.
class CKorrinFrameSink : public ZvFrameSink {
  public:
    // Keeps a reference to the frame; the frame owns the sink and unregisters it in its destructor
    // before the sink goes.
    explicit CKorrinFrameSink(CMainFrame& frame) : frame_(frame) {}
    bool SendCommand(int id) override { return frame_.OnCommand(uint32_t(id)); }
    void SetStatusPrompt(int string_id) override { frame_.SetStatusText(string_id); }

  private:
    CMainFrame& frame_;
};

// The list is made at the first call, so entries can be added from anywhere without regard to the
// order of static initialisation. BuildBars reads it once: an entry added after the frame is built
// gets no page.
std::vector<zv_figure_page_entry>& FigurePropertyPages() {
    static std::vector<zv_figure_page_entry> pages;
    return pages;
}

int CKorrinWindowPort::application_mode() {
    CKorrinApp* app = CKorrinApp::Get();
    // Mode 1 stands in when there is no application object.
    return app ? app->GetAppMode() : 1;
}

void CKorrinWindowPort::set_application_mode(int mode) {
    // Changes the mode alone and passes on whether it was named, which BuildMenus looks at for the
    // clip art item.
    if (CKorrinApp* app = CKorrinApp::Get()) app->SetAppMode({mode, app->ModeNamed()});
}

int CKorrinWindowPort::school_type() {
    return GetCurrentSchoolType();
}

void CKorrinWindowPort::set_school_type(int type) {
    // The school type is kept in two places, the current setting and the object database; both are
    // set here so that they agree.
    SetCurrentSchoolType(type);
    ZmModelManager::GetObjectDatabase()->SetSchoolType(type);
}

bool CKorrinWindowPort::choose_parts_file(bool open, std::filesystem::path& out) {
    const QString filter = qs("Kelda 関数・図形エディタ 部品ﾌｧｲﾙ (*.zqt);;すべてのファイル (*)");
    // One filter for both directions; open picks the dialog. A cancelled dialog returns false and
    // leaves out untouched.
    QString name = open ? QFileDialog::getOpenFileName(&frame_, qs("ﾌｧｲﾙから貼り付け"), {}, filter)
                        : QFileDialog::getSaveFileName(&frame_, qs("ﾌｧｲﾙへｺﾋﾟｰ"), qs("無題.zqt"), filter);
    if (name.isEmpty()) return false;
    // Only a name to be written gets the suffix: "figure" becomes "figure.zqt" while "figure.dat"
    // stays. A name to be opened is taken as chosen.
    if (!open && QFileInfo(name).suffix().isEmpty()) name += ".zqt";
    out = chosen_path(name);
    return true;
}

bool CKorrinWindowPort::choose_clip_art(std::filesystem::path& out) {
    return frame_.ChooseClipArt(out);
}

bool CKorrinWindowPort::grid_visible() {
    return frame_.Drawing().Grid().IsVisible();
}

void CKorrinWindowPort::set_grid_visible(bool on) {
    frame_.Drawing().Grid().SetVisible(on);
    invalidate_view();
}

bool CKorrinWindowPort::run_grid_dialog() {
    ZvDialogGridSetting dialog(&frame_);
    // The dialog is given the drawing's own grid, not a copy. Only the answer 1 redraws the view,
    // but the method returns true after a cancel as well.
    dialog.SetGrid(&frame_.Drawing().Grid());
    if (dialog.DoModal() == 1) invalidate_view();
    return true;
}

void CKorrinWindowPort::quit_without_saving() {
    frame_.CloseWithoutHandOff(kPlexaExitDiscarded);
}

// The view, the window port and the frame sink are set up before any menu or bar, since BuildBars
// registers its bars at the port and the zoom box works on the view.
CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    setObjectName("KorrinFrame");
    setWindowTitle(QString::fromStdString(plexa_document_string(plexa_doc_field::window_title)));
    // The factor for sizes given in 96 dpi pixels: 96 dpi gives 1.0, 120 dpi gives 1.25. Anything
    // not above zero falls back to 1.
    if (QScreen* screen = QGuiApplication::primaryScreen()) scale_ = float(screen->logicalDotsPerInchX() / 96.0);
    if (scale_ <= 0) scale_ = 1.0f;

    view_ = std::make_unique<ZvView>(*ZvViewManager::GetInstance(), &drawing_, this);
    view_->SetFontEngine(&fonts_);
    drawing_.SetListener(view_.get());
    ZvViewManager::GetInstance()->SetModel(&drawing_);
    ZvViewManager::GetInstance()->SetActiveView(view_.get());
    setCentralWidget(view_.get());
    port_ = std::make_unique<CKorrinWindowPort>(*view_, *this);
    port_->Install();
    // The pages' captions and tips are the figure editor's strings.
    ZvUncloseableDialog::strings = [](int id) { return std::string(plexa_string(id)); };
    zv_add_icon_table(plexa_palette_icon_table, plexa_palette_icon_table_size);
    zv_add_cursor_table(plexa_cursor_table, plexa_cursor_table_size);
    sink_ = std::make_unique<CKorrinFrameSink>(*this);
    zv_set_frame(sink_.get());
    // The number passed in is not used; the call serves as a signal to refresh the states of the
    // actions.
    view_->status_prompt = [this](int) { UpdateCommands(); };
    if (CKorrinApp* app = CKorrinApp::Get()) view_->SetPageWidth(app->CommandLine().info.GetArea());

    // The menus come first because the tool bar takes its actions out of actions_. The placement
    // follows the bars because restoreState matches bars by object name and can place only those
    // that exist.
    BuildMenus();
    BuildBars();
    RestorePlacement();
    view_->OnInitialUpdate();
    if (CKorrinApp* app = CKorrinApp::Get(); app && !app->Profile().empty())
        ReadGridSettings(app->Profile(), drawing_.Grid());
    // Alt snaps the mouse's points onto the grid while it is shown.
    ZvViewManager::GetInstance()->snap_state = [this] {
        // Asks for the keys held at this moment, not those of the last event delivered. The
        // function captures the frame, so the destructor takes it away from the view manager
        // again.
        const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
        return zv_snap_state{(keys & Qt::AltModifier) != 0, (keys & Qt::ControlModifier) != 0,
                             drawing_.Grid().IsVisible(), drawing_.Grid().Spacing()};
    };
    // The command line's zoom, once, when the frame starts.
    if (CKorrinApp* app = CKorrinApp::Get(); app && app->CommandLine().info.HasZoom())
        view_->SetViewScale(app->CommandLine().info.GetZoom());
    // Brings the view's scale into the box as whole percent: 1.25 shows as "125%". It passes
    // through the same clamp as typed text, so a scale of 0.1 from the command line ends at 30%.
    ApplyZoomText(QString::number(int(view_->GetViewScale() * 100.0f + 0.5f)));
    // The ticks arrive in timerEvent, which calls CheckParent about once a second.
    parent_watch_.start(kParentWatchMs, this);
    // Every pass of the event loop that finds nothing more to do is an
    // idle pass.
    if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance())
        connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, [this] { OnIdle(); });
}

void CMainFrame::OnIdle() {
    // The idle receivers run first, so the states read below already include what they changed.
    ZvViewManager::GetInstance()->FireIdle();
    // The menus' and keys' states follow the tool and the selection at
    // every idle pass, not only when a menu opens: a greyed command's keys
    // do nothing.
    UpdateCommands();
    // The bars are tested for null because the destructor deletes them one after another and
    // clears each pointer.
    if (select_bar_) select_bar_->UpdateCommandStates();
    if (shortcut_bar_) shortcut_bar_->UpdateCommandStates();
}

// Takes down by hand what other objects still point to; the remaining children are left to
// QMainWindow. Each deleted bar's pointer is cleared at once, since OnIdle and the event filter
// test these pointers.
CMainFrame::~CMainFrame() {
    parent_watch_.stop();
    // The bar leaves the managers' receivers before the frame's children go.
    delete property_dock_;
    property_dock_ = nullptr;
    // The property bar is the dock's widget and was deleted with it, so its pointer is cleared
    // without a delete of its own.
    property_bar_ = nullptr;
    delete change_bar_;
    change_bar_ = nullptr;
    // The palettes leave the view manager's and the tools' receivers (the
    // favourites are written to the profile as their bar goes).
    delete guidance_bar_;
    guidance_bar_ = nullptr;
    delete shortcut_bar_;
    shortcut_bar_ = nullptr;
    delete select_bar_;
    select_bar_ = nullptr;
    // The sink, the snap function and the drawing all belong to this frame or refer to it, while
    // the view manager and the frame registration outlive it. They are detached here, before the
    // members are destroyed.
    zv_set_frame(nullptr);
    ZvViewManager::GetInstance()->snap_state = nullptr;
    ZvViewManager::GetInstance()->SetActiveView(nullptr);
    ZvViewManager::GetInstance()->SetModel(nullptr);
    drawing_.SetListener(nullptr);
    // The port was given the view and the frame by reference, so it goes while both still exist.
    port_.reset();
}

// Makes the one action of a command and records it under its id; a second call with the same id
// would replace the entry, and state updates would no longer reach the first action. The action is
// returned so that callers can make it checkable.
QAction* CMainFrame::AddCommand(QMenu* menu, uint32_t id, const QString& label, const QList<QKeySequence>& keys) {
    auto* a = new QAction(label, this);
    a->setShortcuts(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    a->setData(uint(id));
    connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
    if (menu) menu->addAction(a);
    else addAction(a);
    actions_[id] = a;
    return a;
}

// Creates the actions that the tool bar, UpdateCommands and Action() later find by id. The View
// menu's switches are made checkable as they are added, while the tools' items are not; the loop
// near the end relies on that difference.
void CMainFrame::BuildMenus() {
    QMenuBar* bar = menuBar();
    QMenu* file = bar->addMenu(qs("ﾌｧｲﾙ(&F)"));
    AddCommand(file, kPlexaCmdOpen, qs("開く(&O)..."), {QKeySequence(Qt::CTRL | Qt::Key_O)});
    AddCommand(file, kPlexaCmdSaveAs, qs("書き出し(&A)..."), {QKeySequence(Qt::CTRL | Qt::Key_S)});
    file->addSeparator();
    AddCommand(file, kPlexaCmdExit, qs("終了してVARNOに戻る(&X)"));
    file->addSeparator();
    AddCommand(file, kPlexaCmdSaveImage, qs("画像ﾌｧｲﾙとして書き出し(&I)"));
    AddCommand(file, kPlexaCmdSaveMetafile, qs("拡張ﾒﾀﾌｧｲﾙとして書き出し(&M)"));

    QMenu* edit = bar->addMenu(qs("編集(&E)"));
    AddCommand(edit, 57643, qs("元に戻す(&U)\tCtrl+Z"),
               {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)});
    edit->addSeparator();
    AddCommand(edit, 57635, qs("切り取り(&T)\tCtrl+X"),
               {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)});
    AddCommand(edit, 57634, qs("ｺﾋﾟｰ(&C)\tCtrl+C"),
               {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)});
    AddCommand(edit, 57637, qs("貼り付け(&P)\tCtrl+V"),
               {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)});
    AddCommand(edit, 32772, qs("削除(&D)\tDel"), {QKeySequence(Qt::Key_Delete)});
    edit->addSeparator();
    AddCommand(edit, 32969, qs("ﾌｧｲﾙへｺﾋﾟｰ(&H)..."));
    AddCommand(edit, 32968, qs("ﾌｧｲﾙから貼り付け(&R)..."));
    QAction* clip_art = AddCommand(edit, 32972, qs("素材集・実験器具(&Z)..."));
    // Without a mode named in science.int there is no clip art.
    if (CKorrinApp* app = CKorrinApp::Get(); app && !app->ModeNamed()) edit->removeAction(clip_art);
    // Select all has no menu item: the tools take it from the keys.
    AddCommand(nullptr, 57642, qs("すべて選択"), {QKeySequence(Qt::CTRL | Qt::Key_A)});

    QMenu* view = bar->addMenu(qs("表示(&V)"));
    AddCommand(view, kPlexaCmdToolBar, qs("ﾂｰﾙ ﾊﾞｰ(&T)"))->setCheckable(true);
    AddCommand(view, kPlexaCmdStatusBar, qs("ｽﾃｰﾀｽ ﾊﾞｰ(&S)"))->setCheckable(true);
    view->addSeparator();
    AddCommand(view, 32812, qs("描画･編集 ﾊﾟﾚｯﾄ(&D)"))->setCheckable(true);
    AddCommand(view, 32988, qs("選択ﾎﾞﾀﾝ ﾊﾟﾚｯﾄ(&S)"))->setCheckable(true);
    AddCommand(view, 32987, qs("切り替え ﾊﾟﾚｯﾄ(&C)"))->setCheckable(true);
    AddCommand(view, 32813, qs("ﾌﾟﾛﾊﾟﾃｨ ﾊﾟﾚｯﾄ(&P)"))->setCheckable(true);
    AddCommand(view, 32989, qs("よく使う機能 ﾊﾟﾚｯﾄ(&F)"))->setCheckable(true);
    AddCommand(view, 32810, qs("ｶﾞｲﾀﾞﾝｽ(&G)"))->setCheckable(true);
    view->addSeparator();
    QMenu* zoom = view->addMenu(qs("拡大・縮小(&K)"));
    for (const zoom_item& z : kZoomItems)
        AddCommand(zoom, z.command, qs(z.label))->setCheckable(true);
    QMenu* area = view->addMenu(qs("描画エリア設定(&R)"));
    AddCommand(area, 33055, qs("A4 縦1段(&A)"))->setCheckable(true);
    AddCommand(area, 33056, qs("A4 縦2段(&B)"))->setCheckable(true);
    AddCommand(area, 33057, qs("B5 縦1段(&C)"))->setCheckable(true);
    AddCommand(area, 33058, qs("B5 縦2段(&D)"))->setCheckable(true);
    view->addSeparator();
    AddCommand(view, 33004, qs("グリッド表示(&H)"))->setCheckable(true);
    AddCommand(view, 33005, qs("グリッド設定(&I)"));
    view->addSeparator();
    QMenu* face = view->addMenu(qs("数式書体(&A)"));
    AddCommand(face, 33028, qs("中学(&J)"))->setCheckable(true);
    AddCommand(face, 33029, qs("高校(&H)"))->setCheckable(true);

    QMenu* draw = bar->addMenu(qs("描画(&D)"));
    // Collects the menus, submenus included, because each of them gets its own connection to
    // UpdateCommands below.
    std::vector<QMenu*> menus = {file, edit, view, zoom, area, face, draw};
    for (const tool_menu& t : kDrawMenus) {
        QMenu* sub = draw->addMenu(qs(t.label));
        menus.push_back(sub);
        for (uint32_t id : t.commands) {
            // From command to tool to table row; a command without a row or with an empty menu
            // text gets no item. 32996 is made under the quadrilaterals and put again, as the same
            // action, under the polygons, so both show one state.
            const zc_tool_row* row = zc_tool_row_of(zc_tool_of_command(id));
            if (!row || !*row->menu) continue;
            // A command standing in two menus is one action.
            if (QAction* known = Action(id)) sub->addAction(known);
            else AddCommand(sub, id, qs(row->menu));
        }
    }
    draw->addSeparator();
    AddCommand(draw, 32777, qs("解除(&C)"));

    QMenu* process = bar->addMenu(qs("加工(&P)"));
    menus.push_back(process);
    // None of these ids stands in another menu, so each gets a new action without looking for a
    // known one.
    for (const command_menu& m : kProcessMenus) {
        QMenu* sub = process->addMenu(qs(m.label));
        menus.push_back(sub);
        for (const labelled_command& c : m.items)
            AddCommand(sub, c.command, qs(c.label));
    }

    // The menus' own switches keep their check box; a tool's item shows
    // its mark only while the tool checks it.
    for (const auto& [id, action] : actions_)
        if (action->isCheckable()) switches_.insert(id);

    // Refreshes the states just before a menu is shown, to catch changes made since the last idle
    // pass.
    for (QMenu* m : menus)
        connect(m, &QMenu::aboutToShow, this, [this] { UpdateCommands(); });
}

// Needs the actions of BuildMenus and the installed port. Each bar is docked and then registered
// at the port under its command or bar id. A dock has to be in the window before another can be
// split off below it, which fixes the order of the left side.
void CMainFrame::BuildBars() {
    tool_bar_ = new QToolBar(qs("ﾂｰﾙ ﾊﾞｰ"), this);
    tool_bar_->setObjectName("ToolBar59392");
    // These are the menu's own actions, so a command is greyed or enabled in both places together.
    // The ids have to exist already, as the index operator would otherwise enter a null action.
    for (uint32_t id : {kPlexaCmdOpen, kPlexaCmdSaveAs})
        tool_bar_->addAction(actions_[id]);
    tool_bar_->addSeparator();
    for (uint32_t id : {57635u, 57634u, 57637u})
        tool_bar_->addAction(actions_[id]);
    tool_bar_->addSeparator();
    zoom_box_ = new QComboBox(tool_bar_);
    zoom_box_->setObjectName("ZoomBox32997");
    zoom_box_->setEditable(true);
    // A typed value such as 120 is applied but does not become an entry, so the box keeps the
    // order of kZoomItems.
    zoom_box_->setInsertPolicy(QComboBox::NoInsert);
    for (const zoom_item& z : kZoomItems) {
        QString label = qs(z.label);
        // Cuts the menu's access key off: "100%(&C)" becomes "100%", the form ApplyZoomText
        // searches for.
        zoom_box_->addItem(label.left(label.lastIndexOf('(')));
    }
    zoom_box_->setMinimumContentsLength(5);
    // activated is sent for a choice by the user, not for setCurrentIndex, so the box can be
    // updated from the view without applying the zoom again.
    connect(zoom_box_, &QComboBox::activated, this, [this](int index) { ApplyZoomText(zoom_box_->itemText(index)); });
    connect(zoom_box_->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { ApplyZoomText(zoom_box_->lineEdit()->text()); });
    // textEdited likewise reports typing and not setEditText. The flag holds SyncZoomBox off until
    // the text is applied or put back.
    connect(zoom_box_->lineEdit(), &QLineEdit::textEdited, this, [this] { zoom_typed_ = true; });
    // Esc in the box puts the view's zoom back.
    zoom_box_->lineEdit()->installEventFilter(this);
    tool_bar_->addWidget(zoom_box_);
    addToolBar(Qt::TopToolBarArea, tool_bar_);
    port_->SetBar(kPlexaCmdToolBar, tool_bar_);

    change_bar_ = new ZvChangeBar(scale_, this);
    addDockWidget(Qt::TopDockWidgetArea, change_bar_);
    port_->SetBar(kZcBarSwitch, change_bar_);

    draw_bar_ = new ZvDrawToolDialogBar(scale_, this);
    addDockWidget(Qt::LeftDockWidgetArea, draw_bar_);
    port_->SetBar(ZvDrawToolDialogBar::kBarId, draw_bar_);

    // Below the category bar: the chosen category's page, then the
    // favourites.
    select_bar_ = new ZvSelectBar(scale_, this);
    addDockWidget(Qt::LeftDockWidgetArea, select_bar_);
    splitDockWidget(draw_bar_, select_bar_, Qt::Vertical);
    select_bar_->OnInitDialogBar();
    port_->SetBar(kZcBarSelectButtons, select_bar_);
    CKorrinApp* app = CKorrinApp::Get();
    // Without an application object the bar gets an empty profile path.
    shortcut_bar_ = new ZvShortcutBar(scale_, app ? app->Profile() : std::filesystem::path{}, this);
    addDockWidget(Qt::LeftDockWidgetArea, shortcut_bar_);
    splitDockWidget(select_bar_, shortcut_bar_, Qt::Vertical);
    shortcut_bar_->OnInitDialogBar();
    port_->SetBar(kZcBarFavourites, shortcut_bar_);

    // The category tabs whole, the pages' four rows of buttons, the two of
    // the favourites.
    resizeDocks({draw_bar_, select_bar_, shortcut_bar_},
                {ScaleForDpi(270, scale_), ScaleForDpi(230, scale_), ScaleForDpi(120, scale_)}, Qt::Vertical);

    // The guidance below the drawing, the palettes reaching down beside it.
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
    guidance_bar_ = new ZvGuidanceDialogBar(scale_, this);
    addDockWidget(Qt::BottomDockWidgetArea, guidance_bar_);
    resizeDocks({guidance_bar_}, {ScaleForDpi(140, scale_)}, Qt::Vertical);
    guidance_bar_->OnInitDialogBar();
    port_->SetBar(kZcBarGuidance, guidance_bar_);

    // The property bar on the right: the pages of the selection and of the
    // current tool. The grid control is Qt's own, always usable.
    property_dock_ = new QDockWidget(qs("ﾌﾟﾛﾊﾟﾃｨ ﾊﾟﾚｯﾄ"), this);
    property_dock_->setObjectName("PropertyBar1");
    property_dock_->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    property_bar_ = new ZvPropertyDialogBar(zv_property_bar_kind::figure_editor, property_dock_);
    property_bar_->SetGridControlAvailable(true);
    // The bar keeps a pointer to the frame's flag and so sees closeEvent raise and lower it. It
    // has to be gone before the frame's members, which the destructor sees to.
    property_bar_->SetClosingFlag(&closing_);
    // Each entry makes its page here. A page may be listed for the selection, for a controller,
    // for both or for neither; the two flags are independent.
    for (const zv_figure_page_entry& entry : FigurePropertyPages()) {
        ZvPropertyDialog* page = property_bar_->AddPage(entry.make());
        if (entry.selection) property_bar_->ListSelectionPage(page, entry.needs_grid_control);
        if (entry.controller) property_bar_->ListControllerPage(page, entry.needs_grid_control);
    }
    // Called after the pages have been added and listed, with the controller manager whose tools
    // the bar follows.
    property_bar_->OnInitDialogBar(*ZcControllerManager::GetInstance());
    // Its buttons are commands of the frame: back to the worksheet, and
    // leaving without saving.
    for (int id : {ZvPropertyDialogBar::kBackButton, ZvPropertyDialogBar::kCancelButton})
        connect(property_bar_->Button(id), &QPushButton::clicked, this, [this, id] { OnCommand(uint32_t(id)); });
    // The wheel events that reach the bar go through eventFilter, which scrolls it.
    property_bar_->installEventFilter(this);
    property_dock_->setWidget(property_bar_);
    addDockWidget(Qt::RightDockWidgetArea, property_dock_);
    port_->SetBar(kZcBarProperty, property_dock_);

    status_ = new QLabel(this);
    statusBar()->addWidget(status_, 1);
    // The status bar starts hidden. SetStatusText writes to the label all the same, so the current
    // prompt is there when the bar is switched on.
    statusBar()->hide();
}

// Applies a text typed or chosen in the zoom box. "150%" selects its entry, "10" is raised to 30,
// and "abc" or "0" keeps the view's present zoom, rounded to whole percent.
void CMainFrame::ApplyZoomText(const QString& text) {
    int percent = leading_number(text);
    if (percent == 0) percent = int(view_->GetViewScale() * 100.0f + 0.5f);
    percent = std::clamp(percent, kZoomMin, kZoomMax);
    zoom_typed_ = false;
    const QString shown = QString::number(percent) + "%";
    int item = zoom_box_->findText(shown);
    // 120 has no entry, so the index becomes -1. That clears the edit field, which is why the text
    // is set after the index and not before.
    if (item >= 0) zoom_box_->setCurrentIndex(item);
    else zoom_box_->setCurrentIndex(-1);
    zoom_box_->setEditText(shown);
    zoom_box_->lineEdit()->selectAll();
    const float factor = float(percent) / 100.0f;
    // An unchanged scale is not set again. The tools are told in either case, and only after the
    // view has its new scale.
    if (view_->GetViewScale() != factor) view_->SetViewScale(factor);
    ZcControllerManager::GetInstance()->OnCommand(kPlexaCmdZoomBox);
}

void CMainFrame::SyncZoomBox() {
    // Not while the teacher types in the box or its list is open.
    if (zoom_typed_ || zoom_box_->view()->isVisible()) return;
    ZcControllerManager* tools = ZcControllerManager::GetInstance();
    for (int i = 0; i < int(std::size(kZoomItems)); ++i) {
        ZcCmdUI ui;
        ui.id = kZoomItems[i].command;
        // Looks for the zoom command a tool reports as checked and selects the entry of the same
        // index. When none is checked, as may happen at 120%, the box keeps what it shows.
        if (tools->OnUpdateCmdUI(ui.id, &ui) && ui.check == 1 && zoom_box_->currentIndex() != i) {
            zoom_box_->setCurrentIndex(i);
            return;
        }
    }
}

void CMainFrame::ShowViewZoom() {
    const QString shown = QString::asprintf("%g%%", double(view_->GetViewScale()) * 100.0);
    const int item = zoom_box_->findText(shown);
    zoom_box_->setCurrentIndex(item);
    zoom_box_->setEditText(shown);
    zoom_box_->lineEdit()->selectAll();
    zoom_typed_ = false;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // The wheel over the property bar, or over a part of its pages that
    // does not take the wheel itself, scrolls the bar.
    if (property_bar_ && watched == property_bar_ && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // A notch is 120 units, and finer devices send less, so the rest is carried over: three
        // events of 50 make one notch and leave 30. The division truncates towards zero, so -150
        // gives -1 and leaves -30.
        wheel_rest_ += wheel->angleDelta().y();
        const int notches = wheel_rest_ / 120;
        wheel_rest_ -= notches * 120;
        // A positive delta, the wheel turned away from the user, lowers the scroll position. With
        // three lines per notch one notch moves the bar by three text heights.
        const int lines = notches * QApplication::wheelScrollLines();
        if (lines != 0)
            property_bar_->OnVScroll(zv_scroll_code::thumb_position,
                                     property_bar_->ScrollPosition() - lines * property_bar_->fontMetrics().height());
        // The event ends here even when it made no full notch, so it is not handled a second time
        // elsewhere.
        return true;
    }
    // Esc restores the text but is not consumed; the event goes on to the base class.
    if (zoom_box_ && watched == zoom_box_->lineEdit() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        ShowViewZoom();
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::SetStatusText(const QString& text) {
    status_->setText(text);
}

void CMainFrame::SetStatusText(int string_id) {
    // Looks up the prompt text of the string id, not the string itself.
    SetStatusText(QString::fromStdString(plexa_string_prompt(string_id)));
}

QString CMainFrame::StatusText() const {
    return status_->text();
}

void CMainFrame::RestorePlacement() {
    CKorrinApp* app = CKorrinApp::Get();
    const std::filesystem::path ini = app ? app->Profile() : std::filesystem::path{};
    // Stands in for the screen when Qt reports none. Otherwise the whole virtual desktop counts,
    // so a window left on a second monitor can come back there.
    QRect virtual_screen(0, 0, 1024, 768);
    if (QScreen* screen = QGuiApplication::primaryScreen()) virtual_screen = screen->virtualGeometry();
    // QRect's right and bottom are the last pixel inside, gdi_rect's are one past it: a screen
    // 1024 wide ends at 1023 in the one and at 1024 in the other. SavePlacement adds the same 1.
    const gdi_rect screen{virtual_screen.left(), virtual_screen.top(), virtual_screen.right() + 1,
                          virtual_screen.bottom() + 1};
    // Without a profile the default rectangle is used and the bars stay as BuildBars left them.
    const gdi_rect r = ini.empty() ? DefaultWindowRect(scale_) : ReadWindowRect(ini, scale_, screen);
    move(r.left, r.top);
    resize(r.width(), r.height());
    if (ini.empty()) return;
    const std::string bars = ReadBarLayout(ini);
    if (!bars.empty() && !restoreState(QByteArray(bars.data(), qsizetype(bars.size()))))
        fprintf(stderr, "Plexa: %s: the bar layout is damaged; the bars stand as they start\n", ini.c_str());
}

void CMainFrame::SavePlacement() {
    CKorrinApp* app = CKorrinApp::Get();
    if (!app || app->Profile().empty()) return;
    const QByteArray state = saveState();
    // For a maximised window this is the size it returns to, not the maximised one. It is paired
    // with pos() because RestorePlacement uses move, which counts the window's border, and resize,
    // which does not.
    const QRect client = normalGeometry().isValid() ? normalGeometry() : geometry();
    const QRect g(pos(), client.size());
    std::string msg;
    std::error_code ec;
    // An error here is not looked at; a missing folder shows in the writes that follow. The three
    // writes stop at the first failure, which is printed and does not keep the window from
    // closing.
    std::filesystem::create_directories(app->Profile().parent_path(), ec);
    if (WriteBarLayout(app->Profile(), std::string(state.constData(), size_t(state.size())), msg) != 0 ||
        WriteWindowRect(app->Profile(), {g.left(), g.top(), g.right() + 1, g.bottom() + 1}, msg) != 0 ||
        WriteGridSettings(app->Profile(), drawing_.Grid(), msg) != 0)
        fprintf(stderr, "Plexa: %s\n", msg.c_str());
}

QAction* CMainFrame::Action(uint32_t id) const {
    // Uses find and not the index operator, so asking for an unknown id adds no empty entry to
    // actions_.
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

// Asks the current tools about each action first; the frame decides only the commands they leave
// unanswered. Called at idle passes and when a menu opens, so it has to stay quick and free of
// side effects.
void CMainFrame::UpdateCommands() {
    ZcControllerManager* tools = ZcControllerManager::GetInstance();
    for (auto& [id, action] : actions_) {
        ZcCmdUI ui;
        ui.id = id;
        if (tools->OnUpdateCmdUI(id, &ui)) {
            // A negative value means the tool gave no answer on that point, and the action keeps
            // the state it has.
            if (ui.enabled >= 0) action->setEnabled(ui.enabled == 1);
            if (ui.check >= 0) {
                // A tool's item is checkable only while it is checked, so no empty box shows
                // beside it. The switches collected in BuildMenus stay checkable throughout.
                if (!switches_.count(id)) action->setCheckable(ui.check == 1);
                action->setChecked(ui.check == 1);
            }
            continue;
        }
        switch (id) {
            case kPlexaCmdOpen:
            case kPlexaCmdSaveAs:
            case kPlexaCmdExit:
            case kPlexaCmdSaveImage:
            case kPlexaCmdSaveMetafile: action->setEnabled(true); break;
            case kPlexaCmdToolBar:
                action->setEnabled(true);
                // The mark is read from the bar itself, so it is right after the bar was shown or
                // hidden by other means too.
                action->setChecked(tool_bar_->isVisible());
                break;
            case kPlexaCmdStatusBar:
                action->setEnabled(true);
                action->setChecked(statusBar()->isVisible());
                break;
            // A command no tool decides has no handler: greyed.
            default: action->setEnabled(false); break;
        }
    }
}

bool CMainFrame::OnCommand(uint32_t id) {
    // The current tool and the property bar both hear every command.
    const bool by_tool = ZcControllerManager::GetInstance()->OnCommand(id) != 0;
    // Asked in a statement of its own: joined to the tool's call by ||, the bar would miss each
    // command the tool takes.
    const bool by_bar = property_bar_ && property_bar_->OnBarCommand(id) != 0;
    // One taker is enough to keep the command from the frame. The view is redrawn and the zoom box
    // follows, since the command may have changed either.
    if (by_tool || by_bar) {
        view_->viewport()->update();
        SyncZoomBox();
        return true;
    }
    return OnFrameCommand(id);
}

// Returns true for a command that was dealt with, which includes a cancelled export dialog. Saving
// is different: SaveAs returns false on a cancel, and closeEvent depends on that.
bool CMainFrame::OnFrameCommand(uint32_t id) {
    switch (id) {
        case kPlexaCmdExit: close(); return true;
        case kPlexaCmdOpen: return Open();
        case kPlexaCmdSaveAs: return SaveAs();
        case kPlexaCmdSaveMetafile: {
            QString name = QFileDialog::getSaveFileName(this, qs("拡張ﾒﾀﾌｧｲﾙとして書き出し"), {},
                                                        qs("拡張ﾒﾀﾌｧｲﾙ (*.emf);;全てのﾌｧｲﾙ (*)"));
            if (name.isEmpty()) return true;
            // A name without a suffix gets one: "graph" becomes "graph.emf". ExportMetafile shows
            // its own message on failure, so its result is not needed here.
            if (QFileInfo(name).suffix().isEmpty()) name += ".emf";
            ExportMetafile(chosen_path(name));
            return true;
        }
        case kPlexaCmdSaveImage: {
            QString name = QFileDialog::getSaveFileName(this, qs("画像ﾌｧｲﾙとして書き出し"), {},
                                                        qs("ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ (*.bmp);;全てのﾌｧｲﾙ (*)"));
            if (name.isEmpty()) return true;
            if (QFileInfo(name).suffix().isEmpty()) name += ".bmp";
            ExportImage(chosen_path(name));
            return true;
        }
        case kPlexaCmdToolBar: tool_bar_->setVisible(!tool_bar_->isVisible()); return true;
        case kPlexaCmdStatusBar: statusBar()->setVisible(!statusBar()->isVisible()); return true;
        default: return false;
    }
}

bool CMainFrame::ChooseClipArt(std::filesystem::path& out) {
    CKorrinApp* app = CKorrinApp::Get();
    if (!app) return false;
    ZvPasteTemplateDialog dialog(app->GetProgramFolder() / "science.int", app->GetAppMode(), GetCurrentSchoolType(),
                                 this);
    // Files the dialog refused are named in one warning, and the choice still opens with the rest.
    if (!dialog.Refused().empty()) {
        std::string names;
        for (const std::string& n : dialog.Refused())
            names += "\n" + n;
        ShowMessage(kPlexaMsgClipArtRefused + names, ZV_MB_ICONWARNING);
    }
    // out is written only after an accepted dialog with a path, so a caller can go by the return
    // value alone.
    if (dialog.exec() != QDialog::Accepted || dialog.ChosenPath().empty()) return false;
    out = dialog.ChosenPath();
    return true;
}

bool CMainFrame::Open() {
    QString name = QFileDialog::getOpenFileName(this, qs("開く"), {}, DocumentFilter());
    // A cancelled dialog counts as handled, as does a refused file after its message.
    if (name.isEmpty()) return true;
    std::string msg;
    if (ZmDocument* doc = ZmDocument::GetCurrent()) {
        // A refused file changes nothing: the figure being edited is still
        // the one the close hands back to the worksheet.
        const bool failed_before = doc->OpenFailed();
        if (doc->OnOpenDocument(chosen_path(name), msg) != 1) {
            doc->SetOpenFailed(failed_before);
            // The reader's own text is shown when there is one, the general message otherwise.
            ShowMessage(msg.empty() ? kZqdMsgCannotOpen : msg);
        }
    }
    view_->InvalidateAll();
    return true;
}

// Returns false when the dialog is cancelled or the document cannot be written; closeEvent then
// keeps the window open.
bool CMainFrame::SaveAs() {
    QString name = QFileDialog::getSaveFileName(this, qs("書き出し"), {}, DocumentFilter());
    if (name.isEmpty()) return false;
    // "a" becomes "a.zqd" and "a.txt" becomes "a.txt.zqd"; the two known suffixes stay as typed.
    if (!name.endsWith(".zqd") && !name.endsWith(".zqe")) name += ".zqd";
    std::string msg;
    ZmDocument* doc = ZmDocument::GetCurrent();
    if (doc && doc->OnSaveDocument(chosen_path(name), msg) != 1) {
        // The storage layer's text names its own routine: the teacher reads
        // the program's message.
        ShowMessage(kPlexaMsgExportFailed);
        return false;
    }
    return true;
}

// The metafile is built whole in memory first. When that fails the write is not tried, so the file
// at the path is not touched.
bool CMainFrame::ExportMetafile(const std::filesystem::path& path) {
    std::vector<uint8_t> emf;
    std::string msg;
    if (ExportFigureMetafile(emf) != 1 ||
        write_file_atomic(path, std::string_view(reinterpret_cast<const char*>(emf.data()), emf.size()), msg) != 0) {
        ShowMessage(kPlexaMsgMetafileFailed);
        return false;
    }
    return true;
}

// Makes the picture from the metafile: the figure is exported to memory, read back and played into
// a bitmap, so the image shows what the metafile export holds. Each step that fails shows a
// message and returns false before the target file is touched.
bool CMainFrame::ExportImage(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes;
    emf_file emf;
    std::string msg;
    if (ExportFigureMetafile(bytes) != 1 || emf_read(bytes, emf, msg) != 0) {
        ShowMessage(kPlexaMsgExportFailed);
        return false;
    }
    // The picture at the screen's 96 pixels per inch, on white, its texts
    // in the faces the screen shows them in.
    int32_t width = 0, height = 0;
    // The size comes from the metafile's frame and is checked before the bitmap is allocated.
    if (!FigureBitmapSize(emf.header.frame, width, height)) {
        ShowMessage(kPlexaMsgImageTooLarge);
        return false;
    }
    gdi_bitmap image(width, height);
    {
        // The device context lives in a block of its own, so it is finished with the bitmap before
        // the pixels are read below.
        gdi_qt_dc dc(image, &fonts_);
        if (emf_play(emf, dc, {0, 0, image.width, image.height}, msg) != 0) {
            ShowMessage(kPlexaMsgExportFailed);
            return false;
        }
    }
    QImage out = gdi_qt_image(image).convertToFormat(QImage::Format_RGB888);
    // The picture is saved under a temporary name in the target's folder and then put in its
    // place, so a failed save leaves an existing file as it was.
    const std::filesystem::path temp = temp_name_beside(path);
    const std::string ext = path.extension().string();
    // The format is named explicitly, from the suffix the user chose: ".PNG" gives "png". No
    // suffix, or a lone dot, gives "bmp".
    const QByteArray format = ext.size() > 1 ? QByteArray(ext.c_str() + 1).toLower() : QByteArray("bmp");
    if (!out.save(QString::fromStdString(temp.string()), format.constData()) ||
        replace_with_temp(temp, path, msg) != 0) {
        // Clears away the temporary file after a failed save or replacement; the error code form
        // does not throw when there is nothing to remove.
        std::error_code ec;
        std::filesystem::remove(temp, ec);
        ShowMessage(kPlexaMsgExportFailed);
        return false;
    }
    return true;
}

void CMainFrame::CheckParent() {
    CKorrinApp* app = CKorrinApp::Get();
    // Without a parent on the command line there is nothing to watch, and the ticks do nothing.
    if (!app || !app->CommandLine().parent) return;
    // The worksheet program that named itself must be the process that
    // started the editor: a process id alone may belong to anybody.
    if (*app->CommandLine().parent == uint32_t(getppid())) return;
    // Stopped before the message is shown, so that no further tick finds the parent gone while the
    // message is still up.
    parent_watch_.stop();
    ShowMessage(kPlexaMsgParentGone);
    CloseWithoutHandOff(kPlexaExitParentGone);
}

// Closes without asking or saving. The modified flag is cleared and discarding_ set, which makes
// closeEvent skip its question and pass parent_gone on to the document.
void CMainFrame::CloseWithoutHandOff(int exit_code) {
    if (ZmDocument* doc = ZmDocument::GetCurrent()) doc->SetModifiedFlag(false);
    if (CKorrinApp* app = CKorrinApp::Get()) app->SetExitCode(exit_code);
    discarding_ = true;
    // Queued, so the caller, which may be a tool's command or the timer, returns before the window
    // closes.
    QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
}

void CMainFrame::timerEvent(QTimerEvent* event) {
    // Only the parent watch is handled here; timers of the base class have to reach it.
    if (event->timerId() == parent_watch_.timerId()) {
        CheckParent();
        return;
    }
    QMainWindow::timerEvent(event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    CKorrinApp* app = CKorrinApp::Get();
    ZmDocument* doc = ZmDocument::GetCurrent();
    zm_close_request request;
    if (app) {
        // The zoom the worksheet started the edit with: a zoom of the view
        // is a way of looking and never changes the figure's size.
        request.zoom = app->CommandLine().info.GetZoom();
        request.parent_gone = discarding_;
        // Only an edit started with a document has a path to hand back. In other modes edit_path
        // stays empty, and that is what leads to the question below.
        if (app->CommandLine().run_mode == kPlexaEdit && !app->CommandLine().documents.empty())
            request.edit_path = app->CommandLine().documents.front();
    }
    // A plain start has no document to hand back: its figure is saved only
    // when the teacher asks for it.
    if (doc && !discarding_ && request.edit_path.empty() && doc->IsModified()) {
        int answer = ShowMessage("図形を保存しますか？", ZV_MB_YESNO);
        // Yes followed by a cancelled or failed save keeps the window open, so the figure is not
        // lost. No goes on to close.
        if (answer == ZV_ID_YES && !SaveAs()) {
            event->ignore();
            return;
        }
    }
    // Stored before the document closes, so the placement is kept even when the document then
    // refuses.
    SavePlacement();
    // Raised only around OnCloseDocument and lowered on both ways out; the property bar reads it
    // through its pointer. Left raised after a refusal, it would tell the bar of a closing that
    // did not happen.
    closing_ = true;
    std::string msg;
    if (doc && doc->OnCloseDocument(request, msg) != 1) {
        closing_ = false;
        // The figure stays open as it is; the storage layer's text is not
        // the teacher's.
        ShowMessage(kPlexaMsgExportFailed);
        event->ignore();
        return;
    }
    closing_ = false;
    event->accept();
}
