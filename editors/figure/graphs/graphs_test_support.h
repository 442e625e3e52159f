// For the tests of the graph figures: the shapes' fixture with every class
// registered, fresh program-wide defaults and a headless graph host per
// test, and the texts a drawing writes.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "editors/figure/graphs/graphs_build_test_support.h"
#include "editors/figure/shapes/shapes_test_support.h"

class GraphsTest : public ShapesTest {
  protected:
    void SetUp() override {
        ShapesTest::SetUp();
        figure_register_all();
        graphs_reset_defaults();
        host = std::make_unique<zm_headless_graph_host>();
        zm_set_graph_host(host.get());
    }
    void TearDown() override {
        zm_set_graph_host(nullptr);
        graphs_reset_defaults();
        ShapesTest::TearDown();
    }
    // The texts of a trace, in order.
    static std::vector<std::string> texts(const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (l.starts_with("text ")) {
                size_t a = l.find('"'), b = l.find('"', a + 1);
                out.push_back(l.substr(a + 1, b - a - 1));
            }
        return out;
    }
    std::unique_ptr<zm_headless_graph_host> host;
};
