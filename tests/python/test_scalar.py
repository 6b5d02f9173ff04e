"""real6.Real6: its constructors and texts against the exact values, its order and hash as the
program compares, and its arithmetic against real6-calc."""
import copy
import math
import pickle
from fractions import Fraction

import pytest

import exact
import real6
from real6 import Real6, Real6Error

JUNK_ZEROS = [bytes.fromhex(h) for h in ("000000000000", "000000000080", "00FF00000000",
                                         "00123456789A", "000000000001", "00FFFFFFFF7F")]


def test_the_bytes_come_back_as_given(generator):
    for _ in range(2000):
        data = exact.random_bytes(generator)
        r = Real6(data)
        assert bytes(r) == data and r.hex() == data.hex().upper()
        assert Real6.from_hex(data.hex()) == r and bytes(Real6.from_hex(data.hex().lower())) == data
        assert Fraction(float(r)) == exact.value_of(data)
        assert bool(r) == (data[0] != 0)
        assert pickle.loads(pickle.dumps(r)).hex() == r.hex()
        assert copy.deepcopy(r) is r


@pytest.mark.parametrize("bad", [b"", bytes(5), bytes(7)])
def test_real6_takes_six_bytes(bad):
    with pytest.raises(ValueError):
        Real6(bad)


@pytest.mark.parametrize("text", ["", "81000000000", "8100000000000", "81000000000G", " 810000000000", "0x8100000000"])
def test_from_hex_takes_twelve_digits(text):
    with pytest.raises(ValueError):
        Real6.from_hex(text)


def test_texts_read_back(generator):
    for _ in range(2000):
        data = exact.random_bytes(generator, range(1, 256))
        r = Real6(data)
        assert Fraction(r.exact()) == exact.value_of(data)
        assert Real6.nearest(str(r)).hex() == r.hex()
        assert Real6.nearest(r.hexfloat()).hex() == r.hex()
        assert float.fromhex(r.hexfloat()) == float(r)
        assert eval(repr(r)).hex() == r.hex()
        # Shortest: neither neighbour of the value with one significant digit fewer reads back.
        mantissa = str(r).split("e")[0].lstrip("-")
        digits = len(mantissa.replace(".", "").lstrip("0").rstrip("0") if "." in mantissa
                     else mantissa.rstrip("0"))
        magnitude = abs(exact.value_of(data))
        scale = Fraction(10) ** (digits - 1 - math.floor(math.log10(magnitude)) - 1)
        for neighbour in (math.floor(magnitude * scale), math.ceil(magnitude * scale)):
            if digits > 1 and neighbour:
                assert exact.nearest(neighbour / scale) != exact.nearest(magnitude), str(r)


@pytest.mark.parametrize("data, shortest, hexfloat", [
    ("810000000000", "1", "0x1p+0"), ("820000000040", "3", "0x1.8p+1"),
    ("7DCDCCCCCC4C", "0.1", "0x1.999999999ap-4"), ("010000000080", "-2.938735877056e-39", "-0x1p-128"),
    ("000000000000", "0", "0x0p+0")])
def test_known_texts(data, shortest, hexfloat):
    r = Real6.from_hex(data)
    assert (str(r), r.hexfloat()) == (shortest, hexfloat)


@pytest.mark.parametrize("data", JUNK_ZEROS)
def test_a_zero_keeps_its_bits(data):
    r = Real6(data)
    assert float(r) == 0.0 and math.copysign(1.0, float(r)) == 1.0
    assert eval(repr(r)).hex() == r.hex()
    assert not r


def test_nearest_rounds_exactly(generator):
    texts = []
    for _ in range(1500):
        data = exact.random_bytes(generator, range(1, 256))
        x = exact.value_of(data)
        half = exact.unit_in_last_place(data) / 2
        tie = x + half if x > 0 else x - half
        tiny = Fraction(1, 10**200)
        texts += [exact.decimal_text(tie), exact.decimal_text(tie - tiny), exact.decimal_text(tie + tiny)]
        texts.append(f"{generator.randint(1, 10**30)}e{generator.randint(-70, 40)}")
    for text in texts:
        try:
            expected = exact.nearest(Fraction(text))
        except exact.Overflow:
            with pytest.raises(Real6Error) as raised:
                Real6.nearest(text)
            assert raised.value.code == 205 and raised.value.index is None
            continue
        assert bytes(Real6.nearest(text)) == expected, text


@pytest.mark.parametrize("text", ["", " 1", "1 ", "1e", "0x10", "--1", "1.2.3", "inf", "nan", "1" * 1001])
def test_nearest_refuses_what_is_not_a_number(text):
    with pytest.raises(ValueError):
        Real6.nearest(text)


def test_from_int_and_from_float():
    assert Real6.from_int(-2147483648).hex() == "A00000000080"
    assert Real6.from_int(35).hex() == "86000000000C"
    for n in (2**31, -(2**31) - 1):
        with pytest.raises(ValueError):
            Real6.from_int(n)
    assert Real6.from_float(0.1).hex() == "7DCDCCCCCC4C"
    assert Real6.from_float(3).hex() == "820000000040"
    for x, code in ((math.nan, 207), (math.inf, 207), (1e39, 205)):
        with pytest.raises(Real6Error) as raised:
            Real6.from_float(x)
        assert raised.value.code == code


def program_order(a, b):
    """The program's compare, from the layout: the sign bits first, then the magnitudes, in
    which every zero is the same."""
    sa, sb = a[5] >> 7, b[5] >> 7
    if sa != sb:
        return -1 if sa else 1
    ma = (a[0], int.from_bytes(a[1:6], "little") & (2**39 - 1)) if a[0] else (0, 0)
    mb = (b[0], int.from_bytes(b[1:6], "little") & (2**39 - 1)) if b[0] else (0, 0)
    order = (ma > mb) - (ma < mb)
    return -order if sa else order


def test_order_and_hash_as_the_program_compares(generator):
    values = JUNK_ZEROS + [exact.random_bytes(generator) for _ in range(300)]
    values += [v[:1] + bytes(5) for v in values[:40]]  # equal fractions, other exponents
    for a in values:
        for b in values:
            x, y = Real6(a), Real6(b)
            order = program_order(a, b)
            assert [x < y, x == y, x > y] == [order < 0, order == 0, order > 0], (a.hex(), b.hex())
            assert [x <= y, x != y, x >= y] == [order <= 0, order != 0, order >= 0]
            if order == 0:
                assert hash(x) == hash(y)
    assert Real6.from_hex("000000000000") > Real6.from_hex("000000000080")
    assert Real6.from_hex("000000000000") == Real6.from_hex("00FF00000000")
    assert len({Real6(z) for z in JUNK_ZEROS}) == 2
    assert Real6.from_int(1) != 1 and not (Real6.from_int(1) == 1.0)
    with pytest.raises(TypeError):
        Real6.from_int(1) < 1
    with pytest.raises(TypeError):
        Real6.from_int(1) + 1


def operands(generator, count):
    """Pairs of values for the arithmetic: random bytes, exponents close to each other, near the
    ends of the range, and zeros with junk bits."""
    pairs = []
    for _ in range(count):
        a = exact.random_bytes(generator)
        kind = generator.randrange(4)
        if kind == 0:
            b = exact.random_bytes(generator)
        elif kind == 1:
            b = bytes([max(1, min(255, a[0] + generator.randint(-42, 42)))]) + generator.randbytes(5)
        elif kind == 2:
            b = exact.random_bytes(generator, list(range(1, 8)) + list(range(248, 256)))
        else:
            b = generator.choice(JUNK_ZEROS)
        pairs.append((a, b) if generator.randrange(2) else (b, a))
    return pairs


OPERATIONS = {"add": lambda a, b: a + b, "subtract": lambda a, b: a - b,
              "multiply": lambda a, b: a * b, "divide": lambda a, b: a / b}


def answer(compute):
    try:
        result = compute()
    except Real6Error as error:
        assert error.index is None
        return f"error {error.code}"
    return result.hex() if isinstance(result, Real6) else str(result)


def test_arithmetic_as_real6_calc_computes_it(calc, generator):
    lines, ours = [], []
    for a, b in operands(generator, 4000):
        x, y = Real6(a), Real6(b)
        for verb, operation in OPERATIONS.items():
            lines.append(f"{verb} {a.hex()} {b.hex()}")
            ours.append(answer(lambda: operation(x, y)))
        lines.append(f"compare {a.hex()} {b.hex()}")
        ours.append("less" if x < y else "greater" if x > y else "equal")
        lines += [f"sqrt {a.hex()}", f"trunc {a.hex()}"]
        ours += [answer(x.sqrt), answer(lambda: math.trunc(x))]
    for line, theirs, mine in zip(lines, calc(lines), ours):
        assert mine == theirs.upper() or mine == theirs, line


def test_errors_carry_the_programs_numbers():
    one, zero = Real6.from_int(1), Real6.from_hex("00FF00000000")
    largest = Real6.from_hex("FFFFFFFFFF7F")
    cases = [(lambda: one / zero, 200), (lambda: zero / zero, 200), (lambda: largest + largest, 205),
             (lambda: largest * Real6.from_int(2), 205), (lambda: Real6.from_int(-1).sqrt(), 207),
             (lambda: math.trunc(Real6.nearest("2147483648")), 207), (lambda: int(Real6.nearest("-2147483649")), 207)]
    for compute, code in cases:
        with pytest.raises(Real6Error) as raised:
            compute()
        assert raised.value.code == code and f"error {code}" in str(raised.value)
    assert math.trunc(Real6.nearest("2147483647.5")) == 2147483647
    assert math.trunc(Real6.nearest("-2147483648.5")) == -2147483648
    assert (zero + one).hex() == one.hex() and (one + zero).hex() == one.hex()


def test_the_calculators_vectors(calc_path):
    """The calculator's own test vectors, through the module where it has the verb."""
    import os
    folder = os.path.join(os.path.dirname(__file__), "..", "tools")
    checked = 0
    for name in ("real6_calc", "real6_calc_valid", "real6_calc_exact"):
        with open(os.path.join(folder, name + "_input.txt"), encoding="utf-8") as f:
            inputs = f.read().split("\n")[:-1]
        with open(os.path.join(folder, name + "_expected.txt"), encoding="utf-8") as f:
            expected = f.read().split("\n")[:-1]
        for line, want in zip(inputs, expected):
            words = line.split()
            if not words:
                continue
            verb, rest = words[0], words[1:]
            if verb == "nearest":
                text = line.split("nearest", 1)[1][1:]
                if want == "invalid":
                    with pytest.raises(ValueError):
                        Real6.nearest(text)
                else:
                    assert answer(lambda: Real6.nearest(text)) == want, line
                checked += 1
            elif want != "invalid" and verb in OPERATIONS and len(rest) == 2:
                x, y = Real6.from_hex(rest[0]), Real6.from_hex(rest[1])
                assert answer(lambda: OPERATIONS[verb](x, y)) == want, line
                checked += 1
            elif want != "invalid" and len(rest) == 1 and verb in ("sqrt", "trunc", "fromInt32", "compare",
                                                                    "shortest", "exact", "hexfloat", "hex"):
                if verb == "fromInt32":
                    got = Real6.from_int(int(rest[0])).hex()
                else:
                    x = Real6.from_hex(rest[0])
                    got = answer({"sqrt": x.sqrt, "trunc": lambda: math.trunc(x), "shortest": lambda: str(x),
                                  "exact": x.exact, "hexfloat": x.hexfloat, "hex": x.hex}[verb])
                assert got == want, line
                checked += 1
            elif want != "invalid" and verb == "compare" and len(rest) == 2:
                x, y = Real6.from_hex(rest[0]), Real6.from_hex(rest[1])
                assert ("less" if x < y else "greater" if x > y else "equal") == want, line
                checked += 1
    assert checked > 60
