// What an archive of figure-model objects belongs to, and the classes that
// may be read from one.
//
// The context carries the file version of the document being stored or
// read (the number after "VER "), whether the archive belongs to a document
// (an undo or copy transfer through the document does; a clipboard or a
// clone does not), whether a document file is being opened, and the form:
// the figure editor's documents (.zqd) store the figure model's own forms,
// the formula control's part files (.zqe) the older forms the control has
// always written (matrices as single-precision values, no transformed flag,
// no fill pattern). The formula parts inside either read the same context
// as theirs.
//
// Each figure library registers its classes here: by name for reading, and
// by type id for the factory, with the hooks through which the core reaches
// figures above it. Reading is held to these classes and the formula model's.
#pragma once

#include <cstdint>

#include "editors/formula/formula_store.h"
#include "platform/archive/archive.h"

class ZmObject;

// The file version the figure editor writes ("VER 114").
constexpr int kZmProgramVersion = 114;

struct zm_store_context : formula_store_context {
    zm_store_context() { version = kZmProgramVersion; }
    bool control_form = false;
};

// The context of an archive; a bare archive reads as the program version,
// no document, the figure editor's form.
const zm_store_context& zm_context(const arc_archive& ar);

// The largest coordinate a stored figure may carry (26.8 km in 0.01 mm):
// sums and differences of a few of them stay within 32 bits.
constexpr int32_t kZmMaxStoredCoordinate = int32_t(1) << 28;
// The widest line a stored figure may carry (10 m).
constexpr int32_t kZmMaxLineWidth = 1000000;

// Stores or reads coordinates; read ones beyond the bound fail the load.
void zm_coordinates(arc_archive& ar, int32_t* values, size_t count);

// A client item of an embedded object met while reading: this build keeps
// no embedded objects, so documents and clipboard data holding them are
// refused with a message of their own.
class zm_ole_item_error : public arc_error {
  public:
    zm_ole_item_error() : arc_error(arc_fault::bad_class, "Embedded object in the archive") {}
};

// Registration of the classes of a figure library.
void zm_register_class(const arc_class& c);
void zm_register_type(int type_id, ZmObject* (*create)());
// The classes a figure archive may hold: the formula model's and every
// registered figure class (the core's are registered on first use).
const arc_registry& zm_registry();
// A new object of a registered type id, or none.
ZmObject* zm_create_type(int type_id);

// How the core reaches figure classes above it; each is empty until the
// library that has the class sets it.
struct zm_class_hooks {
    // The defaults of new function graphs of kinds 1 and 2.
    void (*set_function_kind_default)(int kind, int value) = nullptr;
    // The process-wide default word of new number lines.
    void (*set_number_line_default)(int value) = nullptr;
    // The fix-up of a coordinate axis read from a file older than version 112.
    void (*old_axis_fixup)(ZmObject* axis) = nullptr;
};
zm_class_hooks& zm_hooks();

// The core's classes: groups, the invisible rectangle, the numeric string,
// the figure of an embedded object.
void zm_register_core_classes();
// Every figure library's classes: the core's and the figures'. It lives in
// the highest figure library (the statistics figures), so a program that
// calls it links them all.
void figure_register_all();
// Those up to the graphs (the graphs library's part of the above).
void zm_register_graph_classes();
