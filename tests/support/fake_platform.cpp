/*
 * Implements the platform functions over one scripted state in memory. Tests queue read and write
 * steps in it; each read or write takes its behaviour from the front of its queue, and the calls
 * leave counts and records for the test to check. A pending interrupt is kept apart, in an atomic
 * flag that a step or a chosen poll raises and that stays up until something clears it.
 */
#include "tests/support/fake_platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "console/platform.h"

namespace trigroups {
namespace fake {

FakeOs& os() {
    static FakeOs instance;
    return instance;
}

void reset() {
    os() = FakeOs{};
    // The flag lives outside FakeOs, so assigning a fresh state does not clear it.
    platform::interruptRequested = 0;
}

std::string acceptedBytes(const std::vector<WriteRecord>& written) {
    std::string all;
    for (const WriteRecord& record : written) {
        // Takes just the accepted prefix: "abcd" with 2 accepted adds "ab".
        all.append(record.given, 0, record.accepted);
    }
    return all;
}

std::string FakeOs::output() const {
    return acceptedBytes(written);
}

std::vector<std::size_t> FakeOs::writeSizes() const {
    std::vector<std::size_t> sizes;
    for (const WriteRecord& record : written) {
        sizes.push_back(record.given.size());
    }
    return sizes;
}

}  // namespace fake

namespace platform {

std::atomic<std::int32_t> interruptRequested{0};

void startPlatform() noexcept {
    ++fake::os().startCalls;
}

void holdInterrupts() noexcept {
    ++fake::os().holdCalls;
}

void stopPlatform() noexcept {
    ++fake::os().stopCalls;
}

bool interruptPending() noexcept {
    fake::FakeOs& fakeOs = fake::os();
    // The count goes up before the comparison, so 1 means the first poll and 0 never matches.
    if (++fakeOs.polls == fakeOs.requestAtPoll) {
        interruptRequested = 1;
    }
    return interruptRequested != 0;
}

bool inputIsTerminal() noexcept {
    return fake::os().inputIsTerminal;
}

bool isCharacterDevice(std::uint16_t /*handle*/) noexcept {
    ++fake::os().deviceQuestions;
    return fake::os().outputIsDevice;
}

Transfer readInput(std::uint16_t /*handle*/, std::uint8_t* buffer,
                   std::uint16_t capacity) noexcept {
    fake::FakeOs& fakeOs = fake::os();
    fakeOs.readCapacities.push_back(capacity);
    if (fakeOs.reads.empty()) {
        return Transfer{0, 0};
    }
    fake::ReadStep& step = fakeOs.reads.front();
    // Raised before the error branch, so one step can both interrupt and fail.
    if (step.interrupt) {
        interruptRequested = 1;
    }
    if (step.error != 0) {
        // Copied first, because step refers to the element that pop_front destroys.
        const std::int32_t error = step.error;
        fakeOs.reads.pop_front();
        return Transfer{0, error};
    }
    // A step of 5 bytes read with capacity 2 is delivered as 2, 2 and 1, and leaves the queue
    // after the last.
    const std::size_t count = std::min<std::size_t>(step.bytes.size(), capacity);
    std::copy_n(step.bytes.data(), count, buffer);
    step.bytes.erase(0, count);
    // The rest of a split step must not raise the request again.
    step.interrupt = false;
    // A step queued with no bytes also goes here, so it reports end of data once and later steps
    // still follow.
    if (step.bytes.empty()) {
        fakeOs.reads.pop_front();
    }
    return Transfer{static_cast<std::uint16_t>(count), 0};
}

Transfer writeOutput(std::uint16_t handle, const std::uint8_t* bytes,
                     std::uint16_t count) noexcept {
    fake::FakeOs& fakeOs = fake::os();
    fake::WriteStep step;
    if (!fakeOs.writes.empty()) {
        step = fakeOs.writes.front();
        fakeOs.writes.pop_front();
    }
    if (step.interrupt) {
        interruptRequested = 1;
    }
    // With 10 bytes offered, accept 4 takes 4, while -1 or 10 and above takes all; an error takes
    // none.
    std::uint16_t accepted = count;
    if (step.error != 0) {
        accepted = 0;
    } else if (step.accept >= 0 && step.accept < count) {
        accepted = static_cast<std::uint16_t>(step.accept);
    }
    // Failed writes are recorded too, with 0 accepted, so writeSizes shows attempts as well as
    // successes.
    fakeOs.written.push_back(fake::WriteRecord{
        handle, std::string(reinterpret_cast<const char*>(bytes), count), accepted});
    return step.error != 0 ? Transfer{0, step.error} : Transfer{accepted, 0};
}

std::uintptr_t stackLowEnd() noexcept {
    const std::uintptr_t freeStack = fake::os().freeStack;
    if (freeStack == 0) {
        return 0;
    }
    // Measured from this call's own frame, so the answer moves with the depth of the caller.
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) - freeStack;
}

void exitProcess(std::uint8_t status) noexcept {
    if (fake::os().onExit != nullptr) {
        fake::os().onExit(status);
    }
    // Reached when no hook is set or the hook returns, so control never goes back to the caller.
    std::abort();
}

}  // namespace platform
}  // namespace trigroups
