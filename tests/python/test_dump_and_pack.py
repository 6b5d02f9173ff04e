"""A round trip through real6-calc dump and pack: the module and the tool read and write the same
bytes."""
import subprocess

import numpy

import exact
import real6


def test_dump_reads_what_encode_wrote_and_pack_writes_what_decode_reads(calc_path, generator, tmp_path):
    values = numpy.array([generator.uniform(-1, 1) * 2.0 ** generator.randint(-127, 126)
                          for _ in range(3000)] + [0.0, -0.0, 1.0, 0.1])
    path = tmp_path / "values.bin"
    path.write_bytes(real6.encode(values))
    dumped = subprocess.run([calc_path, "dump", "--format=hexfloat", str(path)], capture_output=True,
                            text=True, check=True).stdout.splitlines()
    decoded = real6.decode(path.read_bytes())
    assert [line.split()[:2] for line in dumped] == [
        [str(6 * k), real6.Real6(path.read_bytes()[6 * k:6 * k + 6]).hex()] for k in range(len(values))]
    assert [float.fromhex(line.split()[2]) for line in dumped] == decoded.tolist()
    # The shortest texts, packed again, are the same bytes.
    texts = "".join(str(real6.Real6.from_float(x)) + "\n" for x in decoded)
    packed = subprocess.run([calc_path, "pack"], input=texts.encode(), capture_output=True, check=True).stdout
    assert packed == path.read_bytes()


def test_dump_and_decode_take_the_same_layout(calc_path, generator, tmp_path):
    data = b"".join(exact.random_bytes(generator) + generator.randbytes(4) for _ in range(500))
    path = tmp_path / "records.bin"
    path.write_bytes(data)
    dumped = subprocess.run([calc_path, "dump", "--format=exact", "--offset=3", "--stride=10", "--count=400",
                             str(path)], capture_output=True, text=True, check=True).stdout.splitlines()
    decoded = real6.decode(data, offset=3, stride=10, count=400)
    assert len(dumped) == 400
    for line, x in zip(dumped, decoded.tolist()):
        offset, hex_bytes, text = line.split()[:3]
        assert exact.value_of(bytes.fromhex(hex_bytes)) == exact.value_of(data[int(offset):int(offset) + 6])
        assert real6.Real6.from_hex(hex_bytes).exact() == text
        assert float(real6.Real6.from_hex(hex_bytes)) == x
