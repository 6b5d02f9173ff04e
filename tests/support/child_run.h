// Runs a scenario that ends the run (halt, runError, checkIo, an interrupt) in a forked
// child against the fake OS, and brings back its exit status and everything it wrote.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/support/fake_platform.h"

namespace trigroups::fake {

struct ChildOutcome {
    bool exited = false;  // false: the scenario returned instead of ending the run
    int status = -1;      // as passed to exitProcess, and as the child's process status
    int stopCalls = 0;
    int holdCalls = 0;
    std::vector<WriteRecord> written;

    std::string output() const;
};

// The scenario starts from the fake's current script (set it up before the call).
ChildOutcome runInChild(const std::function<void()>& scenario);

}  // namespace trigroups::fake
