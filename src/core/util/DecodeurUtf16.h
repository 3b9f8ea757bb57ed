// Texts written in UTF-16 or UTF-32, told by their byte-order mark, decoded piece by piece
// into UTF-8 for the Windows-1252 conversion. Pieces may end anywhere, inside a code unit or
// between the two halves of a surrogate pair.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morvix {

enum class FormeUnicode { Utf16LE, Utf16BE, Utf32LE, Utf32BE };

// The form announced by the byte-order mark at the start of `debut`, and the mark's length;
// false when there is none (UTF-8's is not one of these).
bool MarqueUnicode(std::string_view debut, FormeUnicode &forme, size_t &longueurMarque);

// The name of a form as messages give it ("UTF-16LE" ...).
const char *NomForme(FormeUnicode forme);

class DecodeurUtf16 {
  public:
    explicit DecodeurUtf16(FormeUnicode forme) : m_forme(forme) {}

    // Appends the UTF-8 of the complete characters of `octets` to `sortie`; the byte-order
    // mark at the start of the text is dropped, a malformed unit or an unpaired surrogate
    // becomes U+FFFD.
    void Ajoute(std::string_view octets, std::string &sortie);
    // The end of the text: an incomplete unit or a lone high surrogate becomes U+FFFD.
    void Termine(std::string &sortie);

    // Byte offset in the text of the first U+0000, or -1.
    int64_t PremierNul() const { return m_premierNul; }

  private:
    void emet(char32_t c, std::string &sortie);
    void unite(uint32_t u, std::string &sortie);

    FormeUnicode m_forme;
    unsigned char m_partiel[4] = {};
    int m_nbPartiel = 0;
    uint32_t m_haut = 0;    // pending high surrogate, 0 when none
    int64_t m_position = 0; // bytes consumed, partial unit included
    int64_t m_premierNul = -1;
    bool m_debut = true;
};

} // namespace morvix
