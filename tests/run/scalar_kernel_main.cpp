// The program with its divisibility decision fixed to the scalar kernel, which every CPU has.
#include "app/divisor_kernels.h"
#include "app/driver.h"
#include "console/termination.h"

int main() {
    trigroups::forceDivisorKernel(trigroups::DivisorKernel::scalar);
    trigroups::startUp();
    trigroups::runProgram();
}
