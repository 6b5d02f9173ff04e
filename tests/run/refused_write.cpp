/*
 * Installs a seccomp filter that makes writes of one exact size to standard output fail with a
 * chosen errno. Four load-and-compare pairs test the architecture, call number, handle and byte
 * count in turn; a mismatch jumps to the final allow, and a full match falls through to the
 * refusal.
 */
#include "tests/run/refused_write.h"

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cstddef>

namespace trigroups::runs {
namespace {

#if defined(__x86_64__)
constexpr std::uint32_t kThisArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t kThisArchitecture = AUDIT_ARCH_AARCH64;
#else
#error "refuseWrites needs this architecture's audit number"
#endif

constexpr sock_filter statement(std::uint16_t code, std::uint32_t operand) {
    return sock_filter{code, 0, 0, operand};
}

constexpr sock_filter loadWord(std::size_t offset) {
    return statement(BPF_LD | BPF_W | BPF_ABS, static_cast<std::uint32_t>(offset));
}

// The filter's last instruction lets the call through; each comparison goes there on a
// mismatch.
constexpr std::size_t kFilterLength = 10;
constexpr std::size_t kAllowAt = kFilterLength - 1U;

// Jump distances count from the next instruction: at index 3 the distance is 9 - 3 - 1 = 5,
// landing on index 9. So `at` must equal the instruction's own position in the array.
constexpr sock_filter continueIfEqual(std::uint32_t value, std::size_t at) {
    return sock_filter{BPF_JMP | BPF_JEQ | BPF_K, 0, static_cast<std::uint8_t>(kAllowAt - at - 1U),
                       value};
}

// The arguments are 64 bits wide; the word at their offset is the low half (little-endian).
constexpr std::size_t kHandleOffset = offsetof(seccomp_data, args);
// The count is write's third argument, so two 8-byte arguments are skipped.
constexpr std::size_t kCountOffset = offsetof(seccomp_data, args) + 2U * sizeof(std::uint64_t);

}  // namespace

void refuseWrites(const RefusedWrite& refused) {
    // The mask keeps the errno within the data bits, away from the action bits.
    const std::uint32_t refusal =
        SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(refused.error) & SECCOMP_RET_DATA);
    std::array<sock_filter, kFilterLength> instructions{
        loadWord(offsetof(seccomp_data, arch)),
        continueIfEqual(kThisArchitecture, 1),
        loadWord(offsetof(seccomp_data, nr)),
        continueIfEqual(static_cast<std::uint32_t>(SYS_write), 3),
        loadWord(kHandleOffset),
        continueIfEqual(STDOUT_FILENO, 5),
        loadWord(kCountOffset),
        continueIfEqual(refused.size, 7),
        statement(BPF_RET | BPF_K, refusal),
        statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(instructions.size()), instructions.data()};
    // An unprivileged process may install a filter only after setting no-new-privileges, so this
    // order matters.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
        ::_exit(126);
    }
}

}  // namespace trigroups::runs
