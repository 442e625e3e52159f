// The tool table: tools made on first use by their tool code and kept until
// the table is cleared. The factory makes the tools whose classes have been
// registered under their codes: each tool library registers its classes,
// and a code whose tool is not there makes nothing, so the commands bound
// to it stay greyed.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "editors/tools/core/controller.h"

// Makes a tool with its variant (the constructor argument of the table's
// row; -1 when it takes none).
using zc_tool_creator = std::function<ZcController*(int variant)>;

class ZcControllerTable {
  public:
    ZcControllerTable() = default;
    virtual ~ZcControllerTable();
    ZcControllerTable(const ZcControllerTable&) = delete;
    ZcControllerTable& operator=(const ZcControllerTable&) = delete;

    // The tool of the code, made and initialised on first use; none for a
    // code without a tool (nothing is stored then).
    ZcController* GetController(int code);
    // Whether the tool of the code has been made.
    bool Holds(int code) const { return tools_.count(code) != 0; }
    // The code of a tool made here, or 0.
    int CodeOf(const ZcController* tool) const;
    // Finalises and deletes every tool, in ascending code order.
    void Clear();

    // The class of a code (a later registration replaces an earlier one).
    void RegisterTool(int code, zc_tool_creator make, int variant = -1);

  protected:
    virtual ZcController* CreateController(int code);

  private:
    struct creator {
        zc_tool_creator make;
        int variant = -1;
    };
    std::map<int, std::unique_ptr<ZcController>> tools_;
    std::map<int, creator> creators_;
};
