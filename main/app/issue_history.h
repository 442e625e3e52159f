// The issue history of a worksheet that left the program (printed, saved,
// written as PDF or docx): one MakeQuestHistory row per worksheet problem
// that an installed book knows, all under one issue number and time, in one
// transaction, with at most kIssueRowsPerProblem rows kept per problem.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "main/search/records/mondai.h"

// Issue kinds.
enum : int32_t { ISSUE_PRINTED = 1, ISSUE_SAVED = 2, ISSUE_PDF = 3, ISSUE_DOCX = 4 };

// Results of WriteIssueHistory besides 0 (written).
enum : int {
    ISSUE_NO_DATABASE = -1,  // the system database cannot be opened
    ISSUE_FAILED = -2,       // a statement failed; rolled back
    ISSUE_NONE_KNOWN = 9,    // no problem of the worksheet is installed; nothing written
};

constexpr int32_t kIssueRowsPerProblem = 50;
constexpr int32_t kIssueNumberLimit = 99999;

// `WriteIssueHistory`: the problems placed on the worksheet (print position
// 0 or more) that the installed books know, in array order, into the system
// database of the data folder. issued is called with each problem id
// written (the search window marks its record issued).
int WriteIssueHistory(int32_t kind, const mondai_array& problems, const std::filesystem::path& data_folder,
                      const std::function<void(const std::string& problem_id)>& issued = {});
