// Plexa, the figure editor: see editors/plexa/ui/plexa_app.h.
#include "editors/plexa/program/plexa_program_pages.h"
#include "editors/plexa/ui/plexa_app.h"

int main(int argc, char** argv) {
    plexa_add_program_pages();
    CKorrinApp app;
    return app.Run(argc, argv);
}
