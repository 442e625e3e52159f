// Loading a problem's frames into its `Mondai` entry (`LoadProblemFrames`):
// the problem file read through the text scrambler, older constructs
// converted, every formula and figure object id made to carry the problem
// id, the text split into lines and its large and small problems indexed.
#pragma once

#include <filesystem>
#include <string>

#include "main/search/quest_main.h"

// The message shown when a problem file cannot be read or does not
// descramble into text (the message table has none for it).
constexpr const char* kProblemFileUnreadable = "問題ファイルを読み込めません。（%s）";

struct problem_frames_env {
    std::filesystem::path data_root;
    mondai_array* problems = nullptr;
    // The view's package-source flag or the worksheet's opened-package flag:
    // own problems are then read from Data/80000000.
    bool from_package = false;
};

// The problem file of an entry: Data/<book folder>/<id>.vndat, for own
// problems UserCreate/Question/<id>/<id>.vndat. Empty when the id or the
// folder is not eight digits.
std::filesystem::path problem_file_path(const problem_frames_env& env, const Mondai& entry);

// 1 when the entry was loaded or there was nothing to load; 0 after a
// message (M0008, M0222 or the unreadable-file message). msg receives the
// line index's message (more than 5,120 lines, a failed index).
int LoadProblemFrames(const problem_frames_env& env, const std::string& problem_id, std::string& msg);
