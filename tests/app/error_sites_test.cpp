// The table of error locations: one pair for each call site, none shared, none retired.
#include "app/error_sites.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace trigroups {
namespace {

TEST(ErrorSites, EachSiteHasAPairOfItsOwn) {
    std::vector<ErrorLocation> pairs;
    pairs.reserve(kErrorSites.size() + kRetiredErrorLocations.size());
    for (const ErrorSiteLocation& row : kErrorSites) {
        pairs.push_back(row.location);
    }
    pairs.insert(pairs.end(), kRetiredErrorLocations.begin(), kRetiredErrorLocations.end());
    for (std::size_t a = 0; a < pairs.size(); ++a) {
        for (std::size_t b = a + 1; b < pairs.size(); ++b) {
            EXPECT_FALSE(pairs[a] == pairs[b]) << "pairs " << a << " and " << b << ": " << std::hex
                                               << pairs[a].unit << ":" << pairs[a].offset;
        }
    }
}

}  // namespace
}  // namespace trigroups
