// A program that uses trigroups' six-byte real as an installed library, through CMake (this
// folder's CMakeLists.txt) or through pkg-config:
//   c++ -std=c++20 real6_example.cpp $(pkg-config --cflags --libs trigroups-real6)
// It reads a value from six bytes as a legacy record holds them, computes with it as trigroups
// does, converts to and from text and double, and shows the errors. It prints:
//   bytes 870000000048 are 100, as a double 100
//   0.1 is the nearest 7DCDCCCCCC4C, exactly 0.1000000000000227373675443232059478759765625
//   100 * 0.1 = 10 (0x1.4p+3)
//   100 / 0 gives error 200
//   fromDouble(3.25) = 820000000050, fromDouble(1e39) gives error 205
//   parse("12 apples") reads no number
#include <trigroups/real6.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>

namespace real6 = trigroups::real6;

int main() {
    // 100 = 1.5625 * 2^6: exponent byte 129 + 6, then the fraction 0.5625 with its top bits
    // in byte 5.
    const real6::Real6 record{{0x87, 0x00, 0x00, 0x00, 0x00, 0x48}};
    std::printf("bytes %s are %s, as a double %.17g\n", real6::toHexBytes(record).c_str(),
                real6::toShortest(record).c_str(), real6::toDouble(record));

    const std::optional<real6::Real6Result> tenth = real6::parse("0.1");
    if (!tenth || tenth->error != 0) {
        return 1;
    }
    std::printf("0.1 is the nearest %s, exactly %s\n", real6::toHexBytes(tenth->value).c_str(),
                real6::toExact(tenth->value).c_str());

    const real6::Real6Result product = real6::tryMultiply(record, tenth->value);
    if (product.error != 0) {
        return 1;
    }
    // The texts can go into an area of the caller's, without allocating.
    std::array<char, real6::kLongestText> hexfloat{};
    const std::size_t length = real6::writeHexfloat(product.value, hexfloat);
    std::printf("100 * 0.1 = %s (%.*s)\n", real6::toShortest(product.value).c_str(),
                static_cast<int>(length), hexfloat.data());

    const real6::Real6Result quotient = real6::tryDivide(record, real6::Real6{});
    std::printf("100 / 0 gives error %u\n", static_cast<unsigned>(quotient.error));

    const real6::Real6Result small = real6::fromDouble(3.25);
    const real6::Real6Result large = real6::fromDouble(1e39);
    std::printf("fromDouble(3.25) = %s, fromDouble(1e39) gives error %u\n",
                real6::toHexBytes(small.value).c_str(), static_cast<unsigned>(large.error));

    std::printf("parse(\"12 apples\") reads %s\n",
                real6::parse("12 apples") ? "a number" : "no number");
    return 0;
}
