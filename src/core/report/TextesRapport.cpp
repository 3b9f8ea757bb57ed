/*
 * Routes every report text through one process-wide translator pointer, falling back to converting
 * the UTF-8 id itself to Windows-1252, and fills numbered placeholders in the translated patterns.
 */
#include "report/TextesRapport.h"

#include "util/Encoding.h"

#include <atomic>

namespace morvix {

namespace {
// Atomic so that installing the translator and reading it from page-building threads is not a data
// race.
std::atomic<TraducteurRapport> g_traducteur{nullptr};
} // namespace

void DefinitTraducteurRapport(TraducteurRapport traducteur) { g_traducteur = traducteur; }

std::string TexteRapport(const char *idUtf8) {
    // Loaded once so that the null test and the call use the same pointer.
    const TraducteurRapport traducteur = g_traducteur;
    return traducteur != nullptr ? traducteur(idUtf8) : utf8ToCp1252(idUtf8);
}

std::string RemplitTexteRapport(std::string_view modele, const std::vector<std::string> &valeurs) {
    std::string s;
    s.reserve(modele.size() + 32);
    for (size_t i = 0; i < modele.size(); ++i) {
        const char c = modele[i];
        // Only one digit is read, so "%10" is %1 followed by '0'. Example: "%2-%1" with {"a","b"}
        // gives "b-a"; "%3" with two values stays "%3".
        if (c == '%' && i + 1 < modele.size() && modele[i + 1] >= '1' && modele[i + 1] <= '9') {
            const auto n = static_cast<size_t>(modele[i + 1] - '1');
            if (n < valeurs.size()) {
                s += valeurs[n];
                ++i;
                continue;
            }
        }
        s += c;
    }
    return s;
}

} // namespace morvix
