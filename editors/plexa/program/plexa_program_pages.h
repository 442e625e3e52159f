// What Plexa's program adds to the figure editor's window run from the
// formula editor's windows, which the editor's own libraries stand below:
// the formula tool's two palettes (high school and junior high) as pages
// of the property bar, and the 書式... dialog of a blank frame in the
// formula under edit. The program's main calls it once before the run;
// a second call adds nothing.
#pragma once

#include <QApplication>

#include "editors/figureui/ui/property_dialog_bar.h"
#include "editors/formula/ui/blank_frame_dialog.h"
#include "editors/formula/ui/format_palette_pages.h"
#include "editors/plexa/ui/formula_menu.h"
#include "editors/plexa/ui/main_frame.h"

inline void plexa_add_program_pages() {
    static bool added = false;
    if (added) return;
    added = true;
    FigurePropertyPages().push_back({[] { return zv_make_figure_editor_palette(3); }, false, true, false});
    FigurePropertyPages().push_back({[] { return zv_make_figure_editor_palette(2); }, false, true, false});
    CKorrinFormulaWindows::BlankFrameDialog() = [](zs_blank_frame_format& format) {
        ZvBlankFramePropertyDialog dialog(format, QApplication::activeWindow());
        if (dialog.exec() != QDialog::Accepted) return false;
        format = dialog.Format();
        return true;
    };
}
