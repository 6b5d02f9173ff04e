// The loops of decode and encode: each value converted as toDouble and fromDouble convert it,
// on the bits alone and without a branch, so that a million values take about as long as
// copying them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "python/real6_buffers.h"

namespace trigroups::python {

// The layout's values of buffer as doubles, into out (layout.count of them); the layout lies
// in the buffer.
void decodeValues(std::span<const std::uint8_t> buffer, const ValueLayout& layout,
                  double* out) noexcept;

// Where values has a value without a six-byte form: its index, and the error it raises
// (205 beyond the largest value, 207 a NaN or an infinity).
struct EncodeFailure {
    std::size_t index;
    std::uint16_t error;
};

// The first value that has no six-byte form, if any.
[[nodiscard]] std::optional<EncodeFailure> firstUnencodable(
    std::span<const double> values) noexcept;

// Writes the nearest six-byte form of each of values at the layout's places in buffer (the
// layout lies in it, with layout.count == values.size()), and touches no other byte. Whether
// every value had one: where one had none, some six bytes are not its value, and
// firstUnencodable says which.
[[nodiscard]] bool encodeValues(std::span<const double> values, std::span<std::uint8_t> buffer,
                                const ValueLayout& layout) noexcept;

}  // namespace trigroups::python
