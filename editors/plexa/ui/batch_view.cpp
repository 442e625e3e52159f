/*
 * Installs itself as the view services and, when destroyed, withdraws only itself.
 */
#include "editors/plexa/ui/batch_view.h"

CKorrinBatchView::CKorrinBatchView() : client_(1, 1), fonts_(&resolver_), device_(client_, &fonts_) {
    zm_set_view(this);
}

CKorrinBatchView::~CKorrinBatchView() {
    if (&zm_view() == this) zm_set_view(nullptr);
}
