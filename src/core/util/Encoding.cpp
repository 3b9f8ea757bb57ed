/*
 * Converts between Windows-1252 bytes and Unicode through kHigh, which maps the bytes 0x80..0x9F;
 * every other byte is its own code point. The readers turn bytes into code points and then into
 * UTF-8 or UTF-16. utf8ToCp1252 goes the other way, decoding each UTF-8 sequence by hand and
 * looking its code point up with unicodeToCp1252.
 */
#include "util/Encoding.h"

#include <array>

namespace morvix {

namespace {

// 0x80..0x9F; unassigned bytes keep their own value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

// The length follows the code point's range: U+00E9 takes two bytes, 0xC0 | (0xE9 >> 6) = C3 then
// 0x80 | (0xE9 & 0x3F) = A9.
void appendUtf8(std::string &out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

char32_t cp1252ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0)
        return kHigh[byte - 0x80];
    return byte;
}

int unicodeToCp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    // Only the 32 entries of kHigh lie outside the Latin-1 ranges tested above, so a linear search
    // finds the byte: U+20AC is entry 0 and gives 0x80.
    for (int i = 0; i < 32; ++i)
        if (kHigh[static_cast<size_t>(i)] == cp)
            return 0x80 + i;
    return -1;
}

std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    // An eighth more room is reserved for the bytes above 0x7F, which grow to two or three bytes
    // in UTF-8.
    out.reserve(bytes.size() + bytes.size() / 8);
    appendCp1252AsUtf8(out, bytes);
    return out;
}

void appendCp1252AsUtf8(std::string &out, std::string_view bytes) {
    // Runs of ASCII are copied whole.
    size_t i = 0;
    while (i < bytes.size()) {
        size_t j = i;
        while (j < bytes.size() && static_cast<unsigned char>(bytes[j]) < 0x80)
            ++j;
        out.append(bytes.data() + i, j - i);
        if (j < bytes.size())
            appendUtf8(out, cp1252ToUnicode(static_cast<unsigned char>(bytes[j++])));
        i = j;
    }
}

std::u16string cp1252ToUtf16(std::string_view bytes) {
    std::u16string out;
    cp1252ToUtf16(bytes, out);
    return out;
}

// Each byte maps to one code point below U+10000, so the output has exactly as many UTF-16 units
// as the input has bytes.
void cp1252ToUtf16(std::string_view bytes, std::u16string &out) {
    out.resize(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        out[i] = static_cast<char16_t>(cp1252ToUnicode(static_cast<unsigned char>(bytes[i])));
}

std::string utf8ToCp1252(std::string_view utf8, char replacement) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    const size_t n = utf8.size();
    while (i < n) {
        auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        int len = 0;
        char32_t cp = 0;
        // The lead byte sets the sequence length and its payload bits; a stray continuation byte
        // or 0xF8 and above leaves len at 0, which counts as malformed.
        if ((b & 0xE0) == 0xC0) {
            len = 2;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4;
            cp = b & 0x07;
        }
        bool ok = len > 0 && i + static_cast<size_t>(len) <= n;
        for (int k = 1; ok && k < len; ++k) {
            auto cb = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            if ((cb & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (cb & 0x3F);
        }
        // A malformed or truncated sequence costs one replacement and advances by one byte only,
        // so a valid character right after it is still decoded.
        if (!ok) {
            out.push_back(replacement);
            ++i;
            continue;
        }
        // A well-formed character outside the set, such as U+2192, also becomes `replacement`, but
        // its whole sequence is consumed.
        int mapped = unicodeToCp1252(cp);
        out.push_back(mapped < 0 ? replacement : static_cast<char>(mapped));
        i += static_cast<size_t>(len);
    }
    return out;
}

} // namespace morvix
