#include "cli/png_format.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace vyr::cli {

namespace {

std::array<std::uint32_t, 256> CrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = CrcTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t n = 0; n < size; ++n) c = table[(c ^ data[n]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[5],
              const std::vector<std::uint8_t>& data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutU32(out, Crc32(out.data() + start, out.size() - start));
}

std::uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// Writes the row filtered with filter `type` (1 Sub, 2 Up, 3 Average, 4 Paeth) to `out`.
void FilterRow(int type, const std::uint8_t* row, const std::uint8_t* above, std::size_t bytes,
               std::uint8_t* out) {
    for (std::size_t x = 0; x < bytes; ++x) {
        const int a = x >= 3 ? row[x - 3] : 0;
        const int b = above[x];
        const int c = x >= 3 ? above[x - 3] : 0;
        int predicted = a;
        if (type == 2)
            predicted = b;
        else if (type == 3)
            predicted = (a + b) / 2;
        else if (type == 4)
            predicted = Paeth(a, b, c);
        out[x] = static_cast<std::uint8_t>(row[x] - predicted);
    }
}

long Cost(const std::uint8_t* filtered, std::size_t bytes) {
    long cost = 0;
    for (std::size_t x = 0; x < bytes; ++x)
        cost += filtered[x] < 128 ? filtered[x] : 256 - filtered[x];
    return cost;
}

// Filters tried: None, Sub and Up. On drawn pictures Average and Paeth save
// under a tenth of the size and cost four times the time.
constexpr int kLastFilter = 2;

// Writes the row, preceded by its filter type, with the filter whose output
// has the smallest sum of magnitudes, the usual choice of PNG encoders.
// `above` is a row of zeros for the top row; `trial` holds `bytes` scratch bytes.
void PutFilteredRow(std::uint8_t* out, const std::uint8_t* row, const std::uint8_t* above,
                    std::size_t bytes, std::uint8_t* trial) {
    std::uint8_t* best = out + 1;
    std::copy(row, row + bytes, best);
    long bestCost = Cost(best, bytes);
    out[0] = 0;
    for (int type = 1; type <= kLastFilter && bestCost > 0; ++type) {
        FilterRow(type, row, above, bytes, trial);
        const long cost = Cost(trial, bytes);
        if (cost < bestCost) {
            bestCost = cost;
            out[0] = static_cast<std::uint8_t>(type);
            std::copy(trial, trial + bytes, best);
        }
    }
}

}  // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, const std::uint8_t* rgbBottomUp) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> raw((rowBytes + 1) * height);
    const std::vector<std::uint8_t> zeros(rowBytes, 0);
    std::vector<std::uint8_t> trial(rowBytes);
    for (int y = height - 1; y >= 0; --y) {  // PNG stores the top row first
        const std::uint8_t* row = rgbBottomUp + rowBytes * y;
        const std::uint8_t* above = y + 1 < height ? row + rowBytes : zeros.data();
        PutFilteredRow(&raw[(rowBytes + 1) * (height - 1 - y)], row, above, rowBytes, trial.data());
    }
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutU32(header, static_cast<std::uint32_t>(width));
    PutU32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, filters, no interlace
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", ZlibCompress(raw));
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace vyr::cli
