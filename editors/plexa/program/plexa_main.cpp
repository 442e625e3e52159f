// Plexa, the figure editor: see editors/plexa/ui/plexa_app.h.
#include "editors/plexa/ui/plexa_app.h"

int main(int argc, char** argv) {
    CKorrinApp app;
    return app.Run(argc, argv);
}
