#pragma once
// Decodes a PNG file with Python's zlib, an implementation independent of
// ours: checks the signature and every chunk's CRC, inflates the data,
// undoes the row filters and returns the RGB bytes, top row first, with the
// width and height. Empty when Python is not there (the caller skips).
#include <filesystem>
#include <string>

#include "run_program.h"

namespace vyr::test {

struct DecodedPng {
    bool ran = false;  // python3 was found and ran
    bool ok = false;
    int width = 0, height = 0;
    std::string rgb;  // top row first
    std::string error;
};

inline const char* kPngDecoder = R"(
import struct, sys, zlib
d = open(sys.argv[1], 'rb').read()
assert d[:8] == b'\x89PNG\r\n\x1a\n', 'signature'
p, idat, w, h = 8, b'', 0, 0
while p < len(d):
    n, = struct.unpack('>I', d[p:p+4]); t = d[p+4:p+8]; data = d[p+8:p+8+n]
    crc, = struct.unpack('>I', d[p+8+n:p+12+n])
    assert zlib.crc32(t + data) == crc, 'crc of ' + str(t)
    if t == b'IHDR':
        w, h, depth, colour, comp, filt, lace = struct.unpack('>IIBBBBB', data)
        assert (depth, colour, comp, filt, lace) == (8, 2, 0, 0, 0), 'header'
    elif t == b'IDAT': idat += data
    p += 12 + n
assert t == b'IEND', 'last chunk'
raw = zlib.decompress(idat)
stride = w * 3
assert len(raw) == h * (stride + 1), 'data size'
prev = bytearray(stride); out = bytearray()
for y in range(h):
    f = raw[y * (stride + 1)]; line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for x in range(stride):
        a = line[x - 3] if x >= 3 else 0; b = prev[x]; c = prev[x - 3] if x >= 3 else 0
        if f == 1: q = a
        elif f == 2: q = b
        elif f == 3: q = (a + b) // 2
        elif f == 4:
            pp = a + b - c; pa, pb, pc = abs(pp - a), abs(pp - b), abs(pp - c)
            q = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
        else: q = 0
        line[x] = (line[x] + q) & 255
    out += line; prev = line
sys.stdout.write('%d %d\n' % (w, h)); sys.stdout.flush()
sys.stdout.buffer.write(bytes(out))
)";

inline DecodedPng DecodePng(const std::filesystem::path& png) {
    DecodedPng result;
    const char* python = "/usr/bin/python3";
    if (!std::filesystem::exists(python)) return result;
    const ProgramRun run = RunProgram(python, {"-c", kPngDecoder, png.string()});
    result.ran = true;
    if (run.status != 0) {
        result.error = run.err;
        return result;
    }
    const std::size_t eol = run.out.find('\n');
    std::istringstream size(run.out.substr(0, eol));
    size >> result.width >> result.height;
    result.rgb = run.out.substr(eol + 1);
    result.ok = true;
    return result;
}

}  // namespace vyr::test
