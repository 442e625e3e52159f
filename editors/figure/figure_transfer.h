// Objects through the archive: the copies of undo snapshots and of the copy
// buffer, the clones of the factory, the clipboard and the documents all
// store an object into bytes and read it back into a fresh object.
//
// Reading never leaves half a result. The bytes are read into the target
// (an empty object the caller made), the objects made must form a tree, and
// each then does what its stored form leaves to do (AfterLoad); any fault
// deletes what was read, leaves the target empty, puts back the formula
// model's shared state that reading formulas changes, and answers false.
// While objects are read no change reaches the database's observers: they
// are not in the drawing.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "editors/figure/figure_store.h"
#include "editors/formula/formula_attribute.h"

class ZmObject;

// The formula model's shared state that reading formulas sets: the school
// type, side space, lines margin, the registered character attributes and
// the line-break pair. Taken at construction, put back by restore.
struct zm_formula_state {
    zm_formula_state();
    void restore() const;
    int school;
    int side;
    int margin;
    std::vector<CEAttributeRef> attributes;
    int32_t pair[2];
};

// The object's own stored form (not by class name) in a context.
std::vector<uint8_t> zm_store_object(ZmObject& object, const zm_store_context& ctx);

class arc_archive;

// Reads the target's stored form from an archive opened on the bytes (the
// caller has read what comes before it and set the context), then checks
// the tree and runs AfterLoad. When the tree or a check fails, the target
// lets go of what it read, the objects made are deleted and it answers
// false; an archive fault leaves the target empty and is thrown on. The
// formula model's shared state is the caller's to put back.
bool zm_read_tree(arc_archive& ar, ZmObject& target, const zm_store_context& ctx);

// Reads an object's own stored form into the target; see above. why gets
// the fault's text.
bool zm_load_object(ZmObject& target, std::span<const uint8_t> bytes, const zm_store_context& ctx,
                    std::string* why = nullptr);

// The context of a transfer that goes through the current document (undo
// snapshots): the program version, the document's archive; and of one that
// does not (a clone, the clipboard).
zm_store_context zm_document_transfer_context();
zm_store_context zm_bare_transfer_context();
