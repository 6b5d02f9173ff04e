// Every call of the program that can stop the run, and the location that its run-time error
// message shows. The pairs are fixed here, so that editing, moving or reformatting the code
// never changes a message: they are user-visible bytes, documented in the README and the
// manual page, and kept from the releases that printed them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "console/error_location.h"

namespace trigroups {

enum class ErrorSite : std::uint8_t {
    stackOnEntry,        // checkStack on entry to the program's block: 202
    inputStatement,      // checkIo after the three numbers and the rest of their line
    firstAnswerLine,     // checkIo after the first answer's line
    secondAnswer,        // checkIo after the second answer's text
    closingWait,         // checkIo after the closing line
    termPastTheRange,    // sqrt of the term past T(65535), wrapped negative: 207
    qualifyingAddition,  // add to qualifyingSum: 205, which the sums never reach
    evenAddition,        // add to evenSum: likewise
};

struct ErrorSiteLocation {
    ErrorSite site;
    ErrorLocation location;
};

// One row per site, in the order of ErrorSite. No two rows share a pair, and a new site takes
// one of its own, which is none of these and none of kRetiredErrorLocations.
inline constexpr std::array kErrorSites = {
    ErrorSiteLocation{ErrorSite::stackOnEntry, {0x2421, 0x000D}},
    ErrorSiteLocation{ErrorSite::inputStatement, {0x2421, 0x0015}},
    ErrorSiteLocation{ErrorSite::firstAnswerLine, {0xC596, 0x0060}},
    ErrorSiteLocation{ErrorSite::secondAnswer, {0x2421, 0x001F}},
    ErrorSiteLocation{ErrorSite::closingWait, {0x2421, 0x0022}},
    ErrorSiteLocation{ErrorSite::termPastTheRange, {0xC596, 0x004A}},
    ErrorSiteLocation{ErrorSite::qualifyingAddition, {0xC596, 0x004D}},
    ErrorSiteLocation{ErrorSite::evenAddition, {0xC596, 0x004F}},
};

// The pairs of calls that are gone: trunc of a term's square root, and the divide and trunc of
// the even test, which never failed on the program's numbers. They are not given again.
inline constexpr std::array kRetiredErrorLocations = {
    ErrorLocation{0xC596, 0x001C},
    ErrorLocation{0xC596, 0x002F},
    ErrorLocation{0xC596, 0x0030},
};

consteval bool rowsInSiteOrder() {
    for (std::size_t k = 0; k < kErrorSites.size(); ++k) {
        if (static_cast<std::size_t>(kErrorSites[k].site) != k) {
            return false;
        }
    }
    return true;
}
static_assert(rowsInSiteOrder(), "kErrorSites has one row per ErrorSite, in its order");

// The site's pair, at compile time: a site without its row does not build.
consteval ErrorLocation locationOf(ErrorSite site) {
    return kErrorSites[static_cast<std::size_t>(site)].location;
}

}  // namespace trigroups
