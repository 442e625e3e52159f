// varno, the worksheet and test builder: the application object runs the
// start-up, the main window and the shut-down.
#include <QApplication>

#include "main/app/ui/common/qt_message_box.h"
#include "main/app/ui/common/qt_translations.h"
#include "main/app/ui/marlo_app.h"
#include "platform/fonts/font_config.h"

int main(int argc, char** argv) {
    // fontconfig first: its release at exit then follows the release of
    // Qt's own font data, which still refers to fontconfig's caches.
    fc_list_font_files();
    QApplication qt(argc, argv);
    QApplication::setApplicationName("VARNO");
    install_qt_message_box();
    install_qt_translations(qt);
    std::vector<std::string> args(argv + 1, argv + argc);
    CmarloApp app(std::move(args));
    return app.run();
}
