// An unsigned integer of any size, for the calculator's exact conversion of decimal text to
// six-byte reals. Not for hot paths: it allocates.
#pragma once

#include <cstdint>
#include <vector>

namespace trigroups::calc {

class BigUnsigned {
  public:
    BigUnsigned() = default;
    explicit BigUnsigned(std::uint64_t value);

    std::uint32_t bitLength() const;

    void multiplySmall(std::uint32_t factor);
    void addSmall(std::uint32_t addend);
    void shiftLeft(std::uint32_t bits);
    void shiftRight(std::uint32_t bits);
    // *this -= other; other must not be larger.
    void subtract(const BigUnsigned& other);

    friend std::int32_t compare(const BigUnsigned& a, const BigUnsigned& b);

  private:
    void trim();

    // Least significant first; no leading zero limbs, so zero is empty.
    std::vector<std::uint32_t> limbs_;
};

// 10^exponent.
BigUnsigned powerOfTen(std::uint32_t exponent);

}  // namespace trigroups::calc
