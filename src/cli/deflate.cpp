// A small deflate encoder (RFC 1951): greedy LZ77 over a 32 KiB window with a
// hash of three bytes, written as one block with the fixed Huffman codes.
// Pictures of a few colours on a plain background shrink well this way.
#include <array>
#include <cstddef>

#include "cli/png_format.h"

namespace vyr::cli {

namespace {

constexpr int kWindow = 32768;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kHashBits = 15;
constexpr int kMaxChain = 8;    // candidates tried per position
constexpr int kMaxInsert = 32;  // matches longer than this are not hashed throughout

constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                             15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                             67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

class BitWriter {
  public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : m_out(out) {}
    // Writes the low `count` bits of `bits`, least significant first.
    void Put(std::uint32_t bits, int count) {
        m_acc |= static_cast<std::uint64_t>(bits) << m_count;
        m_count += count;
        while (m_count >= 8) {
            m_out.push_back(static_cast<std::uint8_t>(m_acc));
            m_acc >>= 8;
            m_count -= 8;
        }
    }
    // Huffman codes go most significant bit first.
    void PutCode(std::uint32_t code, int length) { Put(Reversed(code, length), length); }
    static std::uint32_t Reversed(std::uint32_t code, int length) {
        std::uint32_t reversed = 0;
        for (int b = 0; b < length; ++b) reversed |= ((code >> b) & 1u) << (length - 1 - b);
        return reversed;
    }
    void Finish() {
        if (m_count > 0) m_out.push_back(static_cast<std::uint8_t>(m_acc));
        m_acc = 0;
        m_count = 0;
    }

  private:
    std::vector<std::uint8_t>& m_out;
    std::uint64_t m_acc = 0;
    int m_count = 0;
};

struct FixedCode {
    std::uint16_t bits;  // already reversed for the bit writer
    std::uint8_t length;
};

// The fixed literal/length codes of the symbols 0 .. 287.
std::array<FixedCode, 288> FixedLitLenCodes() {
    std::array<FixedCode, 288> codes{};
    for (int s = 0; s < 288; ++s) {
        int code = 0, length = 0;
        if (s < 144)
            code = 0x30 + s, length = 8;
        else if (s < 256)
            code = 0x190 + s - 144, length = 9;
        else if (s < 280)
            code = s - 256, length = 7;
        else
            code = 0xC0 + s - 280, length = 8;
        codes[s] = {static_cast<std::uint16_t>(BitWriter::Reversed(code, length)),
                    static_cast<std::uint8_t>(length)};
    }
    return codes;
}

void PutLitLen(BitWriter& w, int symbol) {
    static const std::array<FixedCode, 288> codes = FixedLitLenCodes();
    w.Put(codes[symbol].bits, codes[symbol].length);
}

void PutMatch(BitWriter& w, int length, int distance) {
    int l = 28;
    while (kLengthBase[l] > length) --l;
    PutLitLen(w, 257 + l);
    w.Put(length - kLengthBase[l], kLengthExtra[l]);
    int d = 29;
    while (kDistBase[d] > distance) --d;
    w.PutCode(d, 5);
    w.Put(distance - kDistBase[d], kDistExtra[d]);
}

std::uint32_t Hash3(const std::uint8_t* p) {
    const std::uint32_t v = p[0] | p[1] << 8 | p[2] << 16;
    return (v * 2654435761u) >> (32 - kHashBits);
}

void Deflate(const std::vector<std::uint8_t>& in, BitWriter& w) {
    w.Put(1, 1);  // final block
    w.Put(1, 2);  // fixed Huffman codes
    const int n = static_cast<int>(in.size());
    std::vector<int> head(1 << kHashBits, -1);
    std::vector<int> prev(kWindow, -1);
    auto insert = [&](int at) {
        if (at + kMinMatch > n) return;
        const std::uint32_t h = Hash3(&in[at]);
        prev[at % kWindow] = head[h];
        head[h] = at;
    };
    int i = 0;
    while (i < n) {
        int bestLen = 0, bestDist = 0;
        if (i + kMinMatch <= n) {
            const int limit = std::min(kMaxMatch, n - i);
            int candidate = head[Hash3(&in[i])];
            for (int tries = 0; candidate >= 0 && i - candidate <= kWindow && tries < kMaxChain;
                 ++tries) {
                int len = 0;
                while (len < limit && in[candidate + len] == in[i + len]) ++len;
                if (len > bestLen) bestLen = len, bestDist = i - candidate;
                if (len == limit) break;
                const int next = prev[candidate % kWindow];
                if (next >= candidate) break;  // the slot was reused by a newer position
                candidate = next;
            }
        }
        if (bestLen >= kMinMatch) {
            PutMatch(w, bestLen, bestDist);
            // Long matches are runs: their last positions are all a later match needs.
            for (int k = bestLen > kMaxInsert ? bestLen - kMinMatch : 0; k < bestLen; ++k)
                insert(i + k);
            i += bestLen;
        } else {
            PutLitLen(w, in[i]);
            insert(i);
            ++i;
        }
    }
    PutLitLen(w, 256);  // end of block
    w.Finish();
}

std::uint32_t Adler32(const std::vector<std::uint8_t>& data) {
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

}  // namespace

std::vector<std::uint8_t> ZlibCompress(const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out = {0x78, 0x01};  // deflate, 32 KiB window, no dictionary
    out.reserve(data.size() / 8 + 64);
    BitWriter w(out);
    Deflate(data, w);
    const std::uint32_t adler = Adler32(data);
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(adler >> shift));
    return out;
}

}  // namespace vyr::cli
