// The main window's worksheet file commands: open (in this instance while
// it holds no worksheet, else in an instance of its own), save and save-as
// in the save form, the automatic backup beside the package, PDF and docx
// export, exit to every instance of the user, a worksheet another program
// sends, and the issue history after each successful print, save or export.
// The file dialogs go through one seam (file_dialog_hooks) that tests
// replace.
#pragma once

#include <QObject>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "main/app/ui/common/child_wait.h"

class CMainFrame;
class CPrintDoc;
class CSearchMain;
class command_table;

// The file dialogs: the chosen path, empty when cancelled. filter is the
// dialog's filter text ("VARNOファイル(*.vnus)|*.vnus|…"), suffix the default
// extension of a save dialog.
struct file_dialog_hooks {
    std::function<std::string(const std::string& filter)> open_file;
    std::function<std::string(const std::string& filter, const std::string& suffix)> save_file;
};
// The hooks in use; null members show the Qt file dialogs.
file_dialog_hooks& FileDialogHooks();
// Starts an instance of the program with a worksheet path; null: the
// running program by its own absolute path. 0, or -1 with a message.
using start_instance_fn = std::function<int(const std::filesystem::path& worksheet, std::string& msg)>;
start_instance_fn& StartInstanceHook();

// The requests another instance of the user sends over the instance
// endpoint: open a worksheet ("OPEN " and the path), and exit.
constexpr std::string_view kOpenRequest = "OPEN ";
constexpr std::string_view kExitRequest = "EXIT";

class file_commands : public QObject {
    Q_OBJECT
  public:
    explicit file_commands(CMainFrame& frame);
    ~file_commands() override;

    // Registers the File menu's commands and their enable rules.
    void attach(command_table& table);

    void OnFileOpen();
    // Opens the worksheet paths of the command line (SplitCommandLinePaths):
    // the first one here while this instance holds no worksheet, every
    // other in an instance of its own.
    void OpenWorksheetFiles(const std::vector<std::string>& paths);
    // One path as the open command takes it after its dialog (the recent
    // files); false when it was refused.
    bool OpenWorksheet(const std::filesystem::path& path);
    // 1 when the package was written.
    int SaveWorksheet();
    int SaveWorksheetAs();
    int SaveWithIssueRecord();
    int ExportPdf();
    int ExportDocx();
    void OnShowShortcutList();
    // `CMainFrame::OnAppExit`; broadcast: also tell every other instance of
    // the user to exit (each asks about its own worksheet).
    void OnAppExit(bool broadcast = true);
    // The close handling's question: true when the window may close (not
    // modified, saved, or the teacher chose not to save).
    bool AskSaveBeforeClose();
    // `RecordIssueHistory`.
    void RecordIssueHistory(int kind);

    // A request of another instance; the answer goes back on the same
    // connection. A sent worksheet opens after the start-up tables are
    // there (`LoadStartupTables`, 0 when they cannot be read).
    std::string OnInstanceRequest(std::string_view request);
    std::function<int()> load_startup_tables;

    // The backup timer.
    void SetAutoBackupTimer();
    int KillAutoBackupTimer();
    void BackupTick();
    QTimer& backup_timer() { return backup_; }
    // The docx converter run, for the tests: while it runs.
    bool converting() const { return converting_; }
    void CancelConversion() {
        cancel_conversion_ = true;
        if (conversion_wait_) conversion_wait_->quit();
    }

    // True when this instance holds a worksheet (problems on it or a package).
    bool holds_worksheet() const;
    bool worksheet_modified() const;
    CPrintDoc& document();

  private:
    void prepare_document_env();
    // What an opening came to: opened here or handed to a program of its
    // own, refused (its message shown), or left to the program that holds
    // the worksheet already (M0087 shown).
    enum open_result { OPEN_REFUSED = 0, OPEN_DONE = 1, OPEN_HELD_ELSEWHERE = -1 };
    open_result open_here(const std::filesystem::path& path);
    // Opens one path as the open command's steps 6 to 9; anything but
    // OPEN_DONE stops a list.
    open_result open_path(const std::filesystem::path& path);
    // Writes the package in the save form (keep_alternate 0 only for docx
    // trees) and restores the document; 1 when written. alternate_text
    // (save-as and the backup): a worksheet in the alternate order also
    // carries that order's answers and explanations as the second text.
    int write_package(const std::filesystem::path& target, bool alternate_text = false);
    int prepare_save_form(bool keep_alternate, std::string& kept_text, bool alternate_text = false);
    void restore_after_save(std::string kept_text);
    void restart_backup_timer();
    bool offer_changed_style();
    // The open command's textbook check (M0178).
    bool textbook_ticked();
    CSearchMain* search() const;

    CMainFrame& frame_;
    QTimer backup_;
    int backup_timer_set_ = 0;
    int exit_question_ = 0;
    bool converting_ = false;
    bool cancel_conversion_ = false;
    child_end_wait* conversion_wait_ = nullptr;  // while the converter is waited for
    std::string previous_path_;
    // The style copy kept across a save.
    struct saved_style;
    std::unique_ptr<saved_style> saved_;
};
