// The path rules of the worksheet file commands without a window: splitting
// a command line into worksheet paths, the longest title a worksheet may
// have so that its backup fits the work folder, and the checks of a
// worksheet path another program of the user sends to this instance.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// `SplitCommandLinePaths`: the worksheet paths of the command line's file
// arguments, one path an argument, in their order (a desktop or a file
// manager hands each file as an argument of its own; the program hands a
// further worksheet to a new program the same way). An argument that names
// an existing file or folder as it stands is that path whole; any other is
// trimmed of blanks and double quotes at both ends (a name quoted whole) and
// left out when nothing remains. A relative path is taken from the current
// folder, so that the recent files can name it from anywhere.
std::vector<std::string> SplitCommandLinePaths(const std::vector<std::string>& arguments);

// The longest path the work folder's backup of a worksheet may have, in
// characters.
constexpr int kBackupPathLimit = 259;

// The save-as name check: the work folder's backup path of the title (the
// per-process work folder, "/", the title and ".vnbk") holds at most
// kBackupPathLimit characters. 0 when it fits; -1 with M0246 naming the
// title, its length and the longest title that would fit.
int CheckWorksheetTitleLength(const std::filesystem::path& process_work_folder, std::string_view title,
                              std::string& msg);

// The title of a worksheet path: its file name up to the first ".vn" (the
// whole file name when it has none).
std::string WorksheetTitle(const std::filesystem::path& path);

// The largest request another program may send: the bytes of a path up to
// their first NUL.
constexpr std::size_t kSentPathLimit = 1023;

// A worksheet path sent by another program of the user: the bytes up to the
// first NUL (at most kSentPathLimit), taken whole when they name a package,
// else cut after the five characters of a ".vn" (in any case): the first
// such cut that names a package. A package is an existing regular file (no
// link) named by an absolute UTF-8 path ending ".vnus" or ".vnbk" in any
// case. 0 with the path; -1 with a reason otherwise (nothing is opened).
int ReadSentWorksheetPath(std::string_view request, std::filesystem::path& path, std::string& msg);

// The answers this instance sends back to such a request.
constexpr const char* kSentPathOpened = "1";
constexpr const char* kSentPathRefused = "0";

// Settles what saves of a worksheet killed mid-write left beside it and
// beside its backup (package_leftovers.h): a leftover without a save or
// with an earlier one goes, one that is the only copy or a later save
// becomes the file. True when the worksheet's package came back so.
bool SettleWorksheetLeftovers(const std::filesystem::path& package, bool backup_too = true);

// The main window's title for the worksheet package shown: the package's
// file name, the modified mark "[*]" and " - " before the program's title.
// A worksheet with no file yet is "無題" once it was changed (so that the
// mark shows what a close would lose); before that the program's title
// stands alone.
constexpr const char* kUntitledWorksheetName = "無題";
std::string MainWindowTitle(const std::filesystem::path& package, bool changed = false);
