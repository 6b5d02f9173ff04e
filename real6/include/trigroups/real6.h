// trigroups' six-byte real, for programs: the type, its arithmetic bit for bit as trigroups
// computes it, its exact conversions to and from double, and its texts. Everything is in
// namespace trigroups::real6 and reports an error as a number beside the result, never by an
// exception. Link with the library: CMake's find_package(trigroups) and trigroups::real6, or
// pkg-config's trigroups-real6.
#pragma once

#include "trigroups/real6/arithmetic.h"
#include "trigroups/real6/double.h"
#include "trigroups/real6/text.h"
#include "trigroups/real6/types.h"
