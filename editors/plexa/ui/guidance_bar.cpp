#include "editors/plexa/ui/guidance_bar.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>

#include "editors/figureui/ui/uncloseable_dialog.h"
#include "editors/figureui/view_manager.h"
#include "editors/plexa/guidance_steps.h"
#include "editors/plexa/plexa_settings.h"
#include "editors/plexa/plexa_strings.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/draw_controller.h"
#include "editors/tools/neutral_controller.h"
#include "platform/fonts/font_aliases.h"

namespace {

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The text box's face: "ＭＳ Ｐゴシック" through the font that stands for it
// (asked for by name: the font database lists families by their names in
// the desktop's language).
QFont text_font() {
    QFont f;
    if (const face_alias* alias = find_face_alias("ＭＳ Ｐゴシック")) {
        for (std::string_view t : alias->targets)
            if (!t.empty() && QFontDatabase::hasFamily(qs(t))) {
                f.setFamily(qs(t));
                break;
            }
    }
    f.setPointSizeF(11.4);
    return f;
}

// The selection tool's guidance by the edit palette's page in view.
int neutral_text_of_page(int key) {
    switch (key) {
        case 32882: return 61483;
        case 32883: return 61479;
        case 32884: return 61469;
        case 32885: return 61470;
        case 32886: return 61471;
        case 32887: return 61478;
        default: return 0;
    }
}

// The text box shows the tools' CR LF texts with plain line breaks.
QString shown(const std::string& text) {
    QString t = QString::fromStdString(text);
    t.replace("\r\n", "\n");
    return t;
}

}  // namespace

ZvGuidanceDialogBar::ZvGuidanceDialogBar(float scale, QWidget* parent)
    : QDockWidget(QString::fromUtf8("操作手順ｶﾞｲﾀﾞﾝｽ"), parent),
      body_(new QWidget(this)),
      caption_(new QLabel(QString::fromUtf8("操作手順ｶﾞｲﾀﾞﾝｽ"), body_)),
      tips_(new QPushButton(QString::fromUtf8("知っていると便利な機能"), body_)),
      tabs_(new QTabBar(body_)),
      text_(new QPlainTextEdit(body_)) {
    setObjectName("GuidanceBar144");
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable | QDockWidget::DockWidgetClosable);
    ZvUncloseableDialog::SetControlId(caption_, kCaptionId);
    ZvUncloseableDialog::SetControlId(tips_, kTipsId);
    ZvUncloseableDialog::SetControlId(tabs_, kTabsId);
    ZvUncloseableDialog::SetControlId(text_, kTextId);
    tips_->setCheckable(true);
    tips_->setFocusPolicy(Qt::NoFocus);
    tabs_->setShape(QTabBar::RoundedNorth);
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    tabs_->setFocusPolicy(Qt::NoFocus);
    text_->setReadOnly(true);
    text_->setFont(text_font());
    text_->setFrameShape(QFrame::StyledPanel);
    QPalette pal = text_->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Disabled, QPalette::Base, Qt::white);
    text_->setPalette(pal);
    // The caption, the step tabs beside it and the tips button at the right
    // edge in one band; the text below takes the rest.
    auto* grid = new QGridLayout(body_);
    grid->setContentsMargins(ScaleForDpi(3, scale), ScaleForDpi(2, scale), ScaleForDpi(3, scale), ScaleForDpi(3, scale));
    grid->setHorizontalSpacing(ScaleForDpi(10, scale));
    grid->addWidget(caption_, 0, 0);
    grid->addWidget(tabs_, 0, 1, Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(tips_, 0, 2, Qt::AlignRight);
    grid->addWidget(text_, 1, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    setWidget(body_);
    body_->setMinimumSize(ScaleForDpi(200, scale), ScaleForDpi(60, scale));
    connect(tips_, &QPushButton::clicked, this, [this] {
        // The text changes at the next update.
        tips_flag_ = tips_->isChecked() ? 1 : 0;
    });
    connect(tabs_, &QTabBar::currentChanged, this, [this](int tab) { OnStepTabSelected(tab); });
}

ZvGuidanceDialogBar::~ZvGuidanceDialogBar() {
    if (!registered_) return;
    ZvViewManager::GetInstance()->RemoveWindowReceiver(this);
    ZvViewManager::GetInstance()->RemoveMainFrameReceiver(this);
    if (ZpSingleton<ZcControllerManager>::Exists()) {
        ZcControllerManager* tools = ZcControllerManager::GetInstance();
        tools->RemoveReceiver(static_cast<ZcControllerEventReceiver*>(this));
        tools->GetSelection()->RemoveReceiver(static_cast<ZcSelectionEventReceiver*>(this));
    }
}

void ZvGuidanceDialogBar::OnInitDialogBar() {
    if (registered_) return;
    registered_ = true;
    ZcControllerManager* tools = ZcControllerManager::GetInstance();
    tools->GetSelection()->AddReceiver(static_cast<ZcSelectionEventReceiver*>(this));
    tools->AddReceiver(static_cast<ZcControllerEventReceiver*>(this));
    ZvViewManager::GetInstance()->AddWindowReceiver(this);
    ZvViewManager::GetInstance()->AddMainFrameReceiver(this);
}

void ZvGuidanceDialogBar::OnIdle() {
    Update(ZcControllerManager::GetInstance()->GetCurrentController());
}

void ZvGuidanceDialogBar::ShowText(const std::string& text, int id) {
    // The same text is left alone: no flicker, the scroll place kept.
    if (text != shown_text_) text_->setPlainText(shown(text));
    text_->setEnabled(true);
    shown_id_ = id;
    shown_text_ = text;
}

void ZvGuidanceDialogBar::Update(ZcController* controller) {
    if (tips_flag_) {
        ShowText(std::string(plexa_string(kZvGuidanceTipsText)), kZvGuidanceTipsText);
        return;
    }
    link_ = dynamic_cast<ZcDrawGuidanceAttribute*>(controller);
    if (!link_) return;
    if (dynamic_cast<ZcNeutralController*>(controller)) {
        // The selection tool has no steps of its own: its text tells what
        // the edit page in view does.
        const int id = neutral_text_of_page(palette_key_);
        ShowText(id ? std::string(plexa_string(id)) : std::string(), id);
    } else if (link_->guidance_shown) {
        ShowText(link_->GetStepText(tabs_->currentIndex()), link_->guidance_id);
    } else {
        text_->setEnabled(false);
    }
    const int n = std::max(0, link_->declared_steps);
    const QSignalBlocker quiet(tabs_);
    if (tabs_->count() != n) {
        while (tabs_->count() > 0)
            tabs_->removeTab(tabs_->count() - 1);
        for (int i = 0; i < n; ++i)
            tabs_->addTab(QString::fromStdString(zv_guidance_tab_caption(i)));
    }
    const int c = link_->CurrentStep();
    if (c - 1 != tabs_->currentIndex() && c - 1 < tabs_->count() && c >= 1) tabs_->setCurrentIndex(c - 1);
}

void ZvGuidanceDialogBar::OnStepTabSelected(int tab) {
    if (!link_ || tab < 0) return;
    ZcDrawGuidanceAttribute* link = link_;
    zv_step_back_to_tab(
        tab, [link] { return link->CurrentStep(); }, [] { ZvViewManager::GetInstance()->FireStepBack(); });
}

void ZvGuidanceDialogBar::OnSelectionChanged(ZmGroup*) {
    // A selection group is no step-guided tool: tab clicks do nothing until
    // the next update links the bar to the tool again.
    link_ = nullptr;
}
