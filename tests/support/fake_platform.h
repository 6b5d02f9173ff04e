// A scripted stand-in for the OS seam: what each read delivers, what each write does, the
// device and terminal answers, the free stack, and a record of every write and the exit.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace trigroups::fake {

// One OS read. Empty bytes and no error: end of data. More bytes than asked for stay for
// the next read. interrupt: the user's request arrives during this call.
struct ReadStep {
    std::string bytes;
    std::int32_t error = 0;
    bool interrupt = false;
};

// One OS write: all bytes accepted unless accept (a count) or error says otherwise.
struct WriteStep {
    std::int32_t accept = -1;  // -1: all
    std::int32_t error = 0;
    bool interrupt = false;
};

struct WriteRecord {
    std::uint16_t handle;
    std::string given;       // every byte handed over
    std::uint16_t accepted;  // how many the fake OS took
};

struct FakeOs {
    std::deque<ReadStep> reads;    // once empty: end of data
    std::deque<WriteStep> writes;  // once empty: every write succeeds in full
    bool outputIsDevice = false;
    bool inputIsTerminal = false;
    std::uintptr_t freeStack = 0;  // 0: stack not measured
    // The poll (1 for the first) at which the user's request arrives; 0: none arrives there.
    std::int64_t requestAtPoll = 0;

    std::vector<std::uint16_t> readCapacities;  // the capacity of every read asked
    std::vector<WriteRecord> written;
    int deviceQuestions = 0;
    std::int64_t polls = 0;  // the console's questions whether a request is pending
    int startCalls = 0;
    int stopCalls = 0;
    int holdCalls = 0;

    // Called by exitProcess; must not return. Unset: the test process aborts.
    void (*onExit)(std::uint8_t status) = nullptr;

    // The bytes the OS accepted, in order, as standard output shows them.
    std::string output() const;
    // The size of every write, in order.
    std::vector<std::size_t> writeSizes() const;
};

// The bytes the OS accepted from these writes, in order, as standard output shows them.
std::string acceptedBytes(const std::vector<WriteRecord>& written);

FakeOs& os();

// A fresh script and record, and no interrupt pending.
void reset();

}  // namespace trigroups::fake
