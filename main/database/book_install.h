// Installing the ticked problem-database packages ("追加"), without a window:
// the manager page hands the ticked rows and callbacks (manage_callbacks.h)
// and shows what comes back.
//
// The install works on copies and changes the teacher's data only at its
// end. Every package is unpacked into the extraction folder {work}/Temp/data
// and checked; the first ticked package's template database becomes the
// staging database, is brought to the program's schema, and receives the
// tables of every package (work that goes on beside the unpacking of the
// last package's files); the system database is backed up. Then, for full
// books, the installed books and the teacher's own tables (issue history,
// favourites, print heads, own problems and their keys, the title
// conversion) join the staging database; for an update, its problems are
// applied to the system database inside one open transaction, each update
// package's problems from its own template database (which carries the
// package's new problem rows) with its tables. The teacher's own tables of a
// new system database hold the teacher's rows and the program's shipped
// rows, never a package's. Every database a package brings passes SQLite's
// integrity check when it is unpacked, and the finished system database
// before the switch. The book folders are put in place, and last the system
// database is switched: the finished staging database is renamed over it,
// or the update's transaction is committed. Files of problems an update
// removed go after that. Whatever fails before the switch, varnoSystem.db
// stays as it was and so do the book folders (a failing install removes the
// book folders it made and puts back the files it replaced); after it, the
// books are fully installed.
//
// Install and book deletion hold the data area's lock (data_area_lock.h).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "main/database/manage_callbacks.h"
#include "main/database/package_header.h"

// What the install is given.
struct install_request {
    std::vector<PackageRecord> ticked;           // the ticked rows' records, in row order
    std::vector<std::filesystem::path> paths;    // their package files
    std::filesystem::path root;                  // the data root
    std::filesystem::path work;                  // the process temporary folder, {root}/Temp/{pid}
    // SQLite's integrity check of the package's databases and of the
    // finished system database; off only where the install's benchmark
    // measures what the checks cost.
    bool check_integrity = true;
    // The last package's databases are checked, the staging databases
    // converted and the packages' tables copied on a thread of their own
    // while the rest of its files are unpacked; off, the installing thread
    // does that work in turn (what each leaves is the same).
    bool staging_beside_unpacking = true;
    // The threads that write a package's files: 0, as many as the
    // processors the program may run on, up to four (what they write is
    // the same for any number).
    int unpack_threads = 0;
    // Called with the finished staging database of a full install just
    // before its integrity check, on whichever thread made it; tests damage
    // it there.
    std::function<void(const std::filesystem::path&)> before_staged_check;
};

// The request's rows from the listed packages and their check marks (row
// i is listed package i). False when nothing is ticked.
bool CollectCheckedPackages(const package_listing& listing, const std::vector<bool>& ticked, install_request& request);

// The messages of the manager that the message table does not hold.
// A selection of full books and updates together.
extern const char* const kMixedPackagesMessage;
// The same book ticked twice.
extern const char* const kRepeatedBookMessage;

// Runs the install. 0 when the books were installed (closing message
// M0164), -1 otherwise: refused before it began (M0082, M0376, M0361, or one
// of the messages above; nothing changed), or failed (M0188; M0151, M0195,
// M0081 and M0079 shown before it as they occur; M0371 alone for a full disk
// while unpacking).
int OnInstall(const install_request& request, const manage_callbacks& callbacks, manage_result& result);

// What is left when an exception escapes the install: the system database
// needs no restoring (it is switched last), so the teacher is told M0188 and
// the extraction folder is removed.
void RestoreOnException(const install_request& request, const manage_callbacks& callbacks, manage_result& result,
                        const std::string& what);

// The status line's text: "%d / %d : " with i and n before the text when
// both are greater than 0.
std::string SetProgressText(int n, const std::string& text, int i);
