// For the QTest runs of the windows: one QApplication for the whole test
// program, created on first use and deleted when the tests end (while Qt's
// own state still lives, so that its font caches are released). Tests run
// with QT_QPA_PLATFORM=offscreen.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include "platform/fonts/font_config.h"
#include "platform/gdi/qt/qt_font_engine.h"

class widgets_test_environment : public ::testing::Environment {
  public:
    void TearDown() override {
        gdi_qt_default_font_engine().clear();
        delete app;
        app = nullptr;
    }
    QApplication* app = nullptr;
};

inline QApplication& widgets_test_app() {
    static int argc = 1;
    static char name[] = "varno-test";
    static char* argv[] = {name, nullptr};
    if (auto* a = qobject_cast<QApplication*>(QApplication::instance())) return *a;
    // fontconfig before Qt, as the program starts it: its release at exit
    // follows the release of Qt's font data.
    fc_list_font_files();
    auto* env = new widgets_test_environment;
    env->app = new QApplication(argc, argv);
    ::testing::AddGlobalTestEnvironment(env);
    return *env->app;
}
