/*
 * Runs startUp before runProgram, which ends the process and never returns.
 */
#include "app/driver.h"
#include "console/termination.h"

int main() {
    trigroups::startUp();
    trigroups::runProgram();
}
