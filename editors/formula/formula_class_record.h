// The run-time class record of a model class: its name in the files, its
// schema, its base and its dynamic creation.
#pragma once

#include "platform/archive/archive.h"

#define FORMULA_CLASS_RECORD(name, base, schema) \
    const arc_class name::klass{#name, schema, base, []() -> arc_object* { return new name; }}
