/*
 * Prints a caller's text with the elapsed hours, minutes and seconds.
 */
#include "main/search/search_trace.h"

#include <cstdio>
#include <cstdlib>

void search_trace(const char* what, std::chrono::steady_clock::time_point start) {
    if (!std::getenv("VARNO_TRACE")) return;
    const auto s = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
    // Whole seconds are split by division, so 3725 prints as 01:02:05.
    std::fprintf(stderr, "%s%02lld:%02lld:%02lld\r\n", what, static_cast<long long>(s / 3600),
                 static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
}
