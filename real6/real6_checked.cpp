/*
 * Ends the run by handing a Real6 error to runError.
 */
#include "real6/real6_checked.h"

#include "console/termination.h"

namespace trigroups::real6::detail {

void stopOnRealError(std::uint16_t error, ErrorLocation where) noexcept {
    runError(error, where);
}

}  // namespace trigroups::real6::detail
