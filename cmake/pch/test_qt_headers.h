// The Qt set and the test framework, compiled once as the precompiled header
// of the window libraries' test programs. QtTest stays out: its module gives
// each program definitions of its own folders, which a shared header cannot
// carry.
#include "qt_headers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
