#include "editors/control/boundary/zentrel_calls.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "editors/control/boundary/recording_control_test_support.h"

TEST(ZentrelBoundary, AnObjectIsDrivenOnlyWhenItHoldsToThisBoundary) {
    struct row {
        const char* what;
        void (*spoil)(zentrel_control&);
        bool usable;
    };
    const row rows[] = {
        {"as made", [](zentrel_control&) {}, true},
        {"another version", [](zentrel_control& c) { c.version = ZENTREL_BOUNDARY_VERSION + 1; }, false},
        {"version 0", [](zentrel_control& c) { c.version = 0; }, false},
        {"a shorter record", [](zentrel_control& c) { c.size = sizeof(zentrel_control) - sizeof(void*); }, false},
        {"a larger record", [](zentrel_control& c) { c.size = sizeof(zentrel_control) + 8; }, true},
        {"no invoke", [](zentrel_control& c) { c.invoke = nullptr; }, false},
        {"no sink", [](zentrel_control& c) { c.set_event_sink = nullptr; }, false},
        {"no widget", [](zentrel_control& c) { c.widget = nullptr; }, false},
        {"no destroy", [](zentrel_control& c) { c.destroy = nullptr; }, false},
    };
    for (const row& r : rows) {
        recording_control rec;
        r.spoil(*rec.object());
        EXPECT_EQ(zentrel_usable(rec.object()), r.usable) << r.what;
    }
    EXPECT_FALSE(zentrel_usable(nullptr));
}

TEST(ZentrelBoundary, CallsCarryNumbersBooleansAndTextAndReadResults) {
    recording_control rec;
    rec.modified = true;
    rec.school_type = 2;
    const std::string path = "/w/Parts/frm001.zqe";
    EXPECT_EQ(zentrel_call(rec.object(), ZENTREL_SET_ZQE_FILE, {zentrel_text(path.c_str())}), ZENTREL_OK);
    EXPECT_EQ(zentrel_call(rec.object(), ZENTREL_SET_TOOLBAR_POS, {zentrel_int(1), zentrel_int(-1), zentrel_int(-1)}),
              ZENTREL_OK);
    EXPECT_EQ(zentrel_call(rec.object(), ZENTREL_SET_BOLD, {zentrel_bool(true)}), ZENTREL_OK);
    int64_t modified = 0, school = 0;
    EXPECT_EQ(zentrel_call(rec.object(), ZENTREL_IS_MODIFIED, {}, &modified), ZENTREL_OK);
    EXPECT_EQ(zentrel_call(rec.object(), ZENTREL_GET_SCHOOL_TYPE, {}, &school), ZENTREL_OK);
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(school, 2);
    EXPECT_EQ(rec.joined(),
              "SetZqeFile(/w/Parts/frm001.zqe) SetToolBarPos(1,-1,-1) SetBold(1) IsModified() GetSchoolType()");
    // A member the control does not have, and no control at all.
    int64_t untouched = 7;
    EXPECT_EQ(zentrel_call(rec.object(), ZENTREL_ABOUT_BOX, {}, &untouched), ZENTREL_UNKNOWN_MEMBER);
    EXPECT_EQ(untouched, 7);
    EXPECT_EQ(zentrel_call(nullptr, ZENTREL_CANCEL_EDIT), ZENTREL_FAILED);
}

TEST(ZentrelBoundary, ArgumentsAreReadOnlyAsTheKindTheyAre) {
    const zentrel_value args[] = {zentrel_int(105), zentrel_bool(true), zentrel_text("数式.zqe")};
    int64_t n = 0;
    std::string s;
    EXPECT_TRUE(zentrel_arg_number(args, 3, 0, n));
    EXPECT_EQ(n, 105);
    EXPECT_TRUE(zentrel_arg_number(args, 3, 1, n));
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(zentrel_arg_number(args, 3, 2, n));
    EXPECT_TRUE(zentrel_arg_text(args, 3, 2, s));
    EXPECT_EQ(s, "数式.zqe");
    EXPECT_FALSE(zentrel_arg_text(args, 3, 0, s));
    EXPECT_FALSE(zentrel_arg_number(args, 3, 3, n));
    EXPECT_FALSE(zentrel_arg_number(args, 3, -1, n));
    EXPECT_FALSE(zentrel_arg_number(nullptr, 0, 0, n));
    zentrel_value no_text = zentrel_text("x");
    no_text.text = nullptr;
    EXPECT_FALSE(zentrel_arg_text(&no_text, 1, 0, s));
}

TEST(ZentrelBoundary, TheGuardKeepsExceptionsOnItsSide) {
    EXPECT_EQ(zentrel_guard([] { return int32_t(ZENTREL_OK); }), ZENTREL_OK);
    EXPECT_EQ(zentrel_guard([]() -> int32_t { throw std::runtime_error("lost"); }), ZENTREL_FAILED);
    EXPECT_EQ(zentrel_guard([]() -> int32_t { throw std::bad_alloc(); }), ZENTREL_FAILED);
    EXPECT_EQ(zentrel_guard([]() -> int32_t { throw 5; }), ZENTREL_FAILED);
}
