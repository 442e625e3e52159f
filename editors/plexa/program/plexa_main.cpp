// Plexa, the figure editor: see editors/plexa/ui/plexa_app.h.
#include <QApplication>

#include "editors/figureui/ui/property_dialog_bar.h"
#include "editors/formula/ui/blank_frame_dialog.h"
#include "editors/formula/ui/format_palette_pages.h"
#include "editors/plexa/ui/formula_menu.h"
#include "editors/plexa/ui/main_frame.h"
#include "editors/plexa/ui/plexa_app.h"

int main(int argc, char** argv) {
    // The formula palettes of the figure editor's formula tool.
    FigurePropertyPages().push_back({[] { return zv_make_figure_editor_palette(3); }, false, true, false});
    FigurePropertyPages().push_back({[] { return zv_make_figure_editor_palette(2); }, false, true, false});
    // 書式... of a blank frame in the formula under edit.
    CKorrinFormulaWindows::BlankFrameDialog() = [](zs_blank_frame_format& format) {
        ZvBlankFramePropertyDialog dialog(format, QApplication::activeWindow());
        if (dialog.exec() != QDialog::Accepted) return false;
        format = dialog.Format();
        return true;
    };
    CKorrinApp app;
    return app.Run(argc, argv);
}
