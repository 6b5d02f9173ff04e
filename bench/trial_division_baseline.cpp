// Baseline for the worst-case timing: the first answer's trial division over the same
// triangular numbers, in plain 32-bit integers with a hardware division per trial divisor.
#include <cstdint>
#include <cstdio>

int main() {
    long long n = 0;
    long long m = 0;
    if (std::scanf("%lld %lld", &n, &m) != 2) {
        return 2;
    }
    const std::uint32_t last = n > 65535 ? 65535U : static_cast<std::uint32_t>(n < 0 ? 0 : n);
    std::uint64_t qualifyingSum = (m == 1) ? 1U : 0U;
    std::uint32_t x = 1;
    for (std::uint32_t i = 2; i <= last; ++i) {
        x += i;
        std::int64_t divisors = 2;
        for (std::uint32_t j = 2; j * j <= x; ++j) {
            if (x % j == 0) {
                divisors += (j * j == x) ? 1 : 2;
            }
        }
        if (divisors >= m) {
            qualifyingSum += x;
        }
    }
    std::printf("%llu\n", static_cast<unsigned long long>(qualifyingSum));
    return n > 65535 ? 207 : 0;
}
