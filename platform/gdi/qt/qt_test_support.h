// For the tests of code that draws through the Qt back end: one
// QGuiApplication for the whole test program (fonts need it), created on
// first use and deleted when the tests end, while Qt's own state still
// lives. Tests run with QT_QPA_PLATFORM=offscreen.
#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/qt/qt_font_engine.h"
#include "tests/support/ink_box.h"

class gdi_qt_test_environment : public ::testing::Environment {
  public:
    void TearDown() override {
        gdi_qt_default_font_engine().clear();
        delete app;
        app = nullptr;
    }
    QGuiApplication* app = nullptr;
};

inline void gdi_qt_test_app() {
    static int argc = 1;
    static char name[] = "varno-test";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance()) return;
    auto* env = new gdi_qt_test_environment;
    env->app = new QGuiApplication(argc, argv);
    ::testing::AddGlobalTestEnvironment(env);
}

// The bounding box of the pixels of a bitmap that differ from a colour, or
// an empty rectangle when there are none.
inline gdi_rect gdi_ink_box(const gdi_bitmap& b, uint32_t background = 0xFFFFFFFF) {
    return ink_box({0, 0, b.width, b.height}, b.width, b.height,
                   [&](int32_t x, int32_t y) { return b.at(x, y) != background; });
}
