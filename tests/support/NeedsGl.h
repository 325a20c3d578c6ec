#pragma once
// Picture and window tests need a GL context. Without one they skip on a developer's machine, but
// fail under CI (CI=true): a runner that lost its display must not pass by skipping every picture.
//
//   if (!window) TARNWAY_SKIP_WITHOUT_GL() << "no OpenGL context could be made";
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace testsupport {

// Whether this run is under CI, where a missing GL context is a failure: CI set to anything but
// empty, "0" or "false".
inline bool GlRequired() {
    const char* ci = std::getenv("CI");
    if (!ci) return false;
    const std::string_view v(ci);
    return !v.empty() && v != "0" && v != "false";
}

// Records the failure under CI (a test with a failure counts as failed even when it then skips).
inline std::string GlMissing() {
    if (GlRequired()) ADD_FAILURE() << "CI=true, so a test that needs a GL context fails without one";
    return {};
}

} // namespace testsupport

// Returns from the test (or its SetUp) as skipped, or under CI as failed; stream the reason into it.
#define TARNWAY_SKIP_WITHOUT_GL() GTEST_SKIP() << testsupport::GlMissing()
