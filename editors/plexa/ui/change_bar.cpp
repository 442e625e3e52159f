/*
 * Keeps two buttons in step with the current tool's guidance and passes their clicks to the view
 * manager. Tool and guidance changes replace the stored guidance pointer, while mouse moves and
 * clicks only read its state again through Refresh. The bar registers with both managers when
 * built and leaves both when destroyed.
 */
#include "editors/plexa/ui/change_bar.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "editors/figureui/view_manager.h"
#include "editors/plexa/plexa_settings.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/draw_controller.h"

ZvChangeBar::ZvChangeBar(float scale, QWidget* parent)
    : QDockWidget(QString::fromUtf8("切り替え ﾊﾟﾚｯﾄ"), parent) {
    setObjectName("ChangeBar546");
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::TopDockWidgetArea | Qt::RightDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetClosable);
    auto* body = new QWidget(this);
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(ScaleForDpi(2, scale), ScaleForDpi(2, scale), ScaleForDpi(2, scale), ScaleForDpi(2, scale));
    back_ = new QPushButton(QString::fromUtf8("戻る"), body);
    cancel_ = new QPushButton(QString::fromUtf8("描画解除"), body);
    for (QPushButton* b : {back_, cancel_}) {
        // Without a focus policy a click leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumWidth(ScaleForDpi(70, scale));
        row->addWidget(b);
    }
    row->addStretch(1);
    setWidget(body);
    connect(back_, &QPushButton::clicked, this, [this] {
        ZvViewManager::GetInstance()->FireStepBack();
        Refresh();
    });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        ZvViewManager::GetInstance()->FireCancelDrawing();
        Refresh();
    });
    ZcControllerManager* tools = ZcControllerManager::GetInstance();
    tools->AddReceiver(static_cast<ZcControllerEventReceiver*>(this));
    ZvViewManager::GetInstance()->AddMouseReceiver(this);
    // Takes over the tool that is already current, so the buttons need not wait for the next
    // change.
    OnControllerChanged(tools->GetCurrentController());
}

// Both managers were given plain pointers to this bar, so it has to leave them before it goes.
ZvChangeBar::~ZvChangeBar() {
    ZcControllerManager::GetInstance()->RemoveReceiver(static_cast<ZcControllerEventReceiver*>(this));
    ZvViewManager::GetInstance()->RemoveMouseReceiver(this);
}

QPushButton* ZvChangeBar::Button(int id) const {
    return id == kBackButton ? back_ : id == kCancelButton ? cancel_ : nullptr;
}

void ZvChangeBar::OnControllerChanged(ZcController* tool) {
    // Null for a tool without guidance, and for no tool.
    guidance_ = dynamic_cast<ZcDrawGuidanceAttribute*>(tool);
    Refresh();
}

void ZvChangeBar::Refresh() {
    // A tool without step guidance leaves the buttons as they stand.
    if (!guidance_) return;
    cancel_->setEnabled(guidance_->cancel_allowed != 0);
    back_->setEnabled(guidance_->InProgress() != 0);
}
