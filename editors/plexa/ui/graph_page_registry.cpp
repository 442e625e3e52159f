/*
 * Adds eight pages to the shared list of figure property pages and installs the graph dialog. An
 * entry holds a function that makes the page, so no page is built here, and two flags that say
 * when it is offered. The pages stand in the list in the order they are pushed.
 */
#include "editors/plexa/ui/graph_page_registry.h"

#include "editors/plexa/ui/attribute_pages.h"
#include "editors/plexa/ui/axis_page.h"
#include "editors/plexa/ui/function_graph_dialog.h"
#include "editors/plexa/ui/graph_list_page.h"
#include "editors/plexa/ui/graph_pages.h"
#include "editors/plexa/ui/main_frame.h"

void RegisterGraphPages() {
    static bool done = false;
    // Stands before the test of done, so each call installs the dialog again, even if its runner
    // was cleared in between. The pages are added once, since a second round would list them
    // twice.
    InstallFunctionGraphDialog();
    if (done) return;
    done = true;
    std::vector<zv_figure_page_entry>& pages = FigurePropertyPages();
    // The axis page answers the axis selected and the axis tools.
    pages.push_back({[]() -> std::unique_ptr<ZvPropertyDialog> { return std::make_unique<ZvDrawAxisDialog>(); },
                     true, true});
    // Flags false, true: offered for a tool, not for a selected object.
    pages.push_back(
        {[]() -> std::unique_ptr<ZvPropertyDialog> { return std::make_unique<ZvDrawFunctionListDialog>(); }, false,
         true});
    pages.push_back({[]() -> std::unique_ptr<ZvPropertyDialog> { return std::make_unique<ZvDrawGraphDialog>(); },
                     false, true});
    pages.push_back(
        {[]() -> std::unique_ptr<ZvPropertyDialog> { return std::make_unique<ZvDrawGraphPointDialog>(); }, false,
         true});
    pages.push_back({[]() -> std::unique_ptr<ZvPropertyDialog> { return std::make_unique<Zv3DAttribute>(); }, true,
                     false});
    pages.push_back(
        {[]() -> std::unique_ptr<ZvPropertyDialog> { return std::make_unique<ZvFigurePropertyFill>(); }, true, true});
    // One class serves two pages, told apart by the constructor's argument, 2 or 4.
    pages.push_back({[]() -> std::unique_ptr<ZvPropertyDialog> { return std::make_unique<ZvArrowProperty>(2); }, true,
                     true});
    pages.push_back({[]() -> std::unique_ptr<ZvPropertyDialog> { return std::make_unique<ZvArrowProperty>(4); }, true,
                     true});
}
