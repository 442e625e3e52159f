// The start-up and shut-down of the main program without its windows
// (`CmarloApp`'s own work): the command line, the plain and secondary starts,
// the instance mutex and the data root's lock, the folders, the first-start
// test, the data-version check and the school-level choice, the settings set
// up for the main window, and the order of the shut-down. The Qt application
// (main/app/ui) runs these steps and creates the windows between them; every
// message goes through the message-box path (message_box.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "main/document/print_table.h"
#include "main/document/records/kept_spacing.h"
#include "main/search/records/mydb_quest.h"
#include "main/settings/varno_settings.h"
#include "platform/instance/instance_registry.h"
#include "platform/instance/record_locks.h"

// The program's version text (string 1579), its second product line (1580)
// and the window title.
constexpr const char* kProgramVersionText = "VARNO Version 2.1.1";
constexpr const char* kProgramNoticeText = "Copyright (C) Brennholt";
constexpr const char* kMainWindowTitle = "VARNO Ver.2.1.1";

// `SharedStyleName`: the style name that the start-up settings dialog and
// the save-style dialog hand to their callers ("中学" or "高校" after 起動時設定).
std::u16string& SharedStyleName();

// `CCustomCommandLineInfo` and the argument text.
struct command_line_info {
    int32_t secondary = 0;      // m_bSecondary: parameter "n" or "o"
    int32_t no_print_edit = 0;  // m_bNoPrintEdit: parameter "o"
    int32_t file_argument = 0;  // g_bFileArgument: any other parameter
    std::string argument_text;  // the whole command-line tail
    std::string start_file;     // the argument text without double quotes, when file_argument
    // The arguments that are no switch, each as the program was given it:
    // the worksheet paths of the command line, one an argument.
    std::vector<std::string> file_arguments;
};

// Parses the parameters (the program's own name not among them). A
// parameter may be written with "/" or "-" before it or bare; "n" and "o"
// are exact.
command_line_info ParseCommandLine(const std::vector<std::string>& args);
// A plain start has neither "n"/"o" nor any argument text.
bool is_plain_start(const command_line_info& cmd);

// `ReadDataVersion`: the value of the first line "VarnoVersion=…" (any
// section, case counts) of the scrambled settings file, at most 259 bytes.
// 1 with the text, 0 when the file cannot be read.
int ReadDataVersion(const std::filesystem::path& settings_file, std::string& version);
// The short version: the three characters after "VARNO Version " (empty
// when the text does not begin so), and its major number (the value before
// its first ".", 0 when there is none).
std::string short_version(const std::string& version_text);
int major_version(const std::string& short_version);

// What the start-up needs of the windows.
struct startup_hooks {
    // First start: the installation dialog's first-start form with the
    // program's sample books ("data/*.vnpkg", full paths).
    std::function<void(const std::vector<std::filesystem::path>&)> offer_installation;
    // The start-up settings dialog 起動時設定 (`CSelectDefaultStyle`): the
    // school level chosen, "中学" or "高校"; anything else when cancelled.
    std::function<std::string()> choose_school_level;
    // `run_database_convert`: 1 when the system database at the path opens
    // and matches the schema, else 0.
    std::function<int(const std::filesystem::path&)> convert_database;
};

// The application's state that is no window.
class app_session {
  public:
    app_session();
    ~app_session();
    app_session(const app_session&) = delete;
    app_session& operator=(const app_session&) = delete;

    // `CmarloApp::InitInstance` steps 1 to 9: 1 when the main window may be
    // created, 0 when start-up ends (its message has been shown).
    int run_checks(const std::vector<std::string>& args, startup_hooks& hooks);

    // `SetUpComposerContext`'s settings part: the record's defaults, the
    // file read (first-start defaults when it is missing or holds no key),
    // the version and school-level fix-ups, and the file written at once.
    void setup_settings();
    // Writes the settings file (`write_varno_settings` with the data root).
    void write_settings() const;

    // Listens for other programs of the user (the registry of running
    // instances). 0, or -1 with a message.
    int open_endpoint(std::string& msg);
    // `CountRunningInstances`.
    int running_instances() const;

    // The close handling's part that is no window: the work root deleted,
    // the settings written. The worksheet's backup is deleted by the caller
    // (it knows the worksheet's path).
    void close_work();
    // `ExitInstance` and the application object's end: the print table
    // freed, the mutex released, the lock file released.
    void exit_instance();

    command_line_info cmd;
    PrintTable m_PrintTable;
    instance_mutex m_hInstanceMutex;
    DataFolderLock m_DataFolderLock;
    instance_endpoint endpoint;
    VarnoSettings settings;
    // The line spacing the bulk format conversion keeps until the program
    // ends.
    kept_line_spacing kept_spacing;
    // The teacher's own problems: the record being registered or edited,
    // the last registration's values and the mode.
    mydb_registration mydb;

    std::filesystem::path runtime_folder;  // of the instance registry
    std::filesystem::path data_root;
    std::filesystem::path work_root;       // <data root>/Temp/<pid>
    std::filesystem::path program_folder;
    int32_t first_start = 0;
    int32_t vndb_missing = 0;  // VNdb names a folder that does not exist
    std::string m_strSchoolLevel;  // "中学" or "高校" when chosen in this run
    int32_t m_nSchoolLevel = 0;    // 1 junior high, 2 high school, 0 not chosen
    int32_t m_bStartInPrintEdit = 0;
    int32_t m_bStyleDirty = 0;
    int32_t accelerators_suppressed = 0;
    // The product's support web page (a setting of the program; the menu
    // item "サポート情報" is greyed while it is empty).
    std::string support_page;
    // The installation dialog's list of the first start.
    std::vector<std::filesystem::path> sample_books;

  private:
    int plain_start_steps(startup_hooks& hooks);
    int version_steps(startup_hooks& hooks, bool& choose_level);
    // A settings file that reads as no settings is kept aside and the
    // teacher told so, once a run: before the school level is asked, so
    // that she knows why she is asked again.
    void tell_damaged_settings();
    bool damaged_settings_told_ = false;
};
