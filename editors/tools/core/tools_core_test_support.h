// For the tests of the controller framework: a tool that writes what
// happens to it into a log, a receiver of tool changes that does the same,
// and a fixture that starts every test with fresh managers of a kind.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "editors/figure/figure_database.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/general_controller.h"
#include "editors/tools/core/window_port.h"

struct tool_log {
    std::string text;
    void put(const std::string& s) { text += s + " "; }
};

// A general tool named by a letter, available unless told otherwise.
class logged_tool : public ZcGeneralController {
  public:
    logged_tool(tool_log& log, std::string name) : log_(log), name_(std::move(name)) {}
    ~logged_tool() override { log_.put("delete:" + name_); }
    int IsAvailable() override { return available; }
    void Initialise(int) override { log_.put("init:" + name_); }
    void Finalise(int) override { log_.put("fini:" + name_); }
    void Activate() override {
        ZcGeneralController::Activate();
        log_.put("on:" + name_);
    }
    void Deactivate() override { log_.put("off:" + name_); }
    int available = 1;

  private:
    tool_log& log_;
    std::string name_;
};

struct change_log : ZcControllerEventReceiver {
    tool_log& log;
    explicit change_log(tool_log& l) : log(l) {}
    void OnControllerLeaving(ZcController* c) override { log.put(std::string("leaving:") + (c ? "tool" : "none")); }
    void OnControllerChanged(ZcController* c) override { log.put(std::string("changed:") + (c ? "tool" : "none")); }
};

class ToolsTest : public ::testing::Test {
  protected:
    void Fresh(zc_variant v) {
        ZpSingleton<ZcControllerManager>::Destroy();
        ZpSingleton<ZmModelManager>::Destroy();
        ZcControllerManager::next_variant = v;
    }
    void SetUp() override { Fresh(zc_variant::figure_editor); }
    void TearDown() override {
        zc_set_window(nullptr);
        ZpSingleton<ZcControllerManager>::Destroy();
        ZpSingleton<ZmModelManager>::Destroy();
        ZcControllerManager::next_variant = zc_variant::figure_editor;
    }
    static ZcControllerManager& manager() { return *ZcControllerManager::GetInstance(); }
    // Registers a logged tool under a code; the pointer is the table's.
    logged_tool* Register(int code, const std::string& name) {
        logged_tool** slot = &made_[code];
        manager().GetControllerTable()->RegisterTool(code, [this, name, slot](int) {
            *slot = new logged_tool(log, name);
            return *slot;
        });
        return nullptr;
    }
    logged_tool* Made(int code) { return made_[code]; }
    tool_log log;
    std::map<int, logged_tool*> made_;
};
