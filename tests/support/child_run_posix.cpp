/*
 * Runs a scenario in a forked child and rebuilds its result in the parent from bytes sent over a
 * pipe. The exit hook in the child writes a tag, the counters and the write records, then ends the
 * process; a scenario that returns sends a different tag alone. The parent reads to the end of the
 * pipe, reaps the child and decodes the fields in the order they were sent. Sender and decoder
 * must therefore change together.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "tests/support/child_run.h"

namespace trigroups::fake {
namespace {

// The pipe's write end, set in the child after the fork; the parent's copy stays -1.
int reportPipe = -1;

void send(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // A pipe may take fewer bytes than offered, so the loop goes on with the rest.
        const ssize_t sent = ::write(reportPipe, bytes, size);
        if (sent <= 0) {
            _exit(125);
        }
        bytes += sent;
        size -= static_cast<std::size_t>(sent);
    }
}

void sendNumber(std::uint32_t value) {
    send(&value, sizeof value);
}

// A run with one write of 2 bytes sends 1 tag byte, 16 for the four numbers, 12 for the record's
// three and the 2 bytes: 31 in all.
[[noreturn]] void reportExit(std::uint8_t status) {
    const char tag = 'E';
    send(&tag, 1);
    sendNumber(status);
    sendNumber(static_cast<std::uint32_t>(os().stopCalls));
    sendNumber(static_cast<std::uint32_t>(os().holdCalls));
    sendNumber(static_cast<std::uint32_t>(os().written.size()));
    for (const WriteRecord& record : os().written) {
        sendNumber(record.handle);
        sendNumber(record.accepted);
        sendNumber(static_cast<std::uint32_t>(record.given.size()));
        send(record.given.data(), record.given.size());
    }
    // _exit skips the exit handlers and stream flushing, so buffers copied from the parent at the
    // fork are not written twice.
    _exit(status);
}

// Keeps a reference to the report, which must outlive it. Reading past the end yields zeros or
// short strings, and the position still advances.
class Reader {
  public:
    Reader(const std::string& data, std::size_t start) : data_(data), position_(start) {}

    std::uint32_t number() {
        std::uint32_t value = 0;
        if (position_ + sizeof value <= data_.size()) {
            std::memcpy(&value, data_.data() + position_, sizeof value);
        }
        position_ += sizeof value;
        return value;
    }

    std::string bytes(std::size_t count) {
        std::string piece = position_ < data_.size() ? data_.substr(position_, count) : "";
        position_ += count;
        return piece;
    }

  private:
    const std::string& data_;
    std::size_t position_;
};

}  // namespace

std::string ChildOutcome::output() const {
    return acceptedBytes(written);
}

ChildOutcome runInChild(const std::function<void()>& scenario) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        std::abort();
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        reportPipe = pipeEnds[1];
        // This changes the child's copy of the fake; the parent's stays as the test set it.
        os().onExit = reportExit;
        scenario();
        const char tag = 'R';
        send(&tag, 1);
        _exit(0);
    }
    // While the parent held a write end open, the read loop below would never see the end of the
    // data.
    close(pipeEnds[1]);
    std::string report;
    char chunk[4096];
    for (;;) {
        // The pipe is drained before waitpid, because a report larger than the pipe's capacity
        // would block the child in write while the parent waited for it.
        const ssize_t got = ::read(pipeEnds[0], chunk, sizeof chunk);
        if (got <= 0) {
            break;
        }
        report.append(chunk, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    int processStatus = 0;
    waitpid(child, &processStatus, 0);

    ChildOutcome outcome;
    if (report.empty() || report[0] != 'E') {
        return outcome;
    }
    Reader reader(report, 1);
    outcome.exited = true;
    outcome.status = static_cast<int>(reader.number());
    outcome.stopCalls = static_cast<int>(reader.number());
    outcome.holdCalls = static_cast<int>(reader.number());
    const std::uint32_t count = reader.number();
    for (std::uint32_t i = 0; i < count; ++i) {
        WriteRecord record{};
        record.handle = static_cast<std::uint16_t>(reader.number());
        record.accepted = static_cast<std::uint16_t>(reader.number());
        record.given = reader.bytes(reader.number());
        outcome.written.push_back(record);
    }
    if (!WIFEXITED(processStatus) || WEXITSTATUS(processStatus) != outcome.status) {
        outcome.exited = false;  // the process status must agree with the reported one
    }
    return outcome;
}

}  // namespace trigroups::fake
