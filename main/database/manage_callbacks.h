// What the database manager's long operations (installing packages,
// deleting books) hand back to the window that runs them: the progress bar's
// position, the status line, a chance to keep the windows painted, the
// messages to show as they occur and the questions only the window can
// answer. Every member may be left empty.
#pragma once

#include <functional>
#include <string>
#include <vector>

// A message for the teacher: a number of the message table with its text as
// shown ("[M0188] ..."), or number 0 for one of the manager's own texts.
struct manage_message {
    int number = 0;
    std::string text;
};
manage_message table_message(int number);

// The phases of an installation, in order.
enum install_phase : int {
    INSTALL_UNPACK,      // packages read and unpacked into the extraction folder
    INSTALL_CONVERT,     // the staging database brought to the program's schema
    INSTALL_BASE_CHECK,  // the books of update packages looked up
    INSTALL_TABLES,      // the packages' tables copied into the staging database
    INSTALL_BACKUP,      // the system database backed up
    INSTALL_MERGE,       // installed books and the teacher's tables joined, or the update applied
    INSTALL_BOOK_FILES,  // the book folders put in place
    INSTALL_SWITCH,      // the system database replaced, or the update committed
    INSTALL_CLEANUP,     // the extraction folder removed
    INSTALL_PHASES
};
// "unpack", "convert", "base-check", "tables", "backup", "merge",
// "book-files", "switch", "cleanup".
const char* install_phase_name(install_phase phase);

struct manage_callbacks {
    // A phase begins; false abandons the operation there, as a failure.
    std::function<bool(install_phase)> phase;
    // The progress bar's position: 0 to 1000 for an install, 0 to 100 for a
    // deletion.
    std::function<void(int)> progress;
    // The status line's text.
    std::function<void(const std::string&)> status;
    // Called after every package, every 500 unpacked entries and every
    // deleted book: the window repaints.
    std::function<void()> pump;
    std::function<void(const manage_message&)> message;
    // True when other instances of the program are running (then the
    // operation is refused, M0361 or M0362).
    std::function<bool()> other_instances;
    // After M0081 for a write-protected system database: true tries again,
    // false gives up (the window's file dialog answers).
    std::function<bool()> retry_write_protected;
};

// The outcome: the closing message (M0164, M0167 on success; M0188, M0154
// ... otherwise; number 0 and no text when the operation stopped before it
// began, as for a refused start), and what the teacher's window refreshes.
struct manage_result {
    bool succeeded = false;
    manage_message closing;
    // Every message shown, in order (the closing one included).
    std::vector<manage_message> shown;
    // Why it failed, for a log or the developer tool.
    std::string detail;
    // The installed or deleted books changed: the search window reloads.
    bool database_changed = false;
    // Each installed book's id followed by "," (the search window's chosen
    // books take them).
    std::string selected_books;
};
