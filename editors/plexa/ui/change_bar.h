// The step bar docked above the drawing: "戻る" takes the current tool one
// step back, "描画解除" cancels its drawing. The buttons follow the current
// tool's step guidance: at every tool change, every guidance change and
// every mouse move over the view; a tool without guidance leaves them as
// they are.
#pragma once

#include <QDockWidget>

#include "editors/figureui/view_receivers.h"
#include "editors/tools/core/controller.h"

class QPushButton;
class ZcDrawGuidanceAttribute;

class ZvChangeBar : public QDockWidget, public ZcControllerEventReceiver, public ZvMouseEventReceiver {
  public:
    static constexpr int kBarId = 546;
    static constexpr int kBackButton = 1024;
    static constexpr int kCancelButton = 1025;

    ZvChangeBar(float scale, QWidget* parent = nullptr);
    ~ZvChangeBar() override;
    ZvChangeBar(const ZvChangeBar&) = delete;
    ZvChangeBar& operator=(const ZvChangeBar&) = delete;

    QPushButton* Button(int id) const;

    void OnControllerChanged(ZcController* tool) override;
    void OnGuidanceChanged(ZcController* tool) override { OnControllerChanged(tool); }
    void OnMouseMove(int32_t, int32_t, uint32_t, gdi_dc*) override { Refresh(); }

  private:
    void Refresh();

    QPushButton* back_;
    QPushButton* cancel_;
    ZcDrawGuidanceAttribute* guidance_ = nullptr;
};
