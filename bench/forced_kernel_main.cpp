// The program with its divisibility kernel fixed at build time, for bench/worst_case.py; exits
// with 3 when this CPU lacks the kernel.
#include "app/divisor_kernels.h"
#include "app/driver.h"
#include "console/termination.h"

int main() {
    constexpr auto kKernel = static_cast<trigroups::DivisorKernel>(TRIGROUPS_BENCH_KERNEL);
    if (!trigroups::kernelSupported(kKernel)) {
        return 3;
    }
    trigroups::forceDivisorKernel(kKernel);
    trigroups::startUp();
    trigroups::runProgram();
}
