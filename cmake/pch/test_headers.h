// The standard set and the test framework, compiled once as the precompiled
// header of the test programs of libraries without Qt widgets.
#include "std_headers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
