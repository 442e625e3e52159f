// For the tests of the figure shapes: the figure model's fixture with an
// offscreen drawing view, every figure class registered and no default
// arrow heads; storing one figure and reading it back at a file version.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editors/figure/figure_document.h"
#include "editors/figure/figure_test_support.h"
#include "editors/figure/shapes/shapes_arrow.h"
#include "editors/figure/shapes/shapes_classes.h"
#include "editors/figure/shapes/shapes_common.h"
#include "platform/gdi/gdi_trace_dc.h"

// A group that deletes what was read into it.
struct loaded_group : ZmGroup {
    ~loaded_group() override { DestroyChildren(); }
};

// The position of the first occurrence of a little-endian int32 in bytes.
inline size_t find_i32(const std::vector<uint8_t>& bytes, uint32_t v) {
    for (size_t i = 0; i + 4 <= bytes.size(); ++i)
        if (bytes[i] == (v & 0xFF) && bytes[i + 1] == ((v >> 8) & 0xFF) && bytes[i + 2] == ((v >> 16) & 0xFF) &&
            bytes[i + 3] == (v >> 24))
            return i;
    return std::string::npos;
}

class ShapesTest : public FigureViewTest {
  protected:
    void SetUp() override {
        FigureViewTest::SetUp();
        zm_register_shape_classes();
        zm_reset_arrow_defaults();
    }
    void TearDown() override {
        zm_reset_arrow_defaults();
        FigureViewTest::TearDown();
    }
    // The document bytes of a drawing of the figures at a file version.
    static std::vector<uint8_t> store(const std::vector<ZmObject*>& figures, int version = kZmProgramVersion) {
        ZmGroup root;
        for (ZmObject* f : figures)
            root.Add(f);
        std::vector<uint8_t> bytes = zqd_contents(root, version);
        root.RemoveAll();
        return bytes;
    }
    // Reads document bytes into a group; 0 or -1 with the message.
    static int load(ZmGroup& into, const std::vector<uint8_t>& bytes, std::string& msg) {
        int version = 0;
        return zqd_read_contents(into, bytes, true, version, msg);
    }
    // A stored drawing the document refuses: the read fails with the broken
    // file's message, and opening it leaves the drawing in use as it was.
    static void expect_refused(const std::vector<uint8_t>& bytes) {
        {
            loaded_group back;
            std::string msg;
            EXPECT_EQ(load(back, bytes, msg), -1);
            EXPECT_EQ(msg, kZqdMsgBroken);
            EXPECT_EQ(back.GetChildCount(), 0);
        }
        ZmDocument doc;
        std::vector<ZmObject*> before, after;
        db().GetObjects(before);
        std::string msg;
        EXPECT_NE(doc.OpenContents(bytes, msg), 1);
        EXPECT_EQ(msg, kZqdMsgBroken);
        db().GetObjects(after);
        EXPECT_EQ(after, before);
    }
    // The figure as the trace of what it draws in a mode.
    static std::vector<std::string> trace(ZmFigure& f, int mode) {
        gdi_trace_dc dc;
        dc.select_pen(gdi_pen{GDI_PS_SOLID, f.LineWidth(), 0});
        f.RenderPlain(mode, &dc);
        return dc.lines;
    }
};

// Whether a rectangle equals the expected one within a unit on every side
// (the region rules of the head boxes).
inline ::testing::AssertionResult near_rect(const gdi_rect& got, const gdi_rect& want, int32_t slack = 1) {
    auto off = [&](int32_t a, int32_t b) { return a - b > slack || b - a > slack; };
    if (off(got.left, want.left) || off(got.top, want.top) || off(got.right, want.right) ||
        off(got.bottom, want.bottom))
        return ::testing::AssertionFailure() << "(" << got.left << "," << got.top << ")-(" << got.right << ","
                                             << got.bottom << ")";
    return ::testing::AssertionSuccess();
}
