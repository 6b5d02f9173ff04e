/*
 * Multi-limb integer arithmetic on 32-bit limbs, least significant first, done in place with
 * 64-bit intermediates or neighbouring limbs carrying bits across. The operations that change a
 * number end by trimming leading zero limbs, because bitLength and compare rely on the top limb
 * being nonzero. Capacity is not checked, so callers must keep results within the fixed array.
 */
#include "real6/real6_big_unsigned.h"

#include <bit>

namespace trigroups::real6::detail {

BigUnsigned::BigUnsigned(std::uint64_t value) noexcept {
    for (; value != 0; value >>= kLimbBits) {
        limbs_[size_++] = static_cast<std::uint32_t>(value);
    }
}

void BigUnsigned::trim() noexcept {
    while (size_ > 0 && limbs_[size_ - 1U] == 0) {
        --size_;
    }
}

std::uint32_t BigUnsigned::bitLength() const noexcept {
    if (size_ == 0) {
        return 0;
    }
    return (size_ - 1U) * kLimbBits +
           static_cast<std::uint32_t>(std::bit_width(limbs_[size_ - 1U]));
}

void BigUnsigned::multiplyAdd(std::uint32_t factor, std::uint32_t addend) noexcept {
    std::uint64_t carry = addend;
    for (std::uint32_t i = 0; i < size_; ++i) {
        // At most (2^32 - 1)^2 + (2^32 - 1), which is below 2^64, so the carry always fits one
        // limb.
        const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
        limbs_[i] = static_cast<std::uint32_t>(product);
        carry = product >> kLimbBits;
    }
    if (carry != 0) {
        limbs_[size_++] = static_cast<std::uint32_t>(carry);
    }
    trim();
}

void BigUnsigned::shiftLeft(std::uint32_t bits) noexcept {
    if (size_ == 0) {
        return;
    }
    const std::uint32_t whole = bits / kLimbBits;
    const std::uint32_t rest = bits % kLimbBits;
    // From the top down, so that no limb is overwritten before it is read.
    if (rest != 0) {
        // Only for a nonzero rest, as shifting a limb by 32 is undefined. With bits = 42, whole is
        // 1 and rest 10: the top limb's upper 10 bits land here.
        limbs_[size_ + whole] = limbs_[size_ - 1U] >> (kLimbBits - rest);
    }
    for (std::uint32_t i = size_; i-- > 0;) {
        const std::uint32_t below = rest != 0 && i > 0 ? limbs_[i - 1U] >> (kLimbBits - rest) : 0U;
        limbs_[i + whole] = (limbs_[i] << rest) | below;
    }
    for (std::uint32_t i = 0; i < whole; ++i) {
        limbs_[i] = 0;
    }
    size_ += whole + (rest != 0 ? 1U : 0U);
    trim();
}

void BigUnsigned::shiftRightOne() noexcept {
    for (std::uint32_t i = 0; i < size_; ++i) {
        const std::uint32_t above = i + 1U < size_ ? limbs_[i + 1U] << (kLimbBits - 1U) : 0U;
        limbs_[i] = (limbs_[i] >> 1U) | above;
    }
    trim();
}

void BigUnsigned::subtract(const BigUnsigned& other) noexcept {
    std::uint32_t borrow = 0;
    for (std::uint32_t i = 0; i < size_; ++i) {
        // Needs 64 bits: 0xFFFFFFFF plus a borrow would wrap to 0 in 32. Limbs of other beyond its
        // size read as 0.
        const std::uint64_t taken = std::uint64_t{other.limbs_[i]} + borrow;
        borrow = std::uint64_t{limbs_[i]} < taken ? 1U : 0U;
        limbs_[i] = static_cast<std::uint32_t>(std::uint64_t{limbs_[i]} - taken);
    }
    trim();
}

std::int32_t compare(const BigUnsigned& a, const BigUnsigned& b) noexcept {
    // With no leading zero limbs, more limbs means a larger number.
    if (a.size_ != b.size_) {
        return a.size_ < b.size_ ? -1 : 1;
    }
    for (std::uint32_t i = a.size_; i-- > 0;) {
        if (a.limbs_[i] != b.limbs_[i]) {
            return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        }
    }
    return 0;
}

BigUnsigned powerOfTen(std::uint32_t exponent) noexcept {
    BigUnsigned power(1);
    // 10^9 is the largest power of ten below 2^32; exponent 20 takes two such steps, then two by
    // 10.
    for (; exponent >= 9; exponent -= 9) {
        power.multiplyAdd(1'000'000'000U, 0);
    }
    for (; exponent > 0; --exponent) {
        power.multiplyAdd(10U, 0);
    }
    return power;
}

}  // namespace trigroups::real6::detail
