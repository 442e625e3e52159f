// The trace lines of the long search operations: the operation's name,
// " in ", the elapsed time and "\r\n" on the standard error when the
// environment variable VARNO_TRACE is set (the debugger output of the
// original platform); nothing otherwise.
#pragma once

#include <chrono>

void search_trace(const char* what, std::chrono::steady_clock::time_point start);
