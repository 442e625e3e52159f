// The drawing and the model manager. The figure editor holds one drawing at
// a time: ZmModelManager, the process's one instance, owns the object
// factory and the ZmObjectDatabase and knows the current document. The
// database owns the drawing (one root group, back to front), the copy
// buffer of cut and copy, the undo snapshots, the model observers and the
// draw mode. Every edit goes through it and every change reaches the views
// and the document through its notifications.
//
// Undo is a stored-and-reloaded snapshot of the whole drawing per recorded
// edit, at most 10, without redo. A snapshot whose copy fails is not kept,
// so undo never restores a drawing that lost objects on the way.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "editors/figure/figure_events.h"
#include "editors/figure/figure_factory.h"
#include "editors/figure/figure_group.h"
#include "editors/figure/figure_singleton.h"

class ZmDocument;

// The type id of paint regions, which follow the figures around them.
constexpr int kZmPaintTypeId = 20;
// The type id of the figure of an embedded object.
constexpr int kZmOleTypeId = 27;
// At most this many edits can be undone.
constexpr size_t kZmUndoDepth = 10;

class ZmObjectDatabase {
  public:
    ZmObjectDatabase();
    ~ZmObjectDatabase();

    void AddObject(ZmObject* object, int record_undo);
    void RemoveObject(ZmObject* object, int record_undo);
    // Pasted objects into the drawing in one undo step: each takes a new
    // identity and is added, and once all are in, each finds again the
    // objects it refers to (a chart its data figure).
    void InsertPasted(const std::vector<ZmObject*>& list);
    void NotifyChanged(ZmObject* object);
    // The paint regions of the object (every one in a group), or of the
    // whole drawing for none, compute their regions again from the figures
    // around them. Stored paints hold no region: a drawing read whole (a
    // document, an undo image, a copy) has them computed once it is in.
    void RefreshPaints(ZmObject* within = nullptr);
    // The group lists the objects to group, each still a child of the root.
    void GroupObjects(ZmGroup* group);
    void Ungroup(ZmGroup* group);
    void SendToBack(ZmObject* object) { root_.SendToBack(object); }
    void BringToFront(ZmObject* object) { root_.BringToFront(object); }
    void MoveStep(ZmObject* object, int direction) { root_.MoveStep(object, direction); }
    void GetObjects(std::vector<ZmObject*>& out) const { root_.GetChildren(out); }
    void GetAllFigures(std::vector<ZmObject*>& out) const { root_.GetAllFigures(out); }
    void GetFiguresOfType(std::vector<ZmObject*>& out, int type) const;
    int IndexOf(const ZmObject* object) const { return root_.IndexOf(object); }
    int Contains(const ZmObject* object) const { return root_.Contains(object); }
    void GetDrawingBounds(gdi_rect& out);
    // The frontmost figure, nested groups flattened, hit within 2 mm.
    ZmFigure* FindFigureAt(int32_t x, int32_t y);
    int PickFigure(int32_t x, int32_t y, std::vector<gdi_point>& ends, ZmFigure*& out);
    // The frontmost top-level object hit; a paint region only when nothing
    // else is hit.
    ZmObject* FindObjectAt(int32_t x, int32_t y);
    gdi_point SnapPoint(gdi_point p);
    // Sets the draw mode and, with a device, draws the drawing on it.
    void Draw(gdi_dc* dc, int mode);
    void GetDrawMode(int& out) const { out = draw_mode_; }
    void IsMetafileOutput(uint8_t& out) const { out = metafile_output_; }
    void SetMetafileOutput(uint8_t on) { metafile_output_ = on; }
    int CanUndo() const { return snapshots_.empty() ? 0 : 1; }
    size_t SnapshotCount() const { return snapshots_.size(); }
    // Records the drawing as it is; false (and nothing recorded) when the
    // copy failed.
    bool SaveUndoSnapshot();
    // A copy of the drawing as an undo step keeps it, taken before a change
    // whose outcome is not known yet (a dialog that may be cancelled);
    // none when it cannot be made. A copy that is not recorded is given
    // back with ZmGroup::DeleteAll.
    std::unique_ptr<ZmGroup> TakeUndoSnapshot();
    // Records such a copy as the next undo step, once the change went through.
    void RecordUndoSnapshot(std::unique_ptr<ZmGroup> snapshot);
    // Restores the newest snapshot; false when there was none to restore or
    // it could not be read back (the drawing is then as it was).
    bool Undo();
    void AddCopy(ZmObject* object) { copies_.Add(object); }
    void ClearCopies() { copies_.DeleteAll(); }
    void GetCopies(std::vector<ZmObject*>& out) const { copies_.GetChildren(out); }
    void AddReceiver(ZmModelEventReceiver* r) { receivers_.Add(r); }
    void RemoveReceiver(ZmModelEventReceiver* r) { receivers_.Remove(r); }
    // 2 junior high school, 3 high school.
    void SetSchoolType(int type);
    void SetDoubleByteFontType(int type) { root_.SetDoubleByteFontType(type); }
    void DeleteAll();
    // Loading empties the drawing and the undo snapshots first; then, both
    // ways, the root group's stored form.
    void Serialize(arc_archive& ar);
    void LoadOrStoreGroup(ZmGroup& group, arc_archive& ar);
    // Replaces the drawing with a group read elsewhere (a scratch load that
    // succeeded): the old objects go to the factory, the snapshots are gone.
    void ReplaceDrawing(ZmGroup& loaded);

    ZmGroup& Root() { return root_; }

    // While one lives, changes of objects reach no observer: objects being
    // read are in no drawing yet.
    class quiet_scope {
      public:
        quiet_scope();
        ~quiet_scope();
        quiet_scope(const quiet_scope&) = delete;
        quiet_scope& operator=(const quiet_scope&) = delete;
    };

  private:
    void DiscardSnapshots();
    void RefreshPaintRegions(ZmObject* changed);
    // After an object was added: its own paints, and the drawing's paints
    // its figures overlap.
    void RefreshPaintsAfterAdding(ZmObject* added);
    template <class Call>
    void Notify(Call call) {
        receivers_.Notify<ZmModelEventReceiver>(call);
    }

    ZmGroup root_;
    ZmCopy copies_;
    std::deque<std::unique_ptr<ZmGroup>> snapshots_;
    ZpEventReceiverList receivers_;
    int draw_mode_ = 1;
    uint8_t metafile_output_ = 0;
};

class ZmModelManager {
  public:
    ZmModelManager();
    ~ZmModelManager();
    static ZmModelManager* GetInstance() { return ZpSingleton<ZmModelManager>::GetInstance(); }
    static ZmObjectDatabase* GetObjectDatabase();
    ZmObjectFactory* GetFactory() { return &factory_; }
    ZmObjectDatabase* GetDatabase() { return &database_; }
    ZmDocument* GetDocument() const { return document_; }
    void SetDocument(ZmDocument* document) { document_ = document; }
    // The factory hears the idle notification of the view's windows.
    void RegisterFactory();
    void DeleteAllObjects() { database_.DeleteAll(); }
    // At exit: the factory leaves the idle receivers and deletes what was
    // released to it.
    void Shutdown();

  private:
    ZmDocument* document_ = nullptr;
    ZmObjectFactory factory_;
    ZmObjectDatabase database_;
};
