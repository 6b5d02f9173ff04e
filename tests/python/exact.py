"""Six-byte values worked out exactly with fractions.Fraction, from the layout alone.

Byte 0 is the exponent byte e, biased by 129, and 0 means zero whatever the other bits hold;
bytes 1 to 5 hold the 39-bit fraction f, least significant byte first, and bit 7 of byte 5 is
the sign s. The value is (-1)^s * (1 + f / 2^39) * 2^(e - 129).
"""
from fractions import Fraction

FRACTION_BITS = 39
BIAS = 129
LARGEST = (2 - Fraction(1, 2**39)) * Fraction(2) ** 126
SMALLEST = Fraction(1, 2**128)


def value_of(data):
    """The exact value of six bytes."""
    exponent = data[0]
    if exponent == 0:
        return Fraction(0)
    fraction = int.from_bytes(data[1:6], "little") & (2**FRACTION_BITS - 1)
    magnitude = Fraction(2**FRACTION_BITS + fraction, 2**FRACTION_BITS) * Fraction(2) ** (exponent - BIAS)
    return -magnitude if data[5] & 0x80 else magnitude


def bytes_of(exponent, significand, negative):
    """The six bytes of exponent byte 1..255 and a 40-bit significand with its top bit set."""
    fraction = significand - 2**FRACTION_BITS
    return bytes([exponent]) + (fraction | (2**FRACTION_BITS if negative else 0)).to_bytes(5, "little")


def power_of_two_below(magnitude):
    """p with 2^p <= magnitude < 2^(p + 1), for a magnitude above 0."""
    p = magnitude.numerator.bit_length() - magnitude.denominator.bit_length()
    return p if Fraction(2) ** p <= magnitude else p - 1


class Overflow(Exception):
    """The value rounds beyond the largest six-byte value."""


def nearest(x):
    """The six bytes of the value nearest x, an exact half going away from zero, then an exponent
    byte of 0 or less as zero; Overflow for one of 256 or more."""
    x = Fraction(x)
    if x == 0:
        return bytes(6)
    magnitude = abs(x)
    p = power_of_two_below(magnitude)
    scaled = magnitude / Fraction(2) ** (p - FRACTION_BITS)
    significand = int(scaled + Fraction(1, 2))
    if significand == 2 ** (FRACTION_BITS + 1):
        significand //= 2
        p += 1
    exponent = p + BIAS
    if exponent <= 0:
        return bytes(6)
    if exponent >= 256:
        raise Overflow(x)
    return bytes_of(exponent, significand, x < 0)


def unit_in_last_place(data):
    """The distance from the six-byte value to the next one of greater magnitude."""
    return Fraction(2) ** (data[0] - BIAS - FRACTION_BITS)


def decimal_text(x):
    """x exactly as a decimal, for a fraction whose denominator has no prime factor but 2 and 5."""
    x = Fraction(x)
    digits = 0
    while (x * 10**digits).denominator != 1:
        digits += 1
    whole = abs(x.numerator * 10**digits // x.denominator)
    sign = "-" if x < 0 else ""
    if digits == 0:
        return f"{sign}{whole}"
    text = str(whole).rjust(digits + 1, "0")
    return f"{sign}{text[:-digits]}.{text[-digits:]}"


def random_bytes(generator, exponents=range(256)):
    """Six random bytes with the exponent byte drawn from exponents: with 0, a zero whose other
    bits are random."""
    return bytes([generator.choice(exponents)]) + generator.randbytes(5)
