// UTF-16 and UTF-32 texts: decoded alike whatever the pieces, always into valid UTF-8, and
// any Windows-1252 text written in one of the forms decodes back to itself.
#include "util/ConversionEntree.h"
#include "util/DecodeurUtf16.h"
#include "util/Encoding.h"

#include <cstdint>
#include <string>
#include <string_view>

using namespace morvix;

namespace {

std::string decode(FormeUnicode forme, std::string_view octets, size_t pas, int64_t &nul) {
    DecodeurUtf16 d(forme);
    std::string sortie;
    for (size_t i = 0; i < octets.size(); i += pas)
        d.Ajoute(octets.substr(i, pas), sortie);
    d.Termine(sortie);
    nul = d.PremierNul();
    return sortie;
}

std::string encode(std::string_view cp1252, FormeUnicode forme) {
    const bool seize = forme == FormeUnicode::Utf16LE || forme == FormeUnicode::Utf16BE;
    const bool petit = forme == FormeUnicode::Utf16LE || forme == FormeUnicode::Utf32LE;
    const int n = seize ? 2 : 4;
    std::string s;
    for (unsigned char b : cp1252) {
        const char32_t c = cp1252ToUnicode(b);
        for (int i = 0; i < n; ++i)
            s += static_cast<char>(c >> (8 * (petit ? i : n - 1 - i)));
    }
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    const auto forme = static_cast<FormeUnicode>(data[0] % 4);
    const size_t pas = 1 + data[0] / 4 % 7;
    const std::string_view octets(reinterpret_cast<const char *>(data + 1), size - 1);
    int64_t nulEntier = 0, nulMorceaux = 0;
    const std::string entier = decode(forme, octets, octets.size() + 1, nulEntier);
    if (decode(forme, octets, pas, nulMorceaux) != entier || nulEntier != nulMorceaux)
        __builtin_trap();
    ValidateurUtf8 v;
    v.Ajoute(entier);
    if (!v.Valide())
        __builtin_trap();
    // Round trip of the bytes read as Windows-1252, without a leading mark (it is dropped).
    if (!octets.empty() && octets[0] != '\0') {
        const std::string utf8 = decode(forme, encode(octets, forme), pas, nulMorceaux);
        if (utf8 != cp1252ToUtf8(octets))
            __builtin_trap();
    }
    return 0;
}
