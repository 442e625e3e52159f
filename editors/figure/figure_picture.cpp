/*
 * Records figure objects as an enhanced metafile and works out how many pixels a frame needs as a
 * bitmap. The frame comes first, from the objects' bounds; the object database is then switched to
 * picture drawing, the objects draw themselves into a recorder, and the database is switched back.
 * Exporting the whole drawing takes the same path with the database's own objects, while the blank
 * picture needs only the view's device.
 */
#include "editors/figure/figure_picture.h"

#include <algorithm>

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_services.h"
#include "platform/emf/emf_recorder.h"

gdi_rect FigurePictureFrame(const std::vector<ZmObject*>& objects) {
    // The bounds of the objects that print, without taking them over: the
    // picture holds what the page shows. A drawing of nothing that prints
    // keeps the bounds of all.
    ZmGroup all;
    for (ZmObject* o : objects)
        if (o && o->IsPrinted()) all.Add(o);
    if (all.Children().empty())
        for (ZmObject* o : objects)
            if (o) all.Add(o);
    all.ComputeBoundingRect();
    gdi_rect frame = all.BoundingRect();
    // The group only borrows the objects, so it is emptied before it goes out of scope.
    all.RemoveAll();
    frame.right += 50;
    frame.bottom += 50;
    return frame;
}

int RenderObjectsToMetafile(std::vector<uint8_t>& out, const std::vector<ZmObject*>& objects) {
    if (objects.empty() || !objects.front()) return 0;
    const gdi_rect frame = FigurePictureFrame(objects);

    ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase();
    int mode = 1;
    // Read before the switch to mode 8, so that the last Draw can put it back.
    db->GetDrawMode(mode);
    db->SetMetafileOutput(1);
    db->Draw(nullptr, 8);
    zm_tools().reset();

    int made = 0;
    zm_view_services& view = zm_view();
    if (view.has_view()) {
        gdi_dc& reference = view.device();
        int level = reference.save_dc();
        view.prepare_dc(reference);
        {
            emf_recorder rec(&frame, &reference);
            zm_set_model_mapping(rec, 1.0);
            int bk = rec.set_bk_mode(GDI_TRANSPARENT);
            rec.text_out_bytes(frame.right, frame.bottom, " ");
            rec.set_bk_mode(bk);
            for (ZmObject* o : objects)
                if (o) o->Draw(&rec);
            out = rec.finish();
            made = 1;
        }
        reference.restore_dc(level);
    }
    // Reached with or without a view, so the state is put back even when nothing was recorded.
    db->Draw(nullptr, mode);
    db->SetMetafileOutput(0);
    return made;
}

int ExportFigureMetafile(std::vector<uint8_t>& out) {
    std::vector<ZmObject*> objects;
    ZmModelManager::GetObjectDatabase()->GetObjects(objects);
    return RenderObjectsToMetafile(out, objects);
}

void RenderBlankMetafile(std::vector<uint8_t>& out) {
    const gdi_rect frame{0, 0, 50, 50};
    zm_view_services& view = zm_view();
    gdi_dc& reference = view.device();
    emf_recorder rec(&frame, &reference);
    zm_set_model_mapping(rec, 1.0);
    int bk = rec.set_bk_mode(GDI_TRANSPARENT);
    rec.text_out_bytes(frame.right, frame.bottom, " ");
    rec.set_bk_mode(bk);
    out = rec.finish();
}

bool FigureBitmapSize(const gdi_rect& frame, int32_t& width, int32_t& height) {
    // Rounded up: a part of a pixel still shows.
    const auto px = [](int64_t units) { return std::max<int64_t>(1, (units * 96 + 2539) / 2540); };
    // Widened before subtracting, so that far-apart edges cannot overflow. 2540 units give 96
    // pixels and 2541 give 97; 5000 by 5000 pixels just passes, 10000 by 2501 does not, and a
    // refusal leaves width and height unchanged.
    const int64_t w = px(int64_t(frame.right) - frame.left), h = px(int64_t(frame.bottom) - frame.top);
    if (w > kFigureBitmapMaxSide || h > kFigureBitmapMaxSide || w * h > kFigureBitmapMaxPixels) return false;
    width = int32_t(w);
    height = int32_t(h);
    return true;
}
