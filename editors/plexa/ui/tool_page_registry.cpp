#include "editors/plexa/ui/tool_page_registry.h"

#include "editors/figure/graphs/number_line.h"
#include "editors/plexa/edit_page_rules.h"
#include "editors/plexa/ui/main_frame.h"
#include "editors/plexa/ui/number_line_page.h"
#include "editors/plexa/ui/text_page.h"
#include "editors/plexa/ui/tool_option_pages.h"
#include "editors/tools/domain_controller.h"

namespace {

// The regions of the number line the region tool holds, as the region page
// reads and writes them; nothing while it holds none.
class domain_tool_regions : public zv_domain_access {
  public:
    ZcDrawDomainController* tool = nullptr;
    int GetDomainShow(int i) override {
        ZmNumberLine* l = line();
        return l ? l->IsDomainOn(i) : 0;
    }
    void GetDomainRange(int i, int& a, int& b, int& left, int& right) override {
        if (ZmNumberLine* l = line()) zv_number_line_regions(l).GetDomainRange(i, a, b, left, right);
    }
    void GetDomainSlants(int i, int& left, int& right) override {
        if (ZmNumberLine* l = line()) zv_number_line_regions(l).GetDomainSlants(i, left, right);
    }
    void SetDomainShow(int i, int show) override {
        if (ZmNumberLine* l = line()) l->SetDomainOn(i, show);
    }
    void SetDomainRange(int i, int a, int b, int left, int right) override {
        if (ZmNumberLine* l = line()) l->SetDomain(i, a, b, left, right);
    }
    void SetDomainSlants(int i, int left, int right) override {
        if (ZmNumberLine* l = line()) l->SetDomainSlants(i, left, right);
    }

  private:
    ZmNumberLine* line() const { return tool ? tool->NumberLine() : nullptr; }
};

template <class Page>
std::unique_ptr<ZvPropertyDialog> make_page() {
    return std::make_unique<Page>();
}

}  // namespace

void zv_register_tool_pages() {
    static bool done = false;
    if (done) return;
    done = true;
    ZvEditToolHooks().domain_of = [](ZcController* c) -> zv_domain_access* {
        static domain_tool_regions regions;
        auto* tool = dynamic_cast<ZcDrawDomainController*>(c);
        if (!tool || !tool->NumberLine()) return nullptr;
        regions.tool = tool;
        return &regions;
    };
    std::vector<zv_figure_page_entry>& pages = FigurePropertyPages();
    pages.push_back({make_page<ZvDrawControllerProperty>, false, true, false});
    pages.push_back({make_page<ZvDrawStringDialog>, true, true, false});
    pages.push_back({make_page<ZvDrawGridDialog>, true, true, false});
    pages.push_back({make_page<ZvNumberLinePropertyDialog>, true, true, false});
}
