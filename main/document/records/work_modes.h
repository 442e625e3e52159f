// Work modes of the main program, shared by the builders, the layout access,
// the worksheet view and the edit engine.
#pragma once

#include <cstdint>

enum : int32_t {
    WORK_MODE_PROBLEM_SELECTION = 0,
    WORK_MODE_PRINT_EDIT = 1,
    WORK_MODE_PRINT_SETTINGS = 2,
    WORK_MODE_ANSWER_SHEET = 6,
    WORK_MODE_MYDB = 7,  // the teacher's own problems
};
