// Helpers on both sides of the formula control's boundary
// (zentrel_boundary.h): values built and read with their kinds checked, an
// object from the entry point checked before it is used, and the guard that
// keeps an exception on the side that raised it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "editors/control/boundary/zentrel_boundary.h"

zentrel_value zentrel_int(int64_t value);
zentrel_value zentrel_bool(bool value);
// The text must outlive the call it is passed to.
zentrel_value zentrel_text(const char* utf8);

// The object an entry point returned can be driven by this program: it
// reports this boundary's version, is at least as large as this program's
// record, and has every member.
bool zentrel_usable(const zentrel_control* control);

// Calls method dispid of the control with the arguments: the status
// (ZENTREL_FAILED without a control). The result's number (of an integer or
// boolean result) in *number when the call succeeded.
int32_t zentrel_call(zentrel_control* control, int32_t dispid, std::initializer_list<zentrel_value> args = {},
                     int64_t* number = nullptr);

// Argument i of a call as a number (an integer or a boolean) or as text;
// false when there is no such argument or it is of another kind.
bool zentrel_arg_number(const zentrel_value* args, int32_t count, int32_t i, int64_t& out);
bool zentrel_arg_text(const zentrel_value* args, int32_t count, int32_t i, std::string& out);

// Runs f (which returns a status) and turns an exception into
// ZENTREL_FAILED, so that nothing unwinds through the C boundary.
template <class F>
int32_t zentrel_guard(F&& f) noexcept {
    try {
        return f();
    } catch (...) {
        return ZENTREL_FAILED;
    }
}
