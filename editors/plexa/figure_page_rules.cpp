/*
 * Converts line widths and styles to list indices and back, and gathers what the page shows for a
 * selection. The state starts out hidden with nothing selected, and each value is filled in only
 * when its getter answers 1.
 */
#include "editors/plexa/figure_page_rules.h"

#include "editors/figure/figure_group.h"

int zv_line_width_index(int32_t width) {
    switch (width) {
        case 25: return 0;
        case 50: return 1;
        case 100: return 2;
        case 150: return 3;
        case 200: return 4;
        default: return -1;
    }
}

// Not a full inverse: a width of 30 has index -1, and writing -1 gives 25.
int32_t zv_line_width_of_index(int index) {
    switch (index) {
        case 1: return 50;
        case 2: return 100;
        case 3: return 150;
        case 4: return 200;
        default: return 25;
    }
}

int zv_line_style_index(int style) {
    return style >= 1 && style <= 5 ? style - 1 : -1;
}

int zv_line_style_of_index(int index) {
    return index >= 0 && index <= 4 ? index + 1 : 0;
}

zv_figure_page_state zv_figure_page_state_of(ZmGroup* selection) {
    zv_figure_page_state s;
    // The null test must come first, as the others use the pointer. Any answer but 1 from
    // HasAttributes hides the page.
    if (!selection || selection->IsEmpty() || selection->HasAttributes() != 1) return s;
    ZmFigureAttribute& a = *selection;
    s.shown = true;
    s.transparent_fill = a.AllowsTransparentFill() != 0;
    // One variable serves both colours. It is copied only after a getter returns 1, so the fill
    // colour cannot show up as the line colour.
    gdi_color c = 0;
    if (a.GetFillColor(c) == 1) s.fill = c;
    if (a.GetLineColor(c) == 1) s.line = c;
    int32_t width = 0;
    if (a.GetLineWidth(width) == 1) s.width_index = zv_line_width_index(width);
    int style = 0;
    if (a.GetLineStyle(style) == 1) s.style_index = zv_line_style_index(style);
    s.fill_enabled = a.CanSetFillColor() == 1;
    s.line_enabled = a.CanSetLineColor() == 1;
    s.width_enabled = a.CanSetLineWidth() == 1;
    s.style_enabled = a.CanSetLineStyle() == 1;
    s.pattern_enabled = a.CanSetFillPattern() != 0;
    if (s.pattern_enabled) {
        // The first selected figure's pattern, even when the others differ.
        std::vector<ZmObject*> figures;
        selection->GetAllFigures(figures);
        // Members without attributes are passed over, and the search ends at the first that has
        // them.
        for (ZmObject* f : figures)
            if (ZmFigureAttribute* fa = zm_attributes(f)) {
                int32_t p = 0;
                fa->GetFillPattern(p);
                s.pattern = p;
                break;
            }
    }
    return s;
}
