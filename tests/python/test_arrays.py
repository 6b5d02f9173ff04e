"""decode, encode and encode_into against the exact values and the exact rounding, and the ways a
buffer's values can lie."""
import array
import ctypes
import math
import mmap
import struct
from fractions import Fraction

import numpy
import pytest

import exact
import real6

LARGEST = float(exact.LARGEST)
SMALLEST = float(exact.SMALLEST)


def random_values(generator, count):
    """Six-byte values of every exponent byte, zeros with random bits among them."""
    return [exact.random_bytes(generator) for _ in range(count)]


@pytest.mark.parametrize("count", [0, 1, 3, 4, 5, 7, 8, 9, 4096 * 3 + 1])
def test_decode_gives_each_value_exactly(generator, count):
    values = random_values(generator, count)
    decoded = real6.decode(b"".join(values))
    assert decoded.dtype == numpy.float64 and decoded.shape == (count,)
    for data, x in zip(values, decoded.tolist()):
        assert Fraction(x) == exact.value_of(data), data.hex()
        # A zero is 0.0, whatever its sign bit.
        assert math.copysign(1.0, x) == 1.0 or x != 0


def test_decode_reads_every_exponent_byte_through_each_path(generator):
    # Stride 6 takes four values at a time, the others one at a time: both against the exact values,
    # with the buffer ending right after the last value and with bytes after it.
    values = [bytes([e]) + generator.randbytes(5) for e in range(256) for _ in range(8)]
    expected = [float(exact.value_of(v)) for v in values]
    packed = b"".join(values)
    assert real6.decode(packed).tolist() == expected
    assert real6.decode(packed + b"\xff" * 5, count=len(values)).tolist() == expected
    spread = b"".join(b"\xee" + v + b"\xee" for v in values)
    assert real6.decode(spread, offset=1, stride=8).tolist() == expected


def doubles_to_round(generator):
    """Doubles across the six-byte range and beyond, with the halfway cases between six-byte values
    and the doubles beside them."""
    out = [generator.uniform(1, 2) * 2.0 ** generator.randint(-140, 135) * generator.choice((1, -1))
           for _ in range(3000)]
    for _ in range(1000):
        data = exact.random_bytes(generator, range(1, 256))
        x = exact.value_of(data)
        half = exact.unit_in_last_place(data) / 2
        tie = float(x + half if x > 0 else x - half)
        out += [tie, math.nextafter(tie, 0.0), math.nextafter(tie, math.inf * tie)]
    return out


def test_encode_rounds_to_nearest_with_ties_away_from_zero(generator):
    values = doubles_to_round(generator)
    for x in values:
        try:
            expected = exact.nearest(x)
        except exact.Overflow:
            with pytest.raises(real6.Real6Error) as raised:
                real6.encode([x])
            assert raised.value.code == 205
            continue
        assert real6.encode([x]) == expected, x.hex()
    encodable = [x for x in values if abs(x) < 1.7e38]
    assert real6.encode(encodable) == b"".join(exact.nearest(x) for x in encodable)


THRESHOLDS = [
    (0.0, bytes(6)),
    (-0.0, bytes(6)),
    (5e-324, bytes(6)),
    (SMALLEST, bytes.fromhex("010000000000")),
    (-SMALLEST, bytes.fromhex("010000000080")),
    # Half a unit below the smallest value rounds up to it; anything less is zero.
    (SMALLEST - 2.0**-169, bytes.fromhex("010000000000")),
    (math.nextafter(SMALLEST - 2.0**-169, 0), bytes(6)),
    (SMALLEST / 2, bytes(6)),
    (LARGEST, bytes.fromhex("FFFFFFFFFF7F")),
    (-LARGEST, bytes.fromhex("FFFFFFFFFFFF")),
    (math.nextafter(LARGEST + 2.0**86, 0), bytes.fromhex("FFFFFFFFFF7F")),
    (1 + 2.0**-40, bytes.fromhex("810100000000")),
    (-(1 + 2.0**-40), bytes.fromhex("810100000080")),
    (math.nextafter(1 + 2.0**-40, 0), bytes.fromhex("810000000000")),
    (2 - 2.0**-41, bytes.fromhex("820000000000")),
]


@pytest.mark.parametrize("x, expected", THRESHOLDS)
def test_encode_at_the_thresholds(x, expected):
    assert real6.encode([x]) == expected == exact.nearest(x)
    assert bytes(real6.Real6.from_float(x)) == expected


@pytest.mark.parametrize("x, code", [(LARGEST + 2.0**86, 205), (-(LARGEST + 2.0**86), 205),
                                     (2.0**127, 205), (1e300, 205), (math.inf, 207),
                                     (-math.inf, 207), (math.nan, 207)])
@pytest.mark.parametrize("index", [0, 2, 5, 5001])
def test_encode_names_the_value_that_has_no_form(x, code, index):
    values = numpy.ones(max(index + 3, 8))
    values[index] = x
    values[index + 1] = math.nan  # a later failure is not the one reported
    with pytest.raises(real6.Real6Error) as raised:
        real6.encode(values)
    assert (raised.value.code, raised.value.index) == (code, index)
    assert isinstance(raised.value, ArithmeticError)
    target = bytearray(b"\xaa" * (6 * len(values)))
    with pytest.raises(real6.Real6Error) as raised:
        real6.encode_into(target, values)
    assert (raised.value.code, raised.value.index) == (code, index)
    assert target == b"\xaa" * len(target), "encode_into wrote before it failed"


def test_encode_takes_any_float_array_like():
    expected = b"".join(exact.nearest(x) for x in (1, 2.5, -3, 0.1))
    assert real6.encode([1, 2.5, -3, 0.1]) == expected
    assert real6.encode(numpy.array([[1, 2.5], [-3, 0.1]], ">f8")) == expected
    assert real6.encode(numpy.array([1, 2.5, -3, 0.1], numpy.float32)[:2]) == expected[:12]
    assert real6.encode(numpy.array([0.1, -3, 2.5, 1])[::-1]) == expected
    assert real6.encode(3) == exact.nearest(3)
    assert real6.encode([]) == b""
    with pytest.raises(ValueError):
        real6.encode(["x"])


@pytest.mark.parametrize("offset, stride", [(0, 6), (3, 6), (1, 7), (10, 16), (5, 100)])
@pytest.mark.parametrize("count", [1, 4, 9, 50])
def test_encode_into_writes_only_the_values_bytes(generator, offset, stride, count):
    values = [generator.uniform(-1e6, 1e6) for _ in range(count)]
    size = offset + (count - 1) * stride + 6 + generator.choice((0, 1, 2, 9))
    target = bytearray(generator.randbytes(size))
    expected = bytearray(target)
    for k, x in enumerate(values):
        expected[offset + k * stride:offset + k * stride + 6] = exact.nearest(x)
    assert real6.encode_into(target, values, offset=offset, stride=stride) is None
    assert target == expected
    assert real6.decode(target, offset, stride, count).tolist() == [
        float(exact.value_of(exact.nearest(x))) for x in values]


def test_encode_into_reads_values_that_share_its_buffer():
    # Each value's bytes land on later values, which are read all the same.
    data = numpy.array([1.5, -2.0, 3.0, 0.1, 7.0, 9.0, 11.0, 13.0])
    values = data[:5].copy()
    real6.encode_into(data, data[:5], offset=16)
    assert data.tobytes()[16:46] == real6.encode(values)


@pytest.mark.parametrize("size, offset, stride, fragment", [
    (7, 0, 6, 6), (11, 0, 6, 6), (20, 0, 8, 16), (14, 1, 6, 13), (4, 0, 6, 0), (3, 1, 6, 1)])
def test_decode_refuses_a_trailing_fragment(size, offset, stride, fragment):
    with pytest.raises(ValueError, match=f"at offset {fragment}\\b"):
        real6.decode(bytes(size), offset=offset, stride=stride)
    # Fewer values than the buffer holds leave the fragment unread.
    whole = (size - offset) // stride if size - offset >= 6 else 0
    if whole:
        assert len(real6.decode(bytes(size), offset=offset, stride=stride, count=whole)) == whole


@pytest.mark.parametrize("arguments, error, says", [
    ({"offset": -1}, ValueError, "offset"), ({"offset": 13}, ValueError, "offset"),
    ({"stride": 5}, ValueError, "stride"), ({"stride": 0}, ValueError, "stride"),
    ({"count": -2}, ValueError, "count"), ({"count": 3}, ValueError, "count"),
    ({"count": 2**70}, ValueError, "count"), ({"offset": 2**70}, ValueError, "offset"),
    ({"offset": 1.0}, TypeError, "offset"), ({"count": "1"}, TypeError, "count")])
def test_decode_refuses_a_layout_outside_the_buffer(arguments, error, says):
    with pytest.raises(error, match=says):
        real6.decode(bytes(12), **arguments)


def test_decode_takes_the_layouts_values():
    data = b"".join(exact.nearest(k) for k in range(1, 11))
    assert real6.decode(data, offset=6, stride=12).tolist() == [2, 4, 6, 8, 10]
    assert real6.decode(data, offset=6, stride=12, count=2).tolist() == [2, 4]
    assert real6.decode(data, offset=60).tolist() == []
    assert real6.decode(data, count=0).tolist() == []
    assert real6.decode(data, numpy.int64(54)).tolist() == [10]
    assert real6.decode(data, stride=2**70).tolist() == [1]


def test_every_kind_of_buffer(tmp_path):
    data = b"".join(exact.nearest(x) for x in (1, -2, 0.5, 3))
    expected = [1, -2, 0.5, 3]
    for buffer in (data, bytearray(data), memoryview(data), numpy.frombuffer(data, numpy.uint8),
                   numpy.frombuffer(data, "V6"), array.array("B", data),
                   numpy.frombuffer(data, numpy.uint16).reshape(3, 4)):
        assert real6.decode(buffer).tolist() == expected, type(buffer)
    path = tmp_path / "values.bin"
    path.write_bytes(data)
    with open(path, "rb") as file, mmap.mmap(file.fileno(), 0, access=mmap.ACCESS_READ) as mapped:
        assert real6.decode(mapped).tolist() == expected
        with pytest.raises(TypeError, match="read-only"):
            real6.encode_into(mapped, [9])
        # The buffer is released: the mapping can close.
    with open(path, "r+b") as file, mmap.mmap(file.fileno(), 0) as mapped:
        real6.encode_into(mapped, [7, 8], offset=6)
        mapped.close()
    assert path.read_bytes() == data[:6] + real6.encode([7, 8]) + data[18:]


def test_read_only_and_scattered_buffers_are_refused():
    data = bytes(24)
    for read_only in (data, memoryview(bytearray(data)).toreadonly(),
                      numpy.frombuffer(data, numpy.uint8)):
        with pytest.raises(TypeError, match="read-only"):
            real6.encode_into(read_only, [1.0])
    with pytest.raises(ValueError, match="C-contiguous"):
        real6.decode(memoryview(bytes(48))[::2])
    with pytest.raises(ValueError, match="C-contiguous"):
        real6.encode_into(numpy.zeros((4, 12), numpy.uint8)[:, :6], [1.0])
    with pytest.raises(TypeError):
        real6.decode("810000000000")
    target = bytearray(11)
    with pytest.raises(ValueError, match="holds 1 value"):
        real6.encode_into(target, [1.0, 2.0])
    assert target == bytearray(11)


def test_records_of_a_name_and_a_value(tmp_path):
    record = numpy.dtype([("name", "S10"), ("value", "V6")])
    path = tmp_path / "records.bin"
    path.write_bytes(b"".join(struct.pack("10s", name) + exact.nearest(x)
                              for name, x in ((b"one", 1), (b"tenth", 0.1), (b"big", -1e30))))
    records = numpy.fromfile(path, record)
    values = real6.decode(records["value"])
    assert values.tolist() == [float(exact.value_of(exact.nearest(x))) for x in (1, 0.1, -1e30)]
    assert real6.decode(records, offset=10, stride=records.itemsize).tolist() == values.tolist()
    assert real6.decode(records["value"], count=2).tolist() == values.tolist()[:2]
    real6.encode_into(records["value"], values * 2)
    assert records["name"].tolist() == [b"one", b"tenth", b"big"]
    assert [bytes(v) for v in records["value"]] == [exact.nearest(2 * x) for x in values]
    real6.encode_into(records, [5, 6], offset=10, stride=records.itemsize)
    assert real6.decode(records["value"]).tolist() == [5, 6, values[2] * 2]
    # A field's items are its values: no offset or stride of their own, and in order.
    for arguments in ({"offset": 1}, {"stride": 16}):
        with pytest.raises(ValueError, match="items"):
            real6.decode(records["value"], **arguments)
    with pytest.raises(ValueError, match="C-contiguous"):
        real6.decode(records["value"][::-1])
    with pytest.raises(ValueError, match="holds 3 values"):
        real6.encode_into(records["value"], [1, 2, 3, 4])


@pytest.fixture
def guarded():
    """Writable buffers of a given size that end right before a page that may not be touched, so
    that a loop that reads or writes a byte beyond the buffer fails at once."""
    libc = ctypes.CDLL(None, use_errno=True)
    libc.mmap.restype = ctypes.c_void_p
    libc.mmap.argtypes = [ctypes.c_void_p, ctypes.c_size_t, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_long]
    libc.mprotect.argtypes = [ctypes.c_void_p, ctypes.c_size_t, ctypes.c_int]
    libc.munmap.argtypes = [ctypes.c_void_p, ctypes.c_size_t]
    page = mmap.PAGESIZE
    maps = []

    def buffer(size):
        pages = (size + page - 1) // page + 1
        start = libc.mmap(None, pages * page, mmap.PROT_READ | mmap.PROT_WRITE,
                          mmap.MAP_PRIVATE | mmap.MAP_ANONYMOUS, -1, 0)
        assert start not in (None, ctypes.c_void_p(-1).value)
        maps.append((start, pages * page))
        assert libc.mprotect(start + (pages - 1) * page, page, 0) == 0  # PROT_NONE
        return (ctypes.c_char * size).from_address(start + (pages - 1) * page - size)

    yield buffer
    for start, length in maps:
        libc.munmap(start, length)


@pytest.mark.parametrize("count, offset, stride", [(2048, 0, 6), (2047, 3, 6), (9, 0, 6), (1535, 2, 8), (5, 4, 11)])
def test_nothing_beyond_the_buffer_is_touched(guarded, generator, count, offset, stride):
    size = offset + (count - 1) * stride + 6
    values = [generator.uniform(-1e9, 1e9) for _ in range(count)]
    target = guarded(size)
    real6.encode_into(target, values, offset=offset, stride=stride)
    assert real6.decode(target, offset=offset, stride=stride).tolist() == [
        float(exact.value_of(exact.nearest(x))) for x in values]
    packed = guarded(6 * count)
    ctypes.memmove(packed, real6.encode(values), 6 * count)
    assert real6.decode(packed).tolist() == real6.decode(target, offset=offset, stride=stride).tolist()
