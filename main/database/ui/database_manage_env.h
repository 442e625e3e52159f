// What the database management dialog is given by the program that opens
// it: the data root and the process temporary folder, the answers only the
// application holds (other instances, the data root's lock, the end of the
// program) and the places it looks for packages. A test points every member
// at its own folders.
#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct database_manage_env {
    std::filesystem::path root;  // the data root
    std::filesystem::path work;  // the process temporary folder, {root}/Temp/{pid}
    // The program's version number the packages are checked against.
    double program_version = 0;
    // True when other instances of the program run; empty while the program
    // has no main window (the first start), when nothing is refused.
    std::function<bool()> other_instances;
    // Closes the data root's lock file before the data area goes; false when
    // it was not held (the deletion then fails).
    std::function<bool()> release_data_lock;
    // Ends the program after the data-area deletion.
    std::function<void()> quit;
    // The mount folders whose sub-folders are the mounted volumes, rechecked
    // on a timer while the dialog is open, and the first mounted disc.
    std::vector<std::filesystem::path> volume_roots;
    int volume_interval_ms = 2000;
    std::function<std::filesystem::path()> first_disc;
    // The program's own books (the sample books of its folder "data"),
    // offered beside what a disc or the opener found.
    std::vector<std::filesystem::path> program_books;
    // The folder pickers: "CD以外を選択" and the data-area change's "参照"
    // (empty: the standard folder dialog). An empty answer is a cancel.
    std::function<QString()> choose_package_folder;
    std::function<QString()> choose_data_folder;
    // The pause that shows the finished progress bar before the closing
    // message.
    int end_pause_ms = 500;
};

class app_session;
// The environment of the running program: its data root and work folder,
// its lock of the data root, the user's volume roots and the mounted disc;
// the data-area deletion ends the program (quit, when given, else the event
// loop's end). Other instances are asked only where the main window opens
// the dialog.
database_manage_env program_database_env(app_session& session, std::function<void()> quit = {});
