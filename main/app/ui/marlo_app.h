// `CmarloApp`, the application object of the main program: it runs the
// start-up (main/app/startup.h for the checks and the settings, the dialogs
// of the first start and the school level here), creates the main window,
// restores its placement, loads the start-up tables (the font lists), listens
// for other programs of the user, and at the end releases what the run held.
// A QApplication must exist before it.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "main/app/startup.h"

class CMainFrame;
class QRect;
class QSocketNotifier;

class CmarloApp : public QObject {
    Q_OBJECT
  public:
    explicit CmarloApp(std::vector<std::string> args, QObject* parent = nullptr);
    ~CmarloApp() override;

    // `CmarloApp::InitInstance`: 1 when the main window is up and the event
    // loop may run; 0 when start-up ended (its message has been shown).
    int InitInstance();
    // `CmarloApp::ExitInstance`.
    int ExitInstance();
    // InitInstance, the event loop, ExitInstance; the process's exit code.
    int run();

    app_session session;
    startup_hooks hooks;
    CMainFrame* frame() const { return frame_.get(); }
    // What another program of the user asks of this instance (a worksheet to
    // open, by the files subsystem); the answer goes back to it.
    std::function<std::string(std::string_view request)> handle_request;
    // Opens the worksheet files given on the command line, one path an
    // argument (the files subsystem's `CMainFrame::OpenWorksheetFiles`).
    std::function<void(const std::vector<std::string>& paths)> open_worksheet_files;

  private:
    int LoadStartupTables();
    void EnsureFirstPrint();
    // The start in its order: the start style, then the worksheet of the
    // command line over it, print editing, the first print and the first
    // paint requested.
    void ShowStartWorksheet();
    void listen();
    // A further instance's window stands off the windows of those already running.
    void StaggerOverOtherInstances(const QRect& area);

    std::vector<std::string> args_;
    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool data_area_deleted_ = false;  // at the first start's database dialog
};
