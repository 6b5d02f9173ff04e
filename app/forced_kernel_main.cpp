// The program with its divisibility kernel fixed at build time, for benchmarks and tests that
// need a given kernel; exits with 3 when this build or this CPU lacks it.
#include "app/divisor_kernels.h"
#include "app/driver.h"
#include "console/termination.h"

int main() {
    constexpr trigroups::DivisorKernel kKernel = trigroups::DivisorKernel::TRIGROUPS_FORCED_KERNEL;
    if (!trigroups::kernelSupported(kKernel)) {
        return 3;
    }
    trigroups::forceDivisorKernel(kKernel);
    trigroups::startUp();
    trigroups::runProgram();
}
