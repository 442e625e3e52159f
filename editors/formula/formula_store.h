// What an archive of formula parts belongs to: the format version of the
// document being stored or read (the number after "VER "), whether the
// archive belongs to a document at all (a clipboard or undo transfer does
// not) and whether a document file is being opened. The parts read the
// fields that later formats added only when the version has them.
#pragma once

#include "platform/archive/archive.h"

// The format version this build writes.
constexpr int kFormulaFormatVersion = 110;

struct formula_store_context {
    // The figure model's archives carry a context of their own built on
    // this one, which the formula parts in them read as theirs.
    virtual ~formula_store_context() = default;
    int version = kFormulaFormatVersion;
    bool document = false;
    bool opening = false;
};

// The context of an archive (none for a bare archive: the current version,
// no document).
const formula_store_context& formula_context(const arc_archive& ar);
int formula_archive_version(const arc_archive& ar);

// The registry of every class of the formula model.
const arc_registry& formula_registry();

// The largest coordinate a stored part may carry (167 m in 0.01 mm): sums of
// a few of them stay within 32 bits.
constexpr int32_t kFormulaMaxCoordinate = 1 << 24;

// Stores or reads a block of coordinates; read ones beyond the bound fail
// the load.
inline void formula_coordinates(arc_archive& ar, int32_t* values, size_t count) {
    ar.i32_block(values, count);
    if (ar.is_loading())
        for (size_t i = 0; i < count; ++i)
            if (values[i] < -kFormulaMaxCoordinate || values[i] > kFormulaMaxCoordinate)
                ar.fail(arc_fault::bad_data, "Coordinate out of range");
}

// Stores or reads an object field with a class check.
template <class T>
void formula_object_field(arc_archive& ar, T*& field, const arc_class& cls) {
    if (ar.is_storing())
        ar.put_object(field);
    else
        field = ar.get<T>(cls);
}
