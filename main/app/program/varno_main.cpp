// varno, the worksheet and test builder: the application object runs the
// start-up, the main window and the shut-down.
#include <QApplication>

#include "main/app/ui/common/qt_message_box.h"
#include "main/app/ui/marlo_app.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    QApplication::setApplicationName("VARNO");
    install_qt_message_box();
    std::vector<std::string> args(argv + 1, argv + argc);
    CmarloApp app(std::move(args));
    return app.run();
}
