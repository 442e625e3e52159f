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

// The largest coordinate a stored part keeps (1 m in 0.01 mm, more than any
// page): the place a formula is drawn at sums a handful of them (the page,
// its margins and offsets, the line, the top container, the anchor), so a
// damaged file's formula still stands within 10 m of the page and every
// length laid out from it within the layout's limit; what it saves reads
// again.
constexpr int32_t kFormulaMaxCoordinate = 100000;

// Stores or reads a block of coordinates; read ones are held to the bound
// (a damaged file's place or size is kept at its edge).
inline void formula_coordinates(arc_archive& ar, int32_t* values, size_t count) {
    ar.i32_block(values, count);
    if (ar.is_loading())
        for (size_t i = 0; i < count; ++i)
            values[i] = values[i] < -kFormulaMaxCoordinate  ? -kFormulaMaxCoordinate
                        : values[i] > kFormulaMaxCoordinate ? kFormulaMaxCoordinate
                                                            : values[i];
}

// Stores or reads an object field with a class check.
template <class T>
void formula_object_field(arc_archive& ar, T*& field, const arc_class& cls) {
    if (ar.is_storing())
        ar.put_object(field);
    else
        field = ar.get<T>(cls);
}
