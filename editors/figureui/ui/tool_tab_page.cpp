/*
 * Turns a list of entries into palette buttons that send their command to the frame. The
 * constructor only stores the entries and the scaled sizes; the buttons exist once OnInitDialog
 * has run, which should happen once per page because each run adds a new set.
 */
#include "editors/figureui/ui/tool_tab_page.h"

#include <QGuiApplication>
#include <QScreen>

#include "editors/figureui/button_layout.h"
#include "editors/figureui/ui/frame_sink.h"

double zv_screen_scale() {
    // Worked out on the first call and then kept, so the application object must exist by then.
    // 120 dots per inch give 1.25; no screen gives 1.
    static const double scale = [] {
        QScreen* s = QGuiApplication::primaryScreen();
        return s ? s->logicalDotsPerInchX() / 96.0 : 1.0;
    }();
    return scale;
}

ZvDrawToolTabPage::ZvDrawToolTabPage(std::vector<zv_tool_entry> entries, int page_id, int button_width,
                                     int button_height, int kind, QWidget* parent)
    : ZvUncloseableDialog(parent),
      entries_(std::move(entries)),
      page_id_(page_id),
      width_(zv_scale_for_dpi(button_width, zv_screen_scale())),
      height_(zv_scale_for_dpi(button_height, zv_screen_scale())),
      kind_(kind) {}

void ZvDrawToolTabPage::OnInitDialog() {
    if (kind_ != 0 && kind_ != 1) return;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const zv_tool_entry& e = entries_[i];
        const gdi_rect r = zv_tab_page_button(int(i), width_, height_);
        auto* b = new ZvReplicableCommandButton(e.command, kind_, this);
        b->setGeometry(r.left, r.top, r.width(), r.height());
        b->SetIcon(e.icon);
        // The caption: the string's tool tip part, unless the string begins
        // with its line break.
        const std::string text = strings ? strings(e.command) : std::string();
        // "Draws a line\nLine" gives the caption "Line"; a string without a line break gives none.
        const size_t cut = text.find('\n');
        if (cut != std::string::npos && cut != 0) b->setText(QString::fromStdString(text.substr(cut + 1)));
        b->SetFocusRect(true);
        // The pages' buttons choose tools, which their own command puts
        // away again: a double click chooses once.
        b->SetDoubleClickOnce(true);
        const int command = e.command;
        connect(b, &QAbstractButton::clicked, this, [command] { zv_frame().SendCommand(command); });
        b->show();
        buttons_.push_back(b);
    }
}
