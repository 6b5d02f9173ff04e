/*
 * Schoolbook arithmetic on a vector of 32-bit limbs, with sums and products formed in 64 bits so
 * that the carry out of a limb is not lost. The operations work in place and leave no zero limb at
 * the top, because bitLength and compare read the size of the number from the limb count.
 * powerOfTen builds its result from nothing but small multiplications.
 */
#include "tools/big_unsigned.h"

#include <cstddef>

namespace trigroups::calc {

BigUnsigned::BigUnsigned(std::uint64_t value) {
    // The low half goes in first: 2^32 gives the limbs 0 and 1, and zero gives none.
    while (value != 0) {
        limbs_.push_back(static_cast<std::uint32_t>(value));
        value >>= 32U;
    }
}

void BigUnsigned::trim() {
    while (!limbs_.empty() && limbs_.back() == 0) {
        limbs_.pop_back();
    }
}

std::uint32_t BigUnsigned::bitLength() const {
    if (limbs_.empty()) {
        return 0;
    }
    std::uint32_t top = limbs_.back();
    // The limbs below the top one count in full: the limbs 0 and 1 give 32 + 1 = 33 bits.
    std::uint32_t length = static_cast<std::uint32_t>(limbs_.size() - 1) * 32U;
    while (top != 0) {
        ++length;
        top >>= 1U;
    }
    return length;
}

void BigUnsigned::multiplySmall(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
        // This cannot overflow: the carry stays below 2^32, and (2^32 - 1)^2 + (2^32 - 1) is below
        // 2^64.
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32U;
    }
    if (carry != 0) {
        limbs_.push_back(static_cast<std::uint32_t>(carry));
    }
    // A factor of 0 leaves only zero limbs, which have to go for the number to be zero.
    trim();
}

void BigUnsigned::addSmall(std::uint32_t addend) {
    std::uint64_t carry = addend;
    // The loop ends with the carry, so adding 0 to zero keeps it empty; a carry out of the top
    // limb adds a limb.
    for (std::size_t i = 0; carry != 0; ++i) {
        if (i == limbs_.size()) {
            limbs_.push_back(0);
        }
        const std::uint64_t sum = std::uint64_t{limbs_[i]} + carry;
        limbs_[i] = static_cast<std::uint32_t>(sum);
        carry = sum >> 32U;
    }
}

void BigUnsigned::shiftLeft(std::uint32_t bits) {
    // The insertion at the end would give zero a row of zero limbs.
    if (limbs_.empty()) {
        return;
    }
    const std::uint32_t wholeLimbs = bits / 32U;
    const std::uint32_t rest = bits % 32U;
    // With rest 0 the loop would shift a 32-bit limb by 32, which is undefined.
    if (rest != 0) {
        std::uint32_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint32_t next = limb >> (32U - rest);
            limb = (limb << rest) | carry;
            carry = next;
        }
        if (carry != 0) {
            limbs_.push_back(carry);
        }
    }
    limbs_.insert(limbs_.begin(), wholeLimbs, 0U);
}

void BigUnsigned::shiftRight(std::uint32_t bits) {
    const std::size_t wholeLimbs = bits / 32U;
    const std::uint32_t rest = bits % 32U;
    if (wholeLimbs >= limbs_.size()) {
        limbs_.clear();
        return;
    }
    limbs_.erase(limbs_.begin(), limbs_.begin() + static_cast<std::ptrdiff_t>(wholeLimbs));
    if (rest != 0) {
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            // Going upwards, limb i + 1 is still unshifted here, so its low bits can fill the top
            // of limb i.
            const std::uint32_t high = i + 1 < limbs_.size() ? limbs_[i + 1] << (32U - rest) : 0U;
            limbs_[i] = (limbs_[i] >> rest) | high;
        }
    }
    trim();
}

void BigUnsigned::subtract(const BigUnsigned& other) {
    std::uint32_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        // Needs 64 bits: a limb of 2^32 - 1 and a borrow make 2^32.
        const std::uint64_t taken =
            std::uint64_t{i < other.limbs_.size() ? other.limbs_[i] : 0U} + borrow;
        borrow = std::uint64_t{limbs_[i]} < taken ? 1U : 0U;
        // The difference may wrap, but its low 32 bits are right: 0 - 1 stores 0xFFFFFFFF and
        // borrows 1 from the next limb.
        limbs_[i] = static_cast<std::uint32_t>(std::uint64_t{limbs_[i]} - taken);
    }
    trim();
}

std::int32_t compare(const BigUnsigned& a, const BigUnsigned& b) {
    if (a.limbs_.size() != b.limbs_.size()) {
        return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    }
    // The test comes before the decrement, so the unsigned index reaches limb 0 without wrapping.
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
        if (a.limbs_[i] != b.limbs_[i]) {
            return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        }
    }
    return 0;
}

BigUnsigned powerOfTen(std::uint32_t exponent) {
    BigUnsigned power(1);
    // 10^9 is the largest power of ten in 32 bits; 10^20 takes two of these steps and two by 10.
    for (; exponent >= 9; exponent -= 9) {
        power.multiplySmall(1'000'000'000U);
    }
    for (; exponent > 0; --exponent) {
        power.multiplySmall(10U);
    }
    return power;
}

}  // namespace trigroups::calc
