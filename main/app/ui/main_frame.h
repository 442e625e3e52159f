// `CMainFrame`, the one main window: the menu (resource 128) with its
// accelerators, the workflow and management bars and the editing bars, the
// status bar with its progress control, zoom slider and zoom percentage, and
// the split client area with the problem search window on the left and the
// worksheet view (`DummyView`) on the right. Every menu item, accelerator
// and bar button is routed through one command table (`commands()`), where
// the subsystems register their handlers; the frame's own commands (recent
// files, zoom, ruler, answers and explanations, help, version, new
// instance) are registered here.
#pragma once

#include <QMainWindow>
#include <map>
#include <memory>
#include <vector>

#include "main/app/command_table.h"
#include "main/app/formula_guard.h"
#include "main/app/startup.h"
#include "main/compose/segments.h"
#include "main/search/records/mondai.h"
#include "main/view/ui/view_host.h"

class CLockBar;
class CMenuTipManager;
class CNaviSpace;
class CToolBarEdit;
class format_wiring;
class table_wiring;
class CToolTipStatusBar;
class edit_wiring;
struct search_pane_env;
class DummyView;
class file_commands;
class print_job;
class print_settings_wiring;
class QMenu;
class QShortcut;
class QToolBar;
class splitex;

class CMainFrame : public QMainWindow {
    Q_OBJECT
  public:
    explicit CMainFrame(app_session& session, QWidget* parent = nullptr);
    ~CMainFrame() override;

    command_table& commands() { return commands_; }
    DummyView* view() const { return view_; }
    QWidget* search_window() const { return search_; }
    splitex* splitter() const { return splitter_; }
    CToolTipStatusBar* status() const { return status_; }
    fcmini_ctx& context() { return ctx_; }
    mondai_array& problems() { return problems_; }
    app_session& session() { return session_; }
    // The menu item of a command (null when the menu has none).
    QAction* action(int id) const;
    QToolBar* bar(int resource) const;
    QMenu* file_menu() const { return file_menu_; }
    CMenuTipManager& menu_tips() { return *tips_; }
    // The editing commands and the document they edit.
    edit_wiring& edit() { return *edit_; }
    // The formatting bars and their commands.
    format_wiring& format();
    table_wiring& tables() { return *tables_; }
    CToolBarEdit* character_bar() const { return chars_bar_; }
    // `ResetFormatToolbar`: the character bar and the typing format back to
    // the default format (the composer's first font, 10.5 pt, no styles),
    // for the empty paragraph of a new block or header.
    void ResetFormatToolbar();
    CLockBar* paragraph_bar() const { return paragraph_bar_; }
    // The work-mode switches and the navigation buttons.
    CNaviSpace& navi() { return *navi_; }
    // The print settings: the print-style pane, the answer-print bar, the
    // print properties and the number and source commands.
    print_settings_wiring& print_settings() { return *print_settings_; }
    // Shows or hides a bar by its resource id (tool bars and the
    // answer-print bar 646).
    void set_bar_visible(int resource, bool shown);
    // Fills the character bar's lists from the font tables (built after the
    // window at start-up).
    void SetUpFormatBar();
    void LoadFormatMenus();
    void SetUpTables();

    // A command from a menu, a bar, an accelerator or a context menu: the
    // open formula edit's guard first, then the command table. True when a
    // handler ran.
    bool OnCommand(int id);
    // The formula editor's host fills these (the guard of OnCommand).
    formula_edit_hooks formula_edit;

    // Updates the enabled state and check mark of every menu item and bar
    // button from the command table.
    void update_command_states();
    // The enabled states of the bars' buttons.
    void update_bar_states();

    // --- Recent files.
    void AddRecentFile(const std::string& path, const std::string& name);
    void BuildRecentFilesMenu();
    void PruneRecentFilesMenu();
    void OnRecentFile(int id);
    QMenu* recent_files_menu() const { return recent_menu_; }
    // `CMainFrame::DisableRecentFilesMenu` / `EnableRecentFilesMenu`: the
    // submenu greyed while the work mode opens no files (the teacher's own
    // problems being managed), by `ApplyRecentFilesRule`.
    void DisableRecentFilesMenu();
    void EnableRecentFilesMenu();
    void ApplyRecentFilesRule();

    // --- Zoom.
    void LoadZoomPresets();
    const std::vector<int>& zoom_presets() const { return zoom_presets_; }
    void set_zoom_presets(std::vector<int> presets);
    void OnZoomMenu(int id);
    void UncheckZoomMenu();
    void CheckZoomMenuItem(int index);
    void ApplyZoomPreset(int index);
    void ShowZoomText();
    void OnZoomSliderNotify(int position);
    void OnMouseWheelZoom(int delta);
    // Sets the zoom (percent) through the view, the slider, the menu marks
    // and the text.
    void apply_zoom_percent(int percent);

    // --- Progress.
    void SetProgressPos(int position);
    void SetProgressRange(int maximum);
    void StepProgress(int delta);

    // --- The frame's own commands.
    void OnViewRuler();
    void OnHelpIndex();
    // "オプション": the options dialog over the settings record.
    void OnOptions();
    void OnSupportPage();
    void OnFileNew();
    void StoreWindowPlacement();

    // The worksheet's path for the close handling (the files subsystem sets
    // it when a worksheet is opened or saved).
    std::string worksheet_path;

    // --- Files, printing and export (file_commands.h, print_job.h).
    file_commands& files() { return *files_; }
    print_job& printing() { return *print_; }
    // Set by the exit command: the close asks nothing more.
    int exiting = 0;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void build_menus();
    void build_accelerators();
    void build_bars();
    void build_status_bar();
    void build_client();
    void wire_worksheet_page(search_pane_env& env);
    void OnProblemsIssued();
    void register_commands();
    void fill_host();
    QMenu* build_menu(QMenu* into, const struct menu_item& item);

    app_session& session_;
    command_table commands_;
    fcmini_ctx ctx_;
    mondai_array problems_;
    view_host host_;
    DummyView* view_ = nullptr;
    QWidget* search_ = nullptr;
    splitex* splitter_ = nullptr;
    CToolTipStatusBar* status_ = nullptr;
    QMenu* file_menu_ = nullptr;
    QMenu* recent_menu_ = nullptr;
    std::vector<QMenu*> top_menus_;
    std::map<int, QAction*> actions_;
    std::map<int, QToolBar*> bars_;
    std::vector<std::pair<int, QAction*>> bar_actions_;
    std::vector<QShortcut*> shortcuts_;
    std::vector<int> zoom_presets_;
    std::unique_ptr<CMenuTipManager> tips_;
    std::unique_ptr<edit_wiring> edit_;
    std::unique_ptr<format_wiring> format_;
    std::unique_ptr<table_wiring> tables_;
    std::unique_ptr<CNaviSpace> navi_;
    std::unique_ptr<file_commands> files_;
    std::unique_ptr<print_job> print_;
    print_settings_wiring* print_settings_ = nullptr;
    CToolBarEdit* chars_bar_ = nullptr;
    CLockBar* paragraph_bar_ = nullptr;
    int closing_ = 0;
    int zoom_marked_ = -1;  // the zoom menu entry carrying the check mark
    int new_instance_pid_ = 0;  // the new window on its way (新規)
};
