/*
 * Decodes UTF-16 and UTF-32 bytes into UTF-8. Ajoute gathers bytes into m_partiel until a whole
 * code unit is there, assembles it in the form's byte order and hands it to unite. unite pairs
 * surrogates and passes each code point to emet, which drops a leading byte-order mark, records
 * where the first NUL is and appends the UTF-8. Termine is called once at the end to flush a
 * partial unit or a pending high surrogate.
 */
#include "util/DecodeurUtf16.h"

#include "util/Encoding.h"

namespace morvix {

namespace {

int largeur(FormeUnicode f) {
    return f == FormeUnicode::Utf16LE || f == FormeUnicode::Utf16BE ? 2 : 4;
}

constexpr char32_t kRemplacement = 0xFFFD;

} // namespace

// Only the first four bytes are compared; a `debut` shorter than a mark gives a shorter substring,
// which cannot match it.
bool MarqueUnicode(std::string_view debut, FormeUnicode &forme, size_t &longueurMarque) {
    // UTF-32LE's mark starts like UTF-16LE's: test it first.
    if (debut.substr(0, 4) == std::string_view("\xFF\xFE\0\0", 4)) {
        forme = FormeUnicode::Utf32LE;
        longueurMarque = 4;
    } else if (debut.substr(0, 4) == std::string_view("\0\0\xFE\xFF", 4)) {
        forme = FormeUnicode::Utf32BE;
        longueurMarque = 4;
    } else if (debut.substr(0, 2) == "\xFF\xFE") {
        forme = FormeUnicode::Utf16LE;
        longueurMarque = 2;
    } else if (debut.substr(0, 2) == "\xFE\xFF") {
        forme = FormeUnicode::Utf16BE;
        longueurMarque = 2;
    } else {
        return false;
    }
    return true;
}

const char *NomForme(FormeUnicode forme) {
    switch (forme) {
    case FormeUnicode::Utf16LE:
        return "UTF-16LE";
    case FormeUnicode::Utf16BE:
        return "UTF-16BE";
    case FormeUnicode::Utf32LE:
        return "UTF-32LE";
    case FormeUnicode::Utf32BE:
        return "UTF-32BE";
    }
    return "";
}

void DecodeurUtf16::emet(char32_t c, std::string &sortie) {
    if (m_debut) {
        m_debut = false;
        if (c == 0xFEFF)
            return;
    }
    // m_position already counts the unit's last byte, so one unit width back is its first byte: a
    // NUL as the third UTF-16 unit ends at byte 6 and is recorded at 4.
    if (c == 0 && m_premierNul < 0)
        m_premierNul = m_position - largeur(m_forme);
    appendUtf8(sortie, c);
}

void DecodeurUtf16::unite(uint32_t u, std::string &sortie) {
    if (largeur(m_forme) == 4) {
        // UTF-32 has no pairs, so a unit above U+10FFFF or in the surrogate range is replaced at
        // once.
        emet(u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF) ? kRemplacement : u, sortie);
        return;
    }
    if (m_haut != 0) {
        const uint32_t haut = m_haut;
        m_haut = 0;
        if (u >= 0xDC00 && u <= 0xDFFF) {
            // High 0xD83D and low 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            emet(0x10000 + ((haut - 0xD800) << 10) + (u - 0xDC00), sortie);
            return;
        }
        // The high half had no low half after it, so it becomes U+FFFD and the current unit is
        // then handled on its own below.
        emet(kRemplacement, sortie);
    }
    if (u >= 0xD800 && u <= 0xDBFF)
        m_haut = u;
    else
        emet(u >= 0xDC00 && u <= 0xDFFF ? kRemplacement : u, sortie);
}

void DecodeurUtf16::Ajoute(std::string_view octets, std::string &sortie) {
    const int n = largeur(m_forme);
    const bool petit = m_forme == FormeUnicode::Utf16LE || m_forme == FormeUnicode::Utf32LE;
    sortie.reserve(sortie.size() + octets.size());
    for (char ch : octets) {
        m_partiel[m_nbPartiel++] = static_cast<unsigned char>(ch);
        ++m_position;
        if (m_nbPartiel < n)
            continue;
        uint32_t u = 0;
        // Bytes are shifted in most significant first, reading m_partiel backwards for the
        // little-endian forms: 41 00 in UTF-16LE gives 0x0041.
        for (int i = 0; i < n; ++i)
            u = (u << 8) | m_partiel[petit ? n - 1 - i : i];
        m_nbPartiel = 0;
        unite(u, sortie);
    }
}

void DecodeurUtf16::Termine(std::string &sortie) {
    // A lone high surrogate and a truncated unit left together give a single U+FFFD.
    if (m_haut != 0 || m_nbPartiel > 0) {
        m_haut = 0;
        m_nbPartiel = 0;
        emet(kRemplacement, sortie);
    }
}

} // namespace morvix
