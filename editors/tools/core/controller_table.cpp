/*
 * Keeps creators and finished tools in two maps under the same codes. Clearing destroys the tools
 * but leaves the creators, so a later request makes a fresh tool.
 */
#include "editors/tools/core/controller_table.h"

ZcControllerTable::~ZcControllerTable() {
    Clear();
}

void ZcControllerTable::RegisterTool(int code, zc_tool_creator make, int variant) {
    creators_[code] = {std::move(make), variant};
}

ZcController* ZcControllerTable::CreateController(int code) {
    auto it = creators_.find(code);
    if (it == creators_.end() || !it->second.make) return nullptr;
    return it->second.make(it->second.variant);
}

ZcController* ZcControllerTable::GetController(int code) {
    auto it = tools_.find(code);
    if (it != tools_.end()) return it->second.get();
    std::unique_ptr<ZcController> tool(CreateController(code));
    if (!tool) return nullptr;
    tool->Initialise(0);
    ZcController* raw = tool.get();
    tools_.emplace(code, std::move(tool));
    return raw;
}

int ZcControllerTable::CodeOf(const ZcController* tool) const {
    for (const auto& [code, t] : tools_)
        if (t.get() == tool) return code;
    return 0;
}

void ZcControllerTable::Clear() {
    // A tool's finalisation may reach the table: it is emptied first.
    std::map<int, std::unique_ptr<ZcController>> tools;
    tools.swap(tools_);
    for (auto& [code, tool] : tools) {
        // Each tool is deleted right after its own finalisation, while tools with higher codes
        // still exist: with 25 and 45 made, 25 is gone before 45 is finalised.
        tool->Finalise(0);
        tool.reset();
    }
}
