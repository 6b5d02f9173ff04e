// The block loop of the vector kernels, written once and compiled once per target: each target's
// file includes it inside an unnamed namespace in that target's namespace, between
// TRIGROUPS_TARGET_BEGIN and TRIGROUPS_TARGET_END, after app/divisor_blocks.h, and with its
// lanes policy `Lanes` in scope. So this file has no include guard, and includes nothing itself.
//
// What `Lanes` gives the loop, for a vector `Vector` of kWidth 32-bit lanes, 4 or 8:
//   kTermsPerLoad           how many dividends share a load of the table, 1 to kMostTermsPerLoad;
//   dividend(x)             x in every lane, in the form that divides() takes the images of;
//   broadcast(word)         the word in every lane;
//   laneBound(limit, keep)  constexpr: a lane's bound, from its limit and keep mask;
//   loadInverses(words)     kWidth inverses from the table, at an address aligned to a vector;
//   load(words)             kWidth words from memory at any address;
//   multiply(a, b)          the low 32 bits of each lane's product;
//   divides(image, bounds)  all ones in the lanes whose image passes its bound, zero elsewhere;
//   subtractMask(counts, mask), add(a, b);
//   store(words, v)         kWidth lanes to memory;
// and, for more than one dividend a load:
//   minimum(a, b)           the lanes' smaller values in the order that divides() compares;
//   either(a, b)            the lanes' OR;
//   anyLane(mask)           whether any lane of a mask is set.
// A lane that must not count has a bound that no image passes, so every lane's count is its
// own and the counts add up without a mask at the end.
//
// The dividends of a run differ by step, step + 1, ...: x_(k+1) = x_k + step + k. So mod 2^32
// each image x_(k+1) * v is x_k * v + (step + k) * v: one multiply for the first image and one
// for step * v, then two adds per dividend, the image's and its increment's, which grows by v.
// As x XOR 2^31 is x + 2^31 mod 2^32, the same adds give the images of that form.

static_assert(Lanes::kWidth == 4 || Lanes::kWidth == 8, "a block is one vector or two");
static_assert(Lanes::kTermsPerLoad >= 1 && Lanes::kTermsPerLoad <= kMostTermsPerLoad);

using LaneVector = Lanes::Vector;

// From j = 2048 on, few groups of 4 blocks hold a divisor of any of four consecutive terms: 13%
// below 4096, 4% from 8192, 1.3% from 32768. There the loop asks whether the odd part of any
// lane's divisor divides any dividend, the smallest of the images against the lanes' bounds with
// one compare for the group, and counts only the groups where it does: half as many again as hold
// a divisor, as the lanes whose power of two does not divide the dividend take part.
constexpr std::int32_t kRareFrom = 2048;
constexpr std::int32_t kGroup = 32;
// The most groups in a run of one bit width: half the table, at most.
constexpr std::size_t kMostGroups = kTableSize / 2 / kGroup + 1;

// Where the lanes of a step's vector start in a block's LaneWords.
constexpr std::size_t laneOffset(std::size_t vector) noexcept {
    return vector * static_cast<std::size_t>(Lanes::kWidth) % 8;
}

// The bounds of a block's lanes for each kind of keep masks and each bit width, made once, when
// the program is built.
using WidthBounds = std::array<LaneWords, kLastBlockBits + 1>;

constexpr std::array<WidthBounds, kKeepKinds> laneBoundsOfEachWidth() noexcept {
    std::array<WidthBounds, kKeepKinds> bounds{};
    for (std::size_t kind = 0; kind < kKeepKinds; ++kind) {
        const LaneWords keep = laneKeep(kDividendOfKeepKind[kind]);
        for (std::uint32_t bits = kFirstBlockBits; bits <= kLastBlockBits; ++bits) {
            const LaneWords limits = laneLimits(bits);
            for (std::size_t lane = 0; lane < keep.size(); ++lane) {
                bounds[kind][bits][lane] = Lanes::laneBound(limits[lane], keep[lane]);
            }
        }
    }
    return bounds;
}

constexpr std::array<WidthBounds, kKeepKinds> kLaneBounds = laneBoundsOfEachWidth();

// kTerms dividends of a run over the same blocks. A lone dividend takes two vectors a step, each
// with a chain of adds of its own so that the two run side by side; with more, the dividends'
// chains do, and a step is one block.
template <std::size_t kTerms>
void countBlocksOf(const DivisorTables& tables, TermRun run, std::int32_t blockFirst,
                   std::int32_t blockEnd, std::span<std::int32_t> counts) noexcept {
    constexpr std::size_t kVectors = kTerms == 1 ? 2 : 8 / Lanes::kWidth;
    constexpr std::int32_t kStep = static_cast<std::int32_t>(kVectors) * Lanes::kWidth;
    constexpr std::size_t kChains = kTerms == 1 ? kVectors : 1;
    std::array<std::size_t, kTerms> keepKinds{};
    for (std::size_t t = 0; t < kTerms; ++t) {
        keepKinds[t] = keepKind(termOf(run, static_cast<std::uint32_t>(t)));
    }
    const LaneVector firstDividend = Lanes::dividend(run.x);
    const LaneVector step = Lanes::broadcast(run.step);
    // Plain arrays: a vector type's alignment is lost as a template argument.
    LaneVector sums[kTerms][kChains] = {};  // all lanes 0
    LaneVector bounds[kTerms][kVectors] = {};
    // use(t, image) for each dividend t's images of the kWidth divisors from j, in order.
    const auto forEachImage = [&](std::int32_t j, auto use) noexcept {
        const LaneVector inverses =
            Lanes::loadInverses(&tables.oddInverse[static_cast<std::size_t>(j)]);
        LaneVector image = Lanes::multiply(firstDividend, inverses);
        LaneVector increment{};
        if constexpr (kTerms > 1) {
            increment = Lanes::multiply(step, inverses);
        }
        for (std::size_t t = 0; t < kTerms; ++t) {
            use(t, image);
            if (t + 1 < kTerms) {
                image = Lanes::add(image, increment);
            }
            if (t + 2 < kTerms) {
                increment = Lanes::add(increment, inverses);
            }
        }
    };
    // Each lane of each dividend adds 1 when the odd part of its divisor divides the dividend:
    // the kWidth divisors from j, in the given vector of a step.
    const auto countVector = [&](std::int32_t j, std::size_t vector) noexcept {
        const std::size_t chain = vector % kChains;
        forEachImage(j, [&](std::size_t t, LaneVector image) noexcept {
            sums[t][chain] =
                Lanes::subtractMask(sums[t][chain], Lanes::divides(image, bounds[t][vector]));
        });
    };
    const auto countStep = [&](std::int32_t j) noexcept {
        for (std::size_t vector = 0; vector < kVectors; ++vector) {
            countVector(j + static_cast<std::int32_t>(vector) * Lanes::kWidth, vector);
        }
    };
    // The smallest image of any dividend in each lane of the vector at j.
    const auto smallestImage = [&](std::int32_t j) noexcept {
        LaneVector smallest{};
        forEachImage(j, [&](std::size_t t, LaneVector image) noexcept {
            smallest = t == 0 ? image : Lanes::minimum(smallest, image);
        });
        return smallest;
    };
    // Whether the odd part of any divisor of the kGroup from j divides any dividend, lanes that
    // must not count included.
    const auto anyDivides = [&](std::int32_t j, const LaneVector* anyBounds) noexcept {
        LaneVector passed{};
        for (std::size_t vector = 0; vector < kVectors; ++vector) {
            const std::int32_t at = j + static_cast<std::int32_t>(vector) * Lanes::kWidth;
            LaneVector least = smallestImage(at);
            for (std::int32_t block = 8; block < kGroup; block += 8) {
                least = Lanes::minimum(least, smallestImage(at + block));
            }
            passed = Lanes::either(passed, Lanes::divides(least, anyBounds[vector]));
        }
        return Lanes::anyLane(passed);
    };
    std::array<std::int32_t, kMostGroups> groups{};
    for (std::int32_t j = blockFirst; j < blockEnd;) {
        const std::int32_t runEnd = endOfWidth(j, blockEnd);
        const auto bits = static_cast<std::size_t>(std::bit_width(static_cast<std::uint32_t>(j)));
        for (std::size_t t = 0; t < kTerms; ++t) {
            const LaneWords& words = kLaneBounds[keepKinds[t]][bits];
            for (std::size_t vector = 0; vector < kVectors; ++vector) {
                bounds[t][vector] = Lanes::load(&words[laneOffset(vector)]);
            }
        }
        if constexpr (kTerms > 1) {
            if (j >= kRareFrom) {
                const LaneWords& words = kLaneBounds[kEveryLaneKept][bits];
                LaneVector anyBounds[kVectors] = {};
                for (std::size_t vector = 0; vector < kVectors; ++vector) {
                    anyBounds[vector] = Lanes::load(&words[laneOffset(vector)]);
                }
                // First the list of the groups that hold any, without a branch; then their counts.
                std::size_t listed = 0;
                for (; j + kGroup <= runEnd; j += kGroup) {
                    groups[listed] = j;
                    listed += anyDivides(j, anyBounds) ? 1U : 0U;
                }
                for (std::size_t group = 0; group < listed; ++group) {
                    for (std::int32_t at = groups[group]; at < groups[group] + kGroup;
                         at += kStep) {
                        countStep(at);
                    }
                }
            }
        }
        for (; j + kStep <= runEnd; j += kStep) {
            countStep(j);
        }
        if constexpr (kStep > 8) {
            // A run is whole blocks, so with two blocks a step it can end on an odd one.
            if (j < runEnd) {
                countVector(j, 0);
                j += 8;
            }
        }
    }
    for (std::size_t t = 0; t < kTerms; ++t) {
        LaneVector total = sums[t][0];
        for (std::size_t chain = 1; chain < kChains; ++chain) {
            total = Lanes::add(total, sums[t][chain]);
        }
        std::array<std::uint32_t, Lanes::kWidth> lanes{};
        Lanes::store(lanes.data(), total);
        std::uint32_t sum = 0;
        for (const std::uint32_t lane : lanes) {
            sum += lane;
        }
        counts[t] = static_cast<std::int32_t>(sum);
    }
}

// Each number of dividends up to the policy's, counted together.
template <std::size_t... kTerms>
constexpr std::array<CountBlocksFunction*, sizeof...(kTerms)> countsOfEachSize(
    std::index_sequence<kTerms...> /*sizes*/) noexcept {
    return {&countBlocksOf<kTerms + 1>...};
}

constexpr auto kCountBlocksOfSize =
    countsOfEachSize(std::make_index_sequence<static_cast<std::size_t>(Lanes::kTermsPerLoad)>{});

void countBlocks(const DivisorTables& tables, TermRun run, std::int32_t blockFirst,
                 std::int32_t blockEnd, std::span<std::int32_t> counts) noexcept {
    kCountBlocksOfSize[counts.size() - 1](tables, run, blockFirst, blockEnd, counts);
}
