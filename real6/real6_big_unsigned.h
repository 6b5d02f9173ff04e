// An unsigned integer of up to kBigUnsignedBits bits in fixed storage, for parse's exact
// conversion of decimal and hexadecimal text, which allocates nothing. The bound holds for every
// text that parse accepts (real6_parse_exact.cpp shows why); no operation checks it.
#pragma once

#include <array>
#include <cstdint>

#include "trigroups/real6/text.h"

namespace trigroups::real6::detail {

// The largest operand: a hexfloat's divisor 2^(4 * 1000 + 129) at most, shifted left by the 42
// quotient bits of the division; with room to spare.
inline constexpr std::uint32_t kBigUnsignedBits = 4U * kMostParsedDigits + 256U;

class BigUnsigned {
  public:
    constexpr BigUnsigned() noexcept = default;
    explicit BigUnsigned(std::uint64_t value) noexcept;

    std::uint32_t bitLength() const noexcept;

    // *this = *this * factor + addend.
    void multiplyAdd(std::uint32_t factor, std::uint32_t addend) noexcept;
    void shiftLeft(std::uint32_t bits) noexcept;
    void shiftRightOne() noexcept;
    // *this -= other; other must not be larger.
    void subtract(const BigUnsigned& other) noexcept;

    friend std::int32_t compare(const BigUnsigned& a, const BigUnsigned& b) noexcept;

  private:
    static constexpr std::uint32_t kLimbBits = 32;
    static constexpr std::uint32_t kLimbCount = kBigUnsignedBits / kLimbBits;

    void trim() noexcept;

    // Least significant first; the limbs from size_ on are 0, and so is limb size_ - 1 never.
    std::array<std::uint32_t, kLimbCount> limbs_{};
    std::uint32_t size_ = 0;
};

// 10^exponent.
BigUnsigned powerOfTen(std::uint32_t exponent) noexcept;

}  // namespace trigroups::real6::detail
