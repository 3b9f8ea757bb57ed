/*
 * Writes doubles as the shortest decimal text that reads back as the same value and checks whether
 * a shown text reads back as exactly a given double, both through std::to_chars and
 * std::from_chars, which ignore the locale.
 */
#include "util/NombresExacts.h"

#include <charconv>
#include <cmath>

namespace morvix {

std::string ReelCourt(double v) {
    if (std::isnan(v))
        return "nan";
    if (std::isinf(v))
        return v > 0 ? "inf" : "-inf";
    char s[64];
    const auto [fin, ec] = std::to_chars(s, s + sizeof s, v);
    // to_chars with no format gives the shortest round-trip text; on error the result is empty.
    return ec == std::errc() ? std::string(s, fin) : std::string();
}

bool DitExactement(std::string_view texte, double v) {
    while (!texte.empty() && (texte.front() == ' ' || texte.front() == '\t'))
        texte.remove_prefix(1);
    while (!texte.empty() && (texte.back() == ' ' || texte.back() == '\t'))
        texte.remove_suffix(1);
    if (texte.empty() || texte.size() > 64)
        return false;
    std::string t(texte);
    for (char &c : t)
        if (c == ',')
            c = '.';
    double lu = 0;
    // from_chars rejects a leading '+', so it is skipped: "+1,5" becomes "1.5" and is read as 1.5;
    // any trailing text such as "1.5x" fails the end check.
    const char *debut = t.data() + (t.front() == '+' ? 1 : 0);
    const auto [fin, ec] = std::from_chars(debut, t.data() + t.size(), lu);
    return ec == std::errc() && fin == t.data() + t.size() && lu == v;
}

} // namespace morvix
