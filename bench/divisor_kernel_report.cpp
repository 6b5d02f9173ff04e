// Names the kernel that the program's run-time choice takes on this CPU.
#include <cstdio>

#include "app/divisor_kernels.h"

int main() {
    std::puts(trigroups::kernelName(trigroups::prepareDivisorKernel()));
}
