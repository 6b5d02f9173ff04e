// trigroups' six-byte real, for programs: the type, its arithmetic bit for bit as trigroups
// computes it, its exact conversions to and from double, and its texts. Everything is in
// namespace trigroups::real6 and reports an error as a number beside the result, never by an
// exception.
#pragma once

#include "trigroups/real6/arithmetic.h"
#include "trigroups/real6/double.h"
#include "trigroups/real6/text.h"
#include "trigroups/real6/types.h"
