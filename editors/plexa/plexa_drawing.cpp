#include "editors/plexa/plexa_drawing.h"

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_object.h"

CKorrinDrawing::CKorrinDrawing() {
    ZmModelManager::GetObjectDatabase()->AddReceiver(this);
}

CKorrinDrawing::~CKorrinDrawing() {
    if (ZpSingleton<ZmModelManager>::Exists()) ZmModelManager::GetObjectDatabase()->RemoveReceiver(this);
}

void CKorrinDrawing::GetVertices(std::vector<gdi_point>& out) {
    out.clear();
    std::vector<ZmObject*> objects;
    ZmModelManager::GetObjectDatabase()->GetObjects(objects);
    std::vector<gdi_point> points;
    for (ZmObject* o : objects) {
        points.clear();
        o->GetWorldVertices(points);
        out.insert(out.end(), points.begin(), points.end());
    }
}

void CKorrinDrawing::Draw(gdi_dc* dc, int mode) {
    if (!dc) return;
    if (mode == kZvDrawScreen) grid_.Draw(dc);
    ZmModelManager::GetObjectDatabase()->Draw(dc, mode);
}

void CKorrinDrawing::Areas(ZmObject* o) {
    if (!listener_) return;
    gdi_rect previous, current;
    if (o) {
        o->GetInvalidationRects(previous, current);
    } else {
        previous = current = {-1000000, -1000000, 1000000, 1000000};
    }
    listener_->OnAreasChanged(previous, current);
}
