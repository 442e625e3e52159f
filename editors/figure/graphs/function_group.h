// A function group (type id 31) holds every piece of one graph on an axis:
// for each function kind its formula strings, its range or resolution
// string and its graph, 27 members at fixed positions, and the kind in use.
// A new group is built with all members, each with its default text; the
// graph dialog edits the strings of one kind and the tools have the group
// recalculate that kind's graph against the axis. The axis lists its groups
// and draws the graph of each group's kind; a group draws nothing itself.
//
// Members by position: 0 formula, 1 domain, 2 graph of kind 1; 3, 4, 5 of
// kind 2; 6 x(t), 7 y(t), 8 parameter range, 9 graph of kind 3; 10 r(t),
// 11 parameter range, 12 graph of kind 5; 13 vector points, 14 its graph;
// 15 equation, 16 resolution, 17 graph of kind 7; 18 equation, 19 domain,
// 20 graph of kind 8; 21 point name, 22 x, 23 y, 24 and 25 the texts shown
// instead of the coordinates, 26 the point.
//
// Stored after the figure part: the members as the class library's list,
// then the kind (from version 101; older groups are of kind 1). A stored
// group must hold all 27 members, each of its position's class.
#pragma once

#include <memory>
#include <vector>

#include "editors/figure/figure_base.h"

class ZmAxis;
class ZmFunction;
class ZmFunctionNumericString;
class ZmNumericString;

class ZmFunctionGroup : public ZmFigure {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 31;
    static constexpr int kMemberCount = 27;
    ZmFunctionGroup();
    ~ZmFunctionGroup() override;

    // The kind in use (1-9); 0 in a group just built.
    int32_t kind = 0;

    // Builds the 27 members for an axis (nothing without one).
    void CreateMembers(ZmAxis* axis);
    std::vector<ZmObject*> GetMembers();
    ZmFunctionNumericString* GetNumericString(int k);
    ZmFunction* GetFunction(int k);
    // Recalculates the graph of the group's kind; its result.
    int UpdateFunction(ZmAxis* axis);
    // A plain numeric string showing the kind's formula (the caller owns it).
    ZmNumericString* CombineNumericStrings(int k);
    void ReplaceMember(ZmObject* old_member, ZmObject* new_member);
    // The point's name as a plain numeric string (kind 9), else none.
    ZmNumericString* GetPointName();
    bool IsAlternativeCoordinateText();
    void SetAlternativeCoordinateText(bool on);
    int BuildPointLabel();
    void ReleaseMembers();

    // ---- ZmObject and ZmFigure ----
    void Serialize(arc_archive& ar) override;
    void OnReleased() override { ReleaseMembers(); }
    // Standing alone, a group's graphs refer to no axis.
    bool AfterLoad(const zm_store_context& ctx) override { return AfterLoadIn(ctx, nullptr); }
    // Loaded as a group of an axis: every member of its position's class,
    // the graphs referring to members of this group and to that axis.
    bool AfterLoadIn(const zm_store_context& ctx, ZmAxis* owner);
    void release_owned() override { members_.clear(); }
    void owned_objects(std::vector<arc_object*>& out) const override;

  private:
    // The member at a position of a class, or none.
    template <class T>
    T* At(size_t position) const;
    std::vector<ZmObject*> members_;
    std::unique_ptr<ZmFunctionNumericString> point_label_;
};
