// What the statistics pages share inside their library: the controls they
// make alike, the caption font they hand the charts, the font choice with
// its points, the series choosers and the tick-interval check.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <string>

#include "editors/figure/figure_font_attribute.h"
#include "editors/figure/figure_statistics_data.h"
#include "editors/plexa/ui/ui_text.h"

class ZcControllerManager;
class ZmStatisticsData;

namespace zv_statistics_page {

// The five line widths 0.25 mm to 2.0 mm.
QComboBox* width_combo(QWidget* parent);
// A number field of at most max characters, the input method off.
QLineEdit* number_edit(QWidget* parent, int max);
// A field's text as the model keeps it (Shift-JIS).
std::string text_of(const QLineEdit* e);
// The caption font the pages hand the charts: "ＭＳ ゴシック", height -10.
zm_logfont caption_font();
inline constexpr gdi_color kCaptionColour = 9;
// The tools' manager, none while there is none.
ZcControllerManager* tools();
// The font dialog on a font whose height is in points; true on OK.
bool choose_font(QWidget* parent, zm_logfont& font, gdi_color& colour);
// A chooser of the data figure's series (item data the series).
void fill_series(QComboBox* combo, ZmStatisticsData* data);
ZpStatisticsData* series_of(const QComboBox* combo);
int index_of(QComboBox* combo, const ZpStatisticsData* s);
// Refuses an interval of 0 or less: the message with the focus in its field.
bool interval_ok(QLineEdit* field);

}  // namespace zv_statistics_page
