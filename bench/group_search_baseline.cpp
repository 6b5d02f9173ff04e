// Baseline for the group search's timing: the same passes as the program's loop, in plain
// 32-bit integers.
#include <cstdint>
#include <cstdio>

int main() {
    long long n = 0;
    long long m = 0;
    long long p = 0;
    if (std::scanf("%lld %lld %lld", &n, &m, &p) != 3) {
        return 2;
    }
    const auto position = static_cast<std::int32_t>(p);
    std::uint32_t sum = 0;
    std::uint32_t index = 1;
    while (static_cast<std::int32_t>(sum) < position) {
        sum += index;
        ++index;
    }
    std::printf("%u %u\n", sum, index);
    return 0;
}
