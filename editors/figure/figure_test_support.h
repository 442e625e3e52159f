// For the tests of the figure model: the shapes and view of the test
// support, an observer that records what the database tells, and a fixture
// that starts each test with a fresh model manager, attribute defaults and
// the program's Qt application.
#pragma once

#include <gtest/gtest.h>

#include "editors/figure/figure_shapes_test_support.h"
#include "platform/gdi/qt/qt_test_support.h"

// The publisher fonts, then the test program's application.
inline void figure_test_app() {
    figure_register_fonts();
    gdi_qt_test_app();
}

// Everything the database tells, as lines ("added", "removed", "removed
// none", "changed") with the object's pointer compared by the tests.
struct figure_recorder : ZmModelEventReceiver {
    struct event {
        std::string what;
        ZmObject* object;
    };
    std::vector<event> events;
    void OnObjectAdded(ZmObject* o) override { events.push_back({"added", o}); }
    void OnObjectRemoved(ZmObject* o) override { events.push_back({o ? "removed" : "removed none", o}); }
    void OnObjectChanged(ZmObject* o) override { events.push_back({"changed", o}); }
    int count(const std::string& what) const {
        int n = 0;
        for (auto& e : events)
            n += e.what == what;
        return n;
    }
};

// A fresh model manager, defaults and services for every test; what the
// test released is deleted at its end.
class FigureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        figure_test_app();
        zm_register_core_classes();
        test_polygon::Register();
        ZpSingleton<ZmModelManager>::Destroy();
        ZmFigureAttribute::ResetDefaults();
        SetCurrentSchoolType(3);
        zm_set_view(nullptr);
        zm_set_tools(nullptr);
    }
    void TearDown() override {
        zm_set_view(nullptr);
        zm_set_tools(nullptr);
        ZpSingleton<ZmModelManager>::Destroy();
    }
    static ZmObjectDatabase& db() { return *ZmModelManager::GetObjectDatabase(); }
    static ZmObjectFactory& factory() { return *ZmModelManager::GetInstance()->GetFactory(); }
};

// The same with an offscreen drawing view in use.
class FigureViewTest : public FigureTest {
  protected:
    void SetUp() override {
        FigureTest::SetUp();
        view = std::make_unique<figure_test_view>();
        zm_set_view(view.get());
    }
    void TearDown() override {
        FigureTest::TearDown();
        view.reset();
    }
    std::unique_ptr<figure_test_view> view;
};

// Counts the pixels of an image that differ from white.
inline int figure_ink(const gdi_bitmap& b) {
    int n = 0;
    for (uint32_t p : b.pixels)
        n += p != 0xFFFFFFFF;
    return n;
}

