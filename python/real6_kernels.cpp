// decode's and encode's loops (real6_kernels.h). Both work on a value's six bytes as one
// little-endian 48-bit integer b: bits 0-7 the exponent byte e, 8-46 the 39-bit fraction f,
// 47 the sign s, the value (-1)^s * (1 + f / 2^39) * 2^(e - 129), and zero when e is 0; and on
// a double's bits: the sign at 63, an 11-bit exponent E biased by 1023 at 52, 52 fraction bits.
//
// toDouble: zero for e = 0; otherwise s, E = e + 1023 - 129 (from 895 to 1149, always a
// normal double) and f as the top 39 of the 52 fraction bits. That is all decodeBits does.
//
// fromDouble rounds the 53-bit significand 2^52 + F to 40 bits, an exact half up, at the
// exponent byte E - 894; a significand that rounds to 2^40 becomes 2^39 one exponent higher;
// then an exponent byte of 0 or less is zero, one of 256 or more error 205, and E = 2047 (a
// NaN or an infinity) error 207, zero and the subnormals (E = 0) zero. encodeBits adds the
// half, 2^12, to the magnitude's bits a = E * 2^52 + F at once: when F + 2^12 stays below 2^52
// the top 39 bits of F + 2^12 are the rounded fraction, and when it reaches 2^52 the carry
// adds 1 to E and leaves a fraction below 2^12, whose top 39 bits are 0: the same 2^39 one
// exponent higher. So t = a + 2^12 holds the rounded exponent byte plus 894 in its bits 52 up
// and the rounded fraction in bits 13 to 51; t below 895 * 2^52 is a zero (a subnormal too,
// whose t is below 2 * 2^52), and t from 1150 * 2^52 up has no six-byte form (NaNs and
// infinities, from 2047 * 2^52, with it).
#include "python/real6_kernels.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "trigroups/real6.h"

// x86-64 processors with AVX2 take four values at a time, chosen when the loop starts; the
// others one at a time.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TRIGROUPS_PYTHON_AVX2 1
#include <immintrin.h>
#else
#define TRIGROUPS_PYTHON_AVX2 0
#endif

namespace trigroups::python {
namespace {

constexpr std::uint64_t kExponentByte = 0xFF;
constexpr std::uint32_t kFractionShift = 8;
constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 39U) - 1U;
constexpr std::uint32_t kSignShift = 47;

constexpr std::uint32_t kDoubleExponentShift = 52;
constexpr std::uint32_t kDoubleSignShift = 63;
constexpr std::uint64_t kDoubleMagnitude = ~(std::uint64_t{1} << kDoubleSignShift);
// A six-byte exponent byte plus this is the double's biased exponent: 1023 - 129.
constexpr std::uint64_t kExponentOffset = 894;
// The 13 bits of a double's fraction below a six-byte fraction.
constexpr std::uint32_t kDroppedBits = 13;
constexpr std::uint64_t kHalf = std::uint64_t{1} << (kDroppedBits - 1U);
// t from here up rounds to exponent byte 1, 2^-128 or more; and from here up to 256.
constexpr std::uint64_t kSmallestRounded = (kExponentOffset + 1U) << kDoubleExponentShift;
constexpr std::uint64_t kBeyondLargest = (kExponentOffset + 256U) << kDoubleExponentShift;
constexpr std::uint64_t kNotFinite = std::uint64_t{0x7FF} << kDoubleExponentShift;

constexpr std::size_t kWideLoad = sizeof(std::uint64_t);

// The double's bits of the six bytes in b's low 48 bits (above them, anything).
constexpr std::uint64_t decodeBits(std::uint64_t b) noexcept {
    const std::uint64_t exponent = b & kExponentByte;
    const std::uint64_t bits = (((b >> kSignShift) & 1U) << kDoubleSignShift) |
                               ((exponent + kExponentOffset) << kDoubleExponentShift) |
                               (((b >> kFractionShift) & kFractionMask) << kDroppedBits);
    return exponent == 0 ? 0 : bits;
}

// The six bytes, in the low 48 bits, of the nearest six-byte value of the double of bits, when
// rounded (see above) is below kBeyondLargest.
constexpr std::uint64_t encodeBits(std::uint64_t bits, std::uint64_t rounded) noexcept {
    const std::uint64_t packed = ((rounded >> kDoubleExponentShift) - kExponentOffset) |
                                 (((rounded >> kDroppedBits) & kFractionMask) << kFractionShift) |
                                 ((bits >> kDoubleSignShift) << kSignShift);
    return rounded < kSmallestRounded ? 0 : packed;
}

constexpr std::uint64_t roundedMagnitude(std::uint64_t bits) noexcept {
    return (bits & kDoubleMagnitude) + kHalf;
}

std::uint64_t load6(const std::uint8_t* at) noexcept {
    std::uint32_t low = 0;
    std::uint16_t high = 0;
    std::memcpy(&low, at, sizeof low);
    std::memcpy(&high, at + sizeof low, sizeof high);
    return low | (std::uint64_t{high} << 32U);
}

std::uint64_t load8(const std::uint8_t* at) noexcept {
    std::uint64_t b = 0;
    std::memcpy(&b, at, sizeof b);
    return b;
}

void store6(std::uint8_t* at, std::uint64_t b) noexcept {
    const auto low = static_cast<std::uint32_t>(b);
    const auto high = static_cast<std::uint16_t>(b >> 32U);
    std::memcpy(at, &low, sizeof low);
    std::memcpy(at + sizeof low, &high, sizeof high);
}

void store8(std::uint8_t* at, std::uint64_t b) noexcept {
    std::memcpy(at, &b, sizeof b);
}

// Whether the double of bits rounds beyond the largest value, or is not finite.
constexpr bool unencodable(std::uint64_t bits) noexcept {
    return roundedMagnitude(bits) >= kBeyondLargest;
}

// Values k from first up to count at stride, one at a time; those whose eight bytes from
// their start lie within the available bytes from at are read eight at once.
void decodeEach(const std::uint8_t* at, std::size_t available, std::size_t stride,
                std::size_t first, std::size_t count, double* out) noexcept {
    for (std::size_t k = first; k < count; ++k) {
        const std::size_t start = k * stride;
        const std::uint64_t b =
            available - start >= kWideLoad ? load8(at + start) : load6(at + start);
        const std::uint64_t bits = decodeBits(b);
        std::memcpy(out + k, &bits, sizeof bits);
    }
}

// Values k from first up to count, one at a time, at stride; with the stride of 6, eight
// bytes at once but for the last, each store's two extra bytes overwritten by the next
// value's. Whether none was unencodable.
bool encodeEach(const double* in, std::size_t first, std::size_t count, std::uint8_t* at,
                std::size_t stride) noexcept {
    bool encodable = true;
    for (std::size_t k = first; k < count; ++k) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, in + k, sizeof bits);
        encodable &= !unencodable(bits);
        const std::uint64_t b = encodeBits(bits, roundedMagnitude(bits));
        if (stride == kValueBytes && k + 1U < count) {
            store8(at + k * stride, b);
        } else {
            store6(at + k * stride, b);
        }
    }
    return encodable;
}

#if TRIGROUPS_PYTHON_AVX2

constexpr std::size_t kLanes = 4;
// Two values' bytes in each 16-byte half: their six bytes each, spread to eight.
constexpr std::size_t kHalfBytes = 2 * kValueBytes;
constexpr std::size_t kLoadBytes = 16;

[[gnu::target("avx2")]] bool hasAvx2() noexcept {
    // An int for gcc, a bool for clang.
    return static_cast<bool>(__builtin_cpu_supports("avx2"));
}

// Four values next to each other from at, as doubles into out: decodeBits in each lane. Reads
// 28 bytes from at.
[[gnu::target("avx2")]] void decodeFour(const std::uint8_t* at, double* out) noexcept {
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, 3, 4, 5, -1, -1, 6, 7, 8, 9, 10, 11, -1, -1, 0,
                                            1, 2, 3, 4, 5, -1, -1, 6, 7, 8, 9, 10, 11, -1, -1);
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + kHalfBytes));
    const __m256i b =
        _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1), spread);
    const __m256i exponent = _mm256_and_si256(b, _mm256_set1_epi64x(kExponentByte));
    const __m256i sign = _mm256_and_si256(
        _mm256_slli_epi64(b, kDoubleSignShift - kSignShift),
        _mm256_set1_epi64x(static_cast<std::int64_t>(std::uint64_t{1} << kDoubleSignShift)));
    const __m256i fraction = _mm256_and_si256(
        _mm256_slli_epi64(b, kDroppedBits - kFractionShift),
        _mm256_set1_epi64x(static_cast<std::int64_t>(kFractionMask << kDroppedBits)));
    const __m256i biased = _mm256_slli_epi64(
        _mm256_add_epi64(exponent, _mm256_set1_epi64x(kExponentOffset)), kDoubleExponentShift);
    const __m256i zero = _mm256_cmpeq_epi64(exponent, _mm256_setzero_si256());
    const __m256i bits =
        _mm256_andnot_si256(zero, _mm256_or_si256(_mm256_or_si256(sign, fraction), biased));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), bits);
}

[[gnu::target("avx2")]] void decodeNextToEachOther(const std::uint8_t* at, std::size_t available,
                                                   std::size_t count, double* out) noexcept {
    std::size_t k = 0;
    for (; k + kLanes <= count && available - k * kValueBytes >= kHalfBytes + kLoadBytes;
         k += kLanes) {
        decodeFour(at + k * kValueBytes, out + k);
    }
    decodeEach(at, available, kValueBytes, k, count, out);
}

// Four doubles from in, their six bytes each next to each other at at: encodeBits in each lane.
// Writes 28 bytes from at, the last four of them not the values'. Whether none of the four was
// unencodable.
[[gnu::target("avx2")]] bool encodeFour(const double* in, std::uint8_t* at) noexcept {
    const __m256i pack = _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, -1, -1, -1, -1, 0,
                                          1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, -1, -1, -1, -1);
    const __m256i bits = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    const __m256i magnitude =
        _mm256_and_si256(bits, _mm256_set1_epi64x(static_cast<std::int64_t>(kDoubleMagnitude)));
    const __m256i rounded = _mm256_add_epi64(magnitude, _mm256_set1_epi64x(kHalf));
    const __m256i exponent = _mm256_sub_epi64(_mm256_srli_epi64(rounded, kDoubleExponentShift),
                                              _mm256_set1_epi64x(kExponentOffset));
    const __m256i fraction = _mm256_slli_epi64(
        _mm256_and_si256(_mm256_srli_epi64(rounded, kDroppedBits),
                         _mm256_set1_epi64x(static_cast<std::int64_t>(kFractionMask))),
        kFractionShift);
    const __m256i sign = _mm256_slli_epi64(_mm256_srli_epi64(bits, kDoubleSignShift), kSignShift);
    // The magnitude is below 2^63, so the signed comparisons order it as unsigned; a rounded
    // NaN can pass 2^63, but its bytes are never kept.
    const __m256i zero = _mm256_cmpgt_epi64(
        _mm256_set1_epi64x(static_cast<std::int64_t>(kSmallestRounded)), rounded);
    const __m256i packed =
        _mm256_andnot_si256(zero, _mm256_or_si256(_mm256_or_si256(exponent, fraction), sign));
    const __m256i bytes = _mm256_shuffle_epi8(packed, pack);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm256_castsi256_si128(bytes));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + kHalfBytes),
                     _mm256_extracti128_si256(bytes, 1));
    const __m256i beyond = _mm256_cmpgt_epi64(
        magnitude, _mm256_set1_epi64x(static_cast<std::int64_t>(kBeyondLargest - kHalf - 1U)));
    return _mm256_testz_si256(beyond, beyond) != 0;
}

[[gnu::target("avx2")]] bool encodeNextToEachOther(const double* in, std::size_t count,
                                                   std::uint8_t* at) noexcept {
    bool encodable = true;
    std::size_t k = 0;
    // Each four's extra bytes lie within the values' bytes that come after them.
    for (; k + kLanes <= count && (count - k) * kValueBytes >= kHalfBytes + kLoadBytes;
         k += kLanes) {
        encodable &= encodeFour(in + k, at + k * kValueBytes);
    }
    return encodeEach(in, k, count, at, kValueBytes) && encodable;
}

#endif

}  // namespace

void decodeValues(std::span<const std::uint8_t> buffer, const ValueLayout& layout,
                  double* out) noexcept {
    const std::uint8_t* const at = buffer.data() + layout.offset;
    const std::size_t available = buffer.size() - layout.offset;
#if TRIGROUPS_PYTHON_AVX2
    if (layout.stride == kValueBytes && hasAvx2()) {
        decodeNextToEachOther(at, available, layout.count, out);
        return;
    }
#endif
    decodeEach(at, available, layout.stride, 0, layout.count, out);
}

std::optional<EncodeFailure> firstUnencodable(std::span<const double> values) noexcept {
    for (std::size_t k = 0; k < values.size(); ++k) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &values[k], sizeof bits);
        if (unencodable(bits)) {
            const bool finite = (bits & kDoubleMagnitude) < kNotFinite;
            return EncodeFailure{
                k, finite ? real6::kErrorRealOverflow : real6::kErrorInvalidOperation};
        }
    }
    return std::nullopt;
}

bool encodeValues(std::span<const double> values, std::span<std::uint8_t> buffer,
                  const ValueLayout& layout) noexcept {
    std::uint8_t* const at = buffer.data() + layout.offset;
#if TRIGROUPS_PYTHON_AVX2
    if (layout.stride == kValueBytes && hasAvx2()) {
        return encodeNextToEachOther(values.data(), values.size(), at);
    }
#endif
    return encodeEach(values.data(), 0, values.size(), at, layout.stride);
}

}  // namespace trigroups::python
