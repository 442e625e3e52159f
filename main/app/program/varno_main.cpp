// varno, the worksheet and test builder: the application object runs the
// start-up, the main window and the shut-down.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "main/app/ui/common/qt_message_box.h"
#include "main/app/ui/common/qt_translations.h"
#include "main/app/ui/marlo_app.h"
#include "platform/fonts/font_config.h"

namespace {

// With VARNO_PROBE_FIRST_PAINT set (the start-up benchmark's run of the
// program as a process), the program prints the monotonic clock once the
// worksheet view has painted for the first time, as "first-paint <ns>",
// and ends as if the teacher had quit.
class first_paint_probe : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && watched->inherits("DummyView")) {
            seen_ = true;
            // After the paint has run, before anything else waits.
            QTimer::singleShot(0, [] {
                timespec t{};
                ::clock_gettime(CLOCK_MONOTONIC, &t);
                std::printf("first-paint %lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

  private:
    bool seen_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    // fontconfig first: its release at exit then follows the release of
    // Qt's own font data, which still refers to fontconfig's caches.
    fc_list_font_files();
    QApplication qt(argc, argv);
    QApplication::setApplicationName("VARNO");
    first_paint_probe probe;
    if (std::getenv("VARNO_PROBE_FIRST_PAINT")) qt.installEventFilter(&probe);
    install_qt_message_box();
    install_qt_translations(qt);
    std::vector<std::string> args(argv + 1, argv + argc);
    CmarloApp app(std::move(args));
    return app.run();
}
