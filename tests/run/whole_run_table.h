// The whole runs of tests/run/whole_runs.txt, decoded: the bytes of standard input, the bytes
// standard output must receive, and the exit status of each.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace trigroups::runs {

struct TableRun {
    std::string name;
    std::string input;
    std::string output;
    int status;
};

// A run prints as its name in test listings and failure reports.
void PrintTo(const TableRun& run, std::ostream* out);

// Every run of the table at `path`. A line that does not parse comes back as a run named
// after its line number with status -1, which no run can match, so that the test fails.
std::vector<TableRun> readWholeRunTable(const std::string& path);

}  // namespace trigroups::runs
