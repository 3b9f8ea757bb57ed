/*
 * Builds byte-comparable sort keys for Windows-1252 text with ICU's French collator: the text is
 * converted to UTF-16, its ICU key is written into the output, and the original bytes follow a
 * 0x00 separator so that equal collation keys still order by raw bytes. When the constructor could
 * not open the collator, a key is just the separator followed by the bytes. sortKey uses fresh
 * buffers, while appendSortKey reuses the member UTF-16 buffer.
 */
#include "util/FrenchCollator.h"

#include "util/Encoding.h"

#include <unicode/ucol.h>

#include <algorithm>

namespace morvix {

FrenchCollator::FrenchCollator() {
    UErrorCode status = U_ZERO_ERROR;
    m_collator = ucol_open("fr", &status);
    // A collator ICU may have returned despite the failure is closed, so a null m_collator is what
    // ok() reports.
    if (U_FAILURE(status)) {
        if (m_collator)
            ucol_close(m_collator);
        m_collator = nullptr;
    }
}

FrenchCollator::~FrenchCollator() {
    if (m_collator)
        ucol_close(m_collator);
}

namespace {

void appendKey(const UCollator *collator, std::string_view cp1252, std::u16string &text,
               std::string &out) {
    cp1252ToUtf16(cp1252, text);
    const size_t at = out.size();
    if (collator) {
        const auto *chars = reinterpret_cast<const UChar *>(text.data());
        const auto length = static_cast<int32_t>(text.size());
        // First guess: 4 bytes per UTF-16 unit plus 32 (a 3-unit word gets 44); when ICU needs
        // more it returns the length, and the second call gets exactly that room.
        auto room = static_cast<int32_t>(text.size() * 4 + 32);
        out.resize(at + static_cast<size_t>(room));
        int32_t n = ucol_getSortKey(collator, chars, length,
                                    reinterpret_cast<uint8_t *>(out.data() + at), room);
        if (n > room) {
            room = n;
            out.resize(at + static_cast<size_t>(room));
            n = ucol_getSortKey(collator, chars, length,
                                reinterpret_cast<uint8_t *>(out.data() + at), room);
        }
        // n counts the terminating NUL, which serves as the separator.
        out.resize(at + static_cast<size_t>(std::clamp(n, 0, room)));
    }
    // Adds the separator when there is no key (no collator) or the key does not end in NUL.
    if (out.size() == at || out.back() != '\0')
        out.push_back('\0');
    out.append(cp1252);
}

} // namespace

std::string FrenchCollator::sortKey(std::string_view cp1252) const {
    std::u16string text;
    std::string key;
    appendKey(m_collator, cp1252, text, key);
    return key;
}

void FrenchCollator::appendSortKey(std::string_view cp1252, std::string &out) {
    appendKey(m_collator, cp1252, m_text, out);
}

int FrenchCollator::compare(std::string_view a, std::string_view b) const {
    // The full keys, graphy bytes included, are compared, so 0 comes only from identical inputs.
    int c = sortKey(a).compare(sortKey(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace morvix
