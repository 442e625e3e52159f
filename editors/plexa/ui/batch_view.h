// The view of the export without a window: a 96-dpi screen device with the
// program's fonts that the figures measure their texts on and the pictures
// take as their reference. In use while it lives.
#pragma once

#include "editors/figure/figure_services.h"
#include "editors/formula/formula_device.h"
#include "platform/gdi/qt/qt_dc.h"

class CKorrinBatchView : public zm_view_services {
  public:
    CKorrinBatchView();
    ~CKorrinBatchView() override;
    CKorrinBatchView(const CKorrinBatchView&) = delete;
    CKorrinBatchView& operator=(const CKorrinBatchView&) = delete;
    gdi_dc& device() override { return device_; }
    gdi_size client_size() override { return {client_.width, client_.height}; }
    void prepare_dc(gdi_dc& dc) override { zm_set_model_mapping(dc, 1.0); }

  private:
    gdi_bitmap client_;
    formula_face_resolver resolver_;
    gdi_qt_font_engine fonts_;
    gdi_qt_dc device_;
};
