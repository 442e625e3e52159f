// The figure editor's application: the process from start to exit code.
// It reads the command line, and either exports the named documents as
// metafiles without any window (an offscreen application, a 96-dpi screen
// device as the pictures' reference, messages on the standard error) or
// starts the model, view and tool managers, opens the one document to edit
// in the main frame and runs until the frame closes.
//
// Exit codes: 0 a normal end, 1 the edits discarded or the document to
// edit unreadable, 2 the worksheet program that started the editor is gone
// (or was never its parent).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "editors/plexa/plexa_command_line.h"
#include "editors/plexa/plexa_settings.h"

inline constexpr const char* kPlexaCaption = "Kelda 関数・図形エディタ";

enum : int {
    kPlexaExitNormal = 0,
    kPlexaExitDiscarded = 1,
    kPlexaExitParentGone = 2,
};

class CKorrinApp {
  public:
    // The running application (none before Run and after it).
    static CKorrinApp* Get();

    CKorrinApp();
    ~CKorrinApp();
    CKorrinApp(const CKorrinApp&) = delete;
    CKorrinApp& operator=(const CKorrinApp&) = delete;

    // The whole run; the exit code.
    int Run(int argc, char** argv);

    const plexa_command_line& CommandLine() const { return line_; }
    void SetCommandLine(const plexa_command_line& line) { line_ = line; }
    const std::filesystem::path& GetProgramFolder() const { return program_folder_; }
    void SetProgramFolder(const std::filesystem::path& folder) { program_folder_ = folder; }
    int GetAppMode() const { return mode_.mode; }
    bool ModeNamed() const { return mode_.named; }
    void SetAppMode(plexa_app_mode mode) { mode_ = mode; }
    int ExitCode() const { return exit_code_; }
    void SetExitCode(int code) { exit_code_ = code; }
    // Plexa.ini (empty: none is kept).
    const std::filesystem::path& Profile() const { return profile_; }
    void SetProfile(const std::filesystem::path& ini) { profile_ = ini; }

    // The start of the managers and the values of science.int and the
    // settings file; the school type of the command line or the profile.
    void StartManagers();
    void StopManagers();
    // What the window run installs before its document and frame: the
    // profile (Plexa.ini of the user's settings when none is set), the
    // message box, the strings and guidance, the graph and statistics
    // pages, the graph and formula windows, the managers and the property
    // pages. The tests of the frame start it the same way.
    void StartWindowServices();

  private:
    int RunBatch(int argc, char** argv);
    int RunWindow(int argc, char** argv);

    plexa_command_line line_;
    std::filesystem::path program_folder_;
    std::filesystem::path profile_;
    plexa_app_mode mode_;
    int exit_code_ = kPlexaExitNormal;
};

// Every message of the editor: a box over the main window captioned
// "Kelda 関数・図形エディタ"; the button pressed.
int ShowMessage(const std::string& text, int type = 0);
// The same with the text of a string id (empty when it has none).
int ShowMessage(int string_id, int type = 0);

// The program's fonts: the "fonts" folder beside the program or beside its
// folder, for the process, before the application reads the font database.
void RegisterPlexaFonts(const std::filesystem::path& program_folder);
