// The process environment of every test program, set before main runs:
// none of the Qt settings a teacher's desktop session makes for the
// programs on her screen reach the tests. The tests run on Qt's offscreen
// screen (96 dpi, no window manager), feed the input method's events
// themselves and measure the windows there, so that a running input method
// (QT_IM_MODULE=fcitx), a platform theme, a widget style or a scale factor
// changes nothing they assert. The programs and tools a test starts
// inherit it.
#include <cstdlib>
#include <initializer_list>

namespace {

[[maybe_unused]] const bool kDesktopQtSettingsCleared = [] {
    for (const char* name : {"QT_IM_MODULE", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR",
                             "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "QT_ENABLE_HIGHDPI_SCALING",
                             "QT_SCALE_FACTOR_ROUNDING_POLICY"})
        unsetenv(name);
    return true;
}();

}  // namespace
