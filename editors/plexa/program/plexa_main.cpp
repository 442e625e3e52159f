// Plexa, the figure editor: see editors/plexa/ui/plexa_app.h.
#include "editors/figureui/ui/property_dialog_bar.h"
#include "editors/formula/ui/format_palette_pages.h"
#include "editors/plexa/ui/main_frame.h"
#include "editors/plexa/ui/plexa_app.h"

int main(int argc, char** argv) {
    // The formula palettes of the figure editor's formula tool.
    FigurePropertyPages().push_back({[] { return zv_make_figure_editor_palette(3); }, false, true, false});
    FigurePropertyPages().push_back({[] { return zv_make_figure_editor_palette(2); }, false, true, false});
    CKorrinApp app;
    return app.Run(argc, argv);
}
