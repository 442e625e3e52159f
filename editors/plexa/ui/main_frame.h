// The figure editor's main window: the drawing view in the middle, the tool
// bar with its zoom box and the bars docked around it (QDockWidgets whose
// layout is kept in Plexa.ini under "KorrinBars"), the menus and
// accelerators whose commands go first to the current tool, the parent
// watch, the export commands and the close that hands the figure back.
#pragma once

#include <QBasicTimer>
#include <QMainWindow>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "editors/figureui/ui/view.h"
#include "editors/figureui/ui/view_services.h"
#include "editors/formula/formula_device.h"
#include "platform/gdi/qt/qt_font_engine.h"
#include "editors/plexa/plexa_drawing.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QToolBar;
class ZvDrawToolDialogBar;
class ZvChangeBar;
class ZvGuidanceDialogBar;
class ZvSelectBar;
class ZvShortcutBar;
class ZvPropertyDialog;
class ZvPropertyDialogBar;
class QDockWidget;

// The commands of the frame and the application.
enum : uint32_t {
    kPlexaCmdOpen = 57601,
    kPlexaCmdSaveAs = 57604,
    kPlexaCmdExit = 57665,
    kPlexaCmdSaveImage = 33019,
    kPlexaCmdSaveMetafile = 33022,
    kPlexaCmdToolBar = 59392,
    kPlexaCmdStatusBar = 59393,
    kPlexaCmdZoomBox = 32997,
};

inline constexpr const char* kPlexaMsgParentGone = "単体起動できません。終了します。";
inline constexpr const char* kPlexaMsgExportFailed = "エラー：出力に失敗しました。";
inline constexpr const char* kPlexaMsgMetafileFailed = "エラー：メタファイル出力に失敗しました。";
// A drawing too large for a bitmap (FigureBitmapSize) is refused.
inline constexpr const char* kPlexaMsgImageTooLarge = "エラー：図が大きすぎるため画像ファイルに出力できません。";

class CMainFrame;

// A page of the figure editor's property bar: made once per frame, listed
// as a selection page, a controller page or both, in the order added.
struct zv_figure_page_entry {
    std::unique_ptr<ZvPropertyDialog> (*make)();
    bool selection = false;
    bool controller = false;
    bool needs_grid_control = false;
};
// The pages the property bar of every new frame lists; the page libraries
// add theirs before the frame is made.
std::vector<zv_figure_page_entry>& FigurePropertyPages();

// What the tools ask of the windows, answered by the frame's view.
class CKorrinWindowPort : public zv_view_services {
  public:
    CKorrinWindowPort(ZvView& view, CMainFrame& frame) : zv_view_services(view), frame_(frame) {}
    int application_mode() override;
    void set_application_mode(int mode) override;
    int school_type() override;
    void set_school_type(int type) override;
    void quit_without_saving() override;
    bool choose_parts_file(bool open, std::filesystem::path& out) override;
    bool choose_clip_art(std::filesystem::path& out) override;
    // The drawing's background grid: shown or hidden, and its settings
    // dialog.
    bool has_grid() override { return true; }
    bool grid_visible() override;
    void set_grid_visible(bool on) override;
    bool run_grid_dialog() override;

  private:
    CMainFrame& frame_;
};

class CMainFrame : public QMainWindow {
  public:
    // The frame of a run: the view's page width and zoom from the command
    // line, the placement and bars from the profile.
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    ZvView& View() { return *view_; }
    CKorrinDrawing& Drawing() { return drawing_; }
    // Runs a command: the current tool first, then the frame's own.
    bool OnCommand(uint32_t id);
    // The enabled and checked states of the menus' commands, as the tools
    // answer them.
    void UpdateCommands();
    QAction* Action(uint32_t id) const;
    QComboBox* ZoomBox() const { return zoom_box_; }
    ZvDrawToolDialogBar* DrawToolBar() const { return draw_bar_; }
    ZvPropertyDialogBar* PropertyBar() const { return property_bar_; }
    ZvChangeBar* ChangeBar() const { return change_bar_; }
    ZvSelectBar* SelectBar() const { return select_bar_; }
    ZvShortcutBar* ShortcutBar() const { return shortcut_bar_; }
    ZvGuidanceDialogBar* GuidanceBar() const { return guidance_bar_; }
    // An idle pass: the window receivers' idle work and the palettes'
    // buttons following their commands.
    void OnIdle();
    QDockWidget* PropertyDock() const { return property_dock_; }
    // The zoom box's text applied: a percentage, held to 1..500.
    void ApplyZoomText(const QString& text);
    // The box shows the view's zoom ("%g%%").
    void ShowViewZoom();
    // The box selects the item of the zoom command the tools check.
    void SyncZoomBox();

    // The exports to a chosen path; false with the message shown.
    bool ExportMetafile(const std::filesystem::path& path);
    bool ExportImage(const std::filesystem::path& path);
    // The parent watch's tick: the worksheet program must still be the
    // process that started the editor.
    void CheckParent();
    // Leaves without handing anything back, with the exit code.
    void CloseWithoutHandOff(int exit_code);
    // The screen scale: logical pixels per inch over 96.
    float Scale() const { return scale_; }
    bool IsClosing() const { return closing_; }
    void SetStatusText(const QString& text);
    // The status bar shows a string id's text up to its first line break.
    void SetStatusText(int string_id);
    QString StatusText() const;
    // The clip-art palette of science.int; the chosen parts file.
    bool ChooseClipArt(std::filesystem::path& out);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildMenus();
    void BuildBars();
    void RestorePlacement();
    void SavePlacement();
    QAction* AddCommand(QMenu* menu, uint32_t id, const QString& label, const QList<QKeySequence>& keys = {});
    bool OnFrameCommand(uint32_t id);
    bool SaveAs();
    bool Open();

    CKorrinDrawing drawing_;
    // The view draws formula faces through the editors' face aliases (the
    // publisher's Japanese faces onto the installed ones).
    formula_face_resolver resolver_;
    gdi_qt_font_engine fonts_{&resolver_};
    std::unique_ptr<ZvView> view_;
    std::unique_ptr<CKorrinWindowPort> port_;
    std::map<uint32_t, QAction*> actions_;
    // The commands whose items are switches with a check box of their own.
    std::set<uint32_t> switches_;
    QToolBar* tool_bar_ = nullptr;
    QComboBox* zoom_box_ = nullptr;
    ZvDrawToolDialogBar* draw_bar_ = nullptr;
    ZvPropertyDialogBar* property_bar_ = nullptr;
    // The wheel's turn over the property bar not yet scrolled (1/8 degree).
    int wheel_rest_ = 0;
    QDockWidget* property_dock_ = nullptr;
    ZvChangeBar* change_bar_ = nullptr;
    ZvSelectBar* select_bar_ = nullptr;
    ZvShortcutBar* shortcut_bar_ = nullptr;
    ZvGuidanceDialogBar* guidance_bar_ = nullptr;
    std::unique_ptr<class CKorrinFrameSink> sink_;
    QLabel* status_ = nullptr;
    QBasicTimer parent_watch_;
    float scale_ = 1.0f;
    bool closing_ = false;
    bool discarding_ = false;
    bool zoom_applied_ = false;
    bool zoom_typed_ = false;
};
