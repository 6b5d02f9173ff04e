// The block loop of the vector kernels, written once and compiled once per target: each target's
// file includes it inside an unnamed namespace in that target's namespace, between
// TRIGROUPS_TARGET_BEGIN and TRIGROUPS_TARGET_END, after app/divisor_blocks.h, and with its
// lanes policy `Lanes` in scope. So this file has no include guard, and includes nothing itself.
//
// What `Lanes` gives the loop, for a vector `Vector` of kWidth 32-bit lanes, 4 or 8:
//   dividend(x)             x in every lane, in the form that divides() takes the images of;
//   loadInverses(words)     kWidth inverses from the table, at an address aligned to a vector;
//   multiply(a, b)          the low 32 bits of each lane's product;
//   bounds(limits, keep)    kWidth lanes' bounds, from their limits and keep masks (LaneWords);
//   divides(image, bounds)  all ones in the lanes whose image passes its bound, zero elsewhere;
//   subtractMask(counts, mask), add(a, b);
//   kept(counts, keep)      the counts of the lanes that the keep masks keep;
//   store(words, v)         kWidth lanes to memory.

static_assert(Lanes::kWidth == 4 || Lanes::kWidth == 8, "a step is one block or two");

// Two vectors a step, each into counts of its own, so that two chains of adds run side by side:
// one block of 4 lanes, or two of 8.
constexpr std::int32_t kStep = 2 * Lanes::kWidth;

using LaneVector = Lanes::Vector;

// Where the lanes of a step's first or second vector start in a block's LaneWords.
constexpr std::size_t laneOffset(std::int32_t vector) noexcept {
    return static_cast<std::size_t>(vector * Lanes::kWidth % 8);
}

// The kWidth divisors from j: each lane adds 1 when the odd part of its divisor divides x.
inline LaneVector countLanes(const DivisorTables& tables, LaneVector xs, LaneVector bounds,
                             std::int32_t j, LaneVector counts) noexcept {
    const LaneVector inverses =
        Lanes::loadInverses(&tables.oddInverse[static_cast<std::size_t>(j)]);
    return Lanes::subtractMask(counts, Lanes::divides(Lanes::multiply(xs, inverses), bounds));
}

std::int32_t countBlocks(const DivisorTables& tables, std::uint32_t x, std::int32_t blockFirst,
                         std::int32_t blockEnd) noexcept {
    const LaneVector xs = Lanes::dividend(x);
    const LaneWords keep = laneKeep(x);
    LaneVector firstCounts{};  // all lanes 0
    LaneVector secondCounts{};
    for (std::int32_t j = blockFirst; j < blockEnd;) {
        const std::int32_t runEnd = endOfWidth(j, blockEnd);
        const LaneWords limits =
            laneLimits(static_cast<std::uint32_t>(std::bit_width(static_cast<std::uint32_t>(j))));
        const LaneVector firstBounds = Lanes::bounds(&limits[laneOffset(0)], &keep[laneOffset(0)]);
        const LaneVector secondBounds = Lanes::bounds(&limits[laneOffset(1)], &keep[laneOffset(1)]);
        for (; j + kStep <= runEnd; j += kStep) {
            firstCounts = countLanes(tables, xs, firstBounds, j, firstCounts);
            secondCounts = countLanes(tables, xs, secondBounds, j + Lanes::kWidth, secondCounts);
        }
        if constexpr (kStep > 8) {
            // A run is whole blocks, so with two blocks a step it can end on an odd one.
            if (j < runEnd) {
                firstCounts = countLanes(tables, xs, firstBounds, j, firstCounts);
                j += 8;
            }
        }
    }
    std::array<std::uint32_t, Lanes::kWidth> lanes{};
    Lanes::store(lanes.data(), Lanes::add(Lanes::kept(firstCounts, &keep[laneOffset(0)]),
                                          Lanes::kept(secondCounts, &keep[laneOffset(1)])));
    std::uint32_t sum = 0;
    for (const std::uint32_t lane : lanes) {
        sum += lane;
    }
    return static_cast<std::int32_t>(sum);
}
