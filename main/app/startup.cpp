#include "main/app/startup.h"

#include <algorithm>

#include "main/app/app_folders.h"
#include "main/app/message_box.h"
#include "main/database/package_header.h"
#include "main/document/files/data_root.h"
#include "main/document/records/scrambler.h"
#include "platform/instance/runtime_folder.h"
#include "main/text/text_helpers.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kVersionPrefix = "VARNO Version ";
// A settings file that reads as nothing is kept beside the new one under
// this suffix, and the teacher is told that the settings start anew.
constexpr const char* kDamagedSettingsSuffix = ".damaged";
constexpr const char* kDamagedSettingsText =
    "設定ファイルが壊れていたため，設定（自動保存の間隔，最近使用したファイルなど）を初期値に戻しました。\n"
    "壊れたファイルは次の名前で残してあります。\n%s";
constexpr std::size_t kVersionTextMax = 259;

// Strips one leading "/" or "-" of a switch.
std::string parameter_of(const std::string& arg) {
    if (!arg.empty() && (arg[0] == '/' || arg[0] == '-')) return arg.substr(1);
    return arg;
}

void make_folder(const fs::path& p) {
    std::error_code ec;
    fs::create_directories(p, ec);
}

}  // namespace

std::u16string& SharedStyleName() {
    static std::u16string name;
    return name;
}

command_line_info ParseCommandLine(const std::vector<std::string>& args) {
    command_line_info cmd;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) cmd.argument_text += ' ';
        cmd.argument_text += args[i];
        const std::string p = parameter_of(args[i]);
        if (p == "n") {
            cmd.secondary = 1;
            cmd.no_print_edit = 0;
        } else if (p == "o") {
            cmd.secondary = 1;
            cmd.no_print_edit = 1;
        } else if (!p.empty()) {
            cmd.file_argument = 1;
            cmd.file_arguments.push_back(args[i]);
        }
    }
    if (cmd.file_argument) {
        cmd.start_file = cmd.argument_text;
        cmd.start_file.erase(std::remove(cmd.start_file.begin(), cmd.start_file.end(), '"'), cmd.start_file.end());
    }
    return cmd;
}

bool is_plain_start(const command_line_info& cmd) {
    return !cmd.secondary && cmd.argument_text.empty();
}

int ReadDataVersion(const fs::path& settings_file, std::string& version) {
    version.clear();
    std::string text;
    std::error_code ec;
    if (!fs::exists(settings_file, ec) || read_scrambled_text(settings_file, text) < 0) return 0;
    for_each_settings_line(text, [&](const std::string& line) {
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos && line.compare(0, eq, "VarnoVersion") == 0 && eq == 12) {
            version = cut_utf8(line.substr(eq + 1), kVersionTextMax);
            return false;
        }
        return true;
    });
    return 1;
}

std::string short_version(const std::string& version_text) {
    const std::string prefix = kVersionPrefix;
    if (version_text.compare(0, prefix.size(), prefix) != 0) return {};
    return version_text.substr(prefix.size(), 3);
}

int major_version(const std::string& short_version) {
    const std::size_t dot = short_version.find('.');
    if (dot == std::string::npos) return 0;
    int v = 0;
    for (std::size_t i = 0; i < dot; ++i) {
        if (short_version[i] < '0' || short_version[i] > '9') return v;
        v = v * 10 + (short_version[i] - '0');
    }
    return v;
}

app_session::app_session() = default;

app_session::~app_session() {
    m_DataFolderLock.Release();
}

int app_session::run_checks(const std::vector<std::string>& args, startup_hooks& hooks) {
    // 1. The print table and the flags.
    ClearPrintTable(m_PrintTable);
    accelerators_suppressed = 0;
    m_bStyleDirty = 0;
    // 2, 3. The command line; a secondary start takes the mutex without
    // looking whether it existed.
    cmd = ParseCommandLine(args);
    std::string msg;
    if (instance_runtime_folder(runtime_folder, msg) < 0) {
        ShowMessageText(msg);
        return 0;
    }
    if ((cmd.secondary && !cmd.argument_text.empty()) || cmd.file_argument) {
        bool existed = false;
        m_hInstanceMutex.create(runtime_folder, existed, msg);
    }
    // 4. The data root, made when missing; its base may be the teacher's
    // choice of the shared settings (VNdb).
    LoadDataRootOverride();
    bool missing = false;
    if (GetDataRoot(data_root, missing, msg) < 0) data_root.clear();
    vndb_missing = missing ? 1 : 0;
    if (program_folder.empty()) program_folder = GetProgramFolder();
    if (is_plain_start(cmd)) {
        if (plain_start_steps(hooks) == 0) return 0;
    } else {
        // 6. A secondary start counts itself in the lock file.
        if (!data_root.empty()) m_DataFolderLock.Join(data_lock_path(data_root), msg);
        GetWorkRoot(work_root, msg);
    }
    // 7, 8. The data version and the school level; a damaged settings
    // file is told of first.
    bool choose_level = true;
    if (version_steps(hooks, choose_level) == 0) return 0;
    tell_damaged_settings();
    if (choose_level && hooks.choose_school_level) {
        const std::string chosen = hooks.choose_school_level();
        if (chosen == "中学") {
            m_nSchoolLevel = 1;
            m_strSchoolLevel = chosen;
        } else if (chosen == "高校") {
            m_nSchoolLevel = 2;
            m_strSchoolLevel = chosen;
        }
    }
    // 9. The system database must open and match the schema.
    const fs::path db = data_folder(data_root) / "varnoSystem.db";
    std::error_code ec;
    if (!data_root.empty() && fs::exists(db, ec)) {
        if (!hooks.convert_database || hooks.convert_database(db) == 0) {
            ShowMessage(195);
            return 0;
        }
    }
    return 1;
}

int app_session::plain_start_steps(startup_hooks& hooks) {
    std::string msg;
    // 5.1 One plain instance.
    bool existed = false;
    if (m_hInstanceMutex.create(runtime_folder, existed, msg) < 0 || existed) {
        ShowMessage(94);
        return 0;
    }
    // 5.2 A VNdb folder that is missing is reported; the user's data folder serves.
    if (vndb_missing) ShowMessage(292);
    // 5.3 The data root's lock.
    if (data_root.empty() || m_DataFolderLock.Acquire(data_lock_path(data_root), msg) < 0) {
        ShowMessage(293);
        return 0;
    }
    // 5.4 The work roots of earlier runs.
    DeleteFolderTree(data_root / "Temp");
    // 5.5 The first-start test and the folders.
    std::error_code ec;
    const bool settings_exist = fs::exists(varno_settings_path(data_root), ec);
    GetWorkRoot(work_root, msg);
    make_folder(work_root / "Temp" / "Data");
    make_folder(data_folder(data_root));
    // 5.6 First start: the program's sample books for the installation dialog.
    if (!settings_exist) {
        if (program_folder.empty()) return 0;
        sample_books = program_book_packages(program_folder);
        if (hooks.offer_installation) hooks.offer_installation(sample_books);
        first_start = 1;
    }
    return 1;
}

int app_session::version_steps(startup_hooks&, bool& choose_level) {
    choose_level = true;
    std::string data_version;
    ReadDataVersion(varno_settings_path(data_root), data_version);
    const std::string program_short = short_version(kProgramVersionText);
    const std::string data_short = short_version(data_version);
    if (data_short > program_short) {
        ShowMessage(190);
        return 0;
    }
    if (!first_start && !data_short.empty() && data_short < program_short &&
        ShowMessage(194, MSG_YES_NO, {kProgramVersionText, data_version}) != ANSWER_YES)
        return 0;
    if (!data_short.empty() && major_version(data_short) >= major_version(program_short)) choose_level = false;
    return 1;
}

void app_session::setup_settings() {
    VarnoSettings& s = settings;
    s.ToolFontViewFlg = s.ToolMathViewFlg = s.ToolLayoutViewFlg = s.ToolTableViewFlg = s.ToolAnswerViewFlg =
        s.ToolAnswercolumn = 1;
    s.BlockViewFlg = s.ToolStandardViewFlg = s.ToolInsertViewFlg = 1;
    std::error_code ec;
    const bool file = !data_root.empty() && fs::exists(varno_settings_path(data_root), ec);
    const int taken = file ? read_varno_settings(s, data_root) : -1;
    if (taken > 0) {
        if (short_version(s.VarnoVersion) < short_version(kProgramVersionText)) s.OptionDisplayFlg = 1;
        if ((s.SetMode == 1 || s.SetMode == 2) && s.MydbLineWidth == 0) {
            s.MydbLineWidth = s.SetMode == 1 ? 5 : 1;
            s.MydbGuide = 0;
        }
    } else {
        // No file, or nothing in it that reads as settings: the first start's
        // defaults. A file that was there is kept aside and named, once: the
        // defaults written below make the next start read them.
        if (file) tell_damaged_settings();
        s.CurrentView = s.RulerViewFlg = s.AnswerViewFlg = s.KotaeViewFlg = s.OptionDisplayFlg = 1;
        s.ViewSwitchModeFlg = s.EditStringDisplayFlg = 0;
        s.AutomaticSaveFlg = 1;
        s.AutomaticSaveInterval = 10;
        s.ScreenMaxFlg = 0;
        s.ScreenPositionX = -1;
    }
    s.VarnoVersion = kProgramVersionText;
    s.Copyright = kProgramNoticeText;
    if (m_nSchoolLevel == 1 || m_nSchoolLevel == 2) {
        s.SetName = m_strSchoolLevel;
        s.SetMode = m_nSchoolLevel;
        s.MydbLineWidth = m_nSchoolLevel == 1 ? 5 : 1;
        s.MydbGuide = 0;
    } else if (s.MydbLineWidth == 0) {
        s.MydbLineWidth = 4;
    }
    write_settings();
    if (s.ViewScale < 1) s.ViewScale = 100;
    s.FixAspect = 1;
}

void app_session::tell_damaged_settings() {
    if (damaged_settings_told_ || data_root.empty()) return;
    damaged_settings_told_ = true;
    const fs::path file = varno_settings_path(data_root);
    std::error_code ec;
    VarnoSettings read;
    if (!fs::exists(file, ec) || read_varno_settings(read, data_root) > 0) return;
    fs::path kept = file;
    kept += kDamagedSettingsSuffix;
    std::error_code copy_ec;
    fs::copy_file(file, kept, fs::copy_options::overwrite_existing, copy_ec);
    std::string text = kDamagedSettingsText;
    if (copy_ec) text.erase(text.find("\n"));
    else text.replace(text.find("%s"), 2, kept.string());
    ShowMessageText(text, MSG_OK, 0, MSG_ICON_WARNING);
}

void app_session::write_settings() const {
    if (!data_root.empty()) write_varno_settings(settings, data_root);
}

int app_session::open_endpoint(std::string& msg) {
    if (runtime_folder.empty()) {
        msg = "No runtime folder";
        return -1;
    }
    return endpoint.open(runtime_folder, msg);
}

int app_session::running_instances() const {
    return runtime_folder.empty() ? 0 : CountRunningInstances(runtime_folder);
}

void app_session::close_work() {
    DeleteFolderTree(work_root);
    write_settings();
}

void app_session::exit_instance() {
    FreePrintTable(m_PrintTable, nullptr);
    m_hInstanceMutex.release();
    endpoint.close();
    m_DataFolderLock.Release();
}
