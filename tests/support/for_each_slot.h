// Work spread over the machine's cores, for the exhaustive and sampled sweeps.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace trigroups {

// Runs work(slot) for every slot from 0 to count - 1, the slots dealt out in turn to one thread
// per core, and each thread's record to work as well.
template <typename Record>
std::vector<Record> forEachSlot(std::int32_t count,
                                const std::function<void(std::int32_t, Record&)>& work) {
    const unsigned threadCount = std::max(1U, std::thread::hardware_concurrency());
    std::vector<Record> records(threadCount);
    std::vector<std::thread> threads;
    std::atomic<std::int32_t> next{0};
    for (unsigned t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            for (std::int32_t slot = next.fetch_add(1); slot < count; slot = next.fetch_add(1)) {
                work(slot, records[t]);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    return records;
}

}  // namespace trigroups
