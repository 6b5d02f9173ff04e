// Real6 as the program sees it: the installed arithmetic (trigroups/real6/arithmetic.h), the
// inline steps that its hot paths use (real6_inline.h), and the type's names in namespace
// trigroups, where the program's code lives.
#pragma once

#include "real6/real6_inline.h"
#include "trigroups/real6/arithmetic.h"
#include "trigroups/real6/types.h"

namespace trigroups {

using real6::Int32Result;
using real6::kErrorDivisionByZero;
using real6::kErrorInvalidOperation;
using real6::kErrorRealOverflow;
using real6::Real6;
using real6::Real6Order;
using real6::Real6Result;

}  // namespace trigroups
