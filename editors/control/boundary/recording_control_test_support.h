// A formula control that implements the boundary and records every call it
// receives, for the tests of the program's side: each call as a line such
// as "SetToolBarPos(1,-1,-1)" or "SetZqeFile(/w/frm001.zqe)", the answers of
// IsModified and GetSchoolType set by the test, and a hook that runs inside
// a call (to fire FocusLost from ShortcutProc, as the real control does).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editors/control/boundary/zentrel_calls.h"

class recording_control {
  public:
    recording_control() {
        c_.version = ZENTREL_BOUNDARY_VERSION;
        c_.size = sizeof(zentrel_control);
        c_.impl = this;
        c_.invoke = &recording_control::invoke_of;
        c_.set_event_sink = [](zentrel_control* self, zentrel_event_sink sink, void* context) {
            auto* me = static_cast<recording_control*>(self->impl);
            me->sink_ = sink;
            me->sink_context_ = context;
        };
        c_.widget = [](zentrel_control* self) { return static_cast<recording_control*>(self->impl)->widget; };
        c_.destroy = [](zentrel_control* self) {
            auto* me = static_cast<recording_control*>(self->impl);
            ++me->destroyed;
            if (me->on_destroy) me->on_destroy();
        };
    }
    recording_control(const recording_control&) = delete;
    recording_control& operator=(const recording_control&) = delete;

    zentrel_control* object() { return &c_; }

    // The calls received, in order.
    std::vector<std::string> calls;
    // The answers.
    bool modified = false;
    int64_t school_type = 1;
    void* widget = nullptr;
    int destroyed = 0;
    std::function<void()> on_destroy;
    // Runs after a call was recorded, inside it.
    std::function<void(int32_t dispid, const std::vector<int64_t>& numbers)> on_call;

    // Fires FocusLost through the sink the program set.
    void fire_focus_lost(bool need_save, int direction) {
        if (!sink_) return;
        const zentrel_value args[2] = {zentrel_bool(need_save), zentrel_int(direction)};
        sink_(sink_context_, ZENTREL_FOCUS_LOST, args, 2);
    }
    bool has_sink() const { return sink_ != nullptr; }

    // The calls of one method name ("IsModified"), and the calls joined.
    int count(const std::string& name) const {
        int n = 0;
        for (const std::string& c : calls) n += c.compare(0, name.size() + 1, name + "(") == 0;
        return n;
    }
    std::string joined() const {
        std::string s;
        for (const std::string& c : calls) s += (s.empty() ? "" : " ") + c;
        return s;
    }

    static const char* name_of(int32_t dispid) {
        static const char* const names[] = {"",
                                            "SetZqeFile",
                                            "PutAllFiles",
                                            "SetToolBarPos",
                                            "SetPropertyBarPos",
                                            "SetFontColor",
                                            "SetFontSize",
                                            "SetBold",
                                            "SetItalic",
                                            "SetScale",
                                            "SetSchoolType",
                                            "IsModified",
                                            "Initialize",
                                            "Finalize",
                                            "CancelEdit",
                                            "SetCaretPos",
                                            "ShortcutProc",
                                            "SetFontColorEx",
                                            "GetSchoolType"};
        return dispid >= 1 && dispid <= 18 ? names[dispid] : nullptr;
    }

  private:
    static int32_t invoke_of(zentrel_control* self, int32_t dispid, const zentrel_value* args, int32_t count,
                             zentrel_value* result) {
        auto* me = static_cast<recording_control*>(self->impl);
        const char* name = name_of(dispid);
        if (!name) return ZENTREL_UNKNOWN_MEMBER;
        std::string line = std::string(name) + "(";
        std::vector<int64_t> numbers;
        for (int32_t i = 0; i < count; ++i) {
            if (i) line += ",";
            if (args[i].kind == ZENTREL_STRING) {
                line += args[i].text;
            } else {
                line += std::to_string(args[i].number);
                numbers.push_back(args[i].number);
            }
        }
        me->calls.push_back(line + ")");
        if (result && dispid == ZENTREL_IS_MODIFIED) *result = zentrel_bool(me->modified);
        if (result && dispid == ZENTREL_GET_SCHOOL_TYPE) *result = zentrel_int(me->school_type);
        if (me->on_call) me->on_call(dispid, numbers);
        return ZENTREL_OK;
    }

    zentrel_control c_{};
    zentrel_event_sink sink_ = nullptr;
    void* sink_context_ = nullptr;
};
