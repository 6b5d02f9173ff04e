// The divisibility decision on every pair of the first answer's loop: 1,518,401,948 pairs,
// spread over the cores, so labelled slow.
#include <gtest/gtest.h>

#include "app/divisor_kernels.h"
#include "tests/app/divisibility_checks.h"

namespace trigroups {
namespace {

TEST(FusedDivisibility, DecidesEveryPairOfTheLoopAsTheReal6StepsDo) {
    prepareDivisorKernel();
    expectNoFailure(sweepTerms(1, fusedAgainstReal6));
}

class WideKernelEveryTerm : public testing::TestWithParam<DivisorKernel> {};

TEST_P(WideKernelEveryTerm, CountsAsTheScalarKernelOnEveryTerm) {
    if (!prepareKernel(GetParam())) {
        GTEST_SKIP() << "this CPU lacks " << kernelName(GetParam());
    }
    expectNoFailure(sweepTerms(1, [](std::uint32_t x, std::int32_t& failedJ) {
        return kernelAgainstScalar(GetParam(), x, failedJ);
    }));
}

INSTANTIATE_TEST_SUITE_P(Kernels, WideKernelEveryTerm, testing::ValuesIn(kWideKernels),
                         kernelTestName);

}  // namespace
}  // namespace trigroups
