/*
 * Fuzz helpers for the import. LitFichier writes the fuzzed bytes to a named file and runs Importe
 * on it, collecting the output in a string. It traps the process when a failure message does not
 * name the file. When asked, it also traps when a successful output holds a tag that
 * BalisesValides rejects.
 */
#include "FuzzImport.h"

#include <cstdio>

namespace morvix::fuzz {

bool BalisesValides(std::string_view texte) {
    for (size_t i = texte.find('<'); i != std::string_view::npos; i = texte.find('<', i + 1)) {
        const size_t fin = texte.find('>', i);
        if (fin == std::string_view::npos)
            return false;
        const std::string_view balise = texte.substr(i + 1, fin - i - 1);
        const size_t egal = balise.find('=');
        // A tag such as <auteur=Zoé> needs exactly one '=' and a nonempty name and value, each at
        // most 126 bytes; a '<' with no later '>' fails earlier.
        if (egal == std::string_view::npos || egal == 0 || egal + 1 == balise.size() ||
            egal > 126 || balise.size() - egal - 1 > 126 ||
            balise.find('=', egal + 1) != std::string_view::npos)
            return false;
        // No control byte, blank or nested '<' may appear inside the tag.
        for (char c : balise)
            if (static_cast<unsigned char>(c) <= ' ' || c == '<')
                return false;
    }
    return true;
}

void LitFichier(const std::string &nom, std::string_view octets, FormatImport format,
                const OptionsImport &options, bool balises) {
    if (std::FILE *f = std::fopen(nom.c_str(), "wb")) {
        std::fwrite(octets.data(), 1, octets.size(), f);
        std::fclose(f);
    }
    std::string sortie;
    SortieImport s([&sortie](std::string_view o) { sortie.append(o); });
    const ResultatImport r = Importe(nom, format, options, s);
    if (!r.ok && r.message.find(nom) == std::string::npos)
        __builtin_trap(); // a failure names the file
    if (r.ok && balises && !BalisesValides(sortie))
        __builtin_trap();
}

} // namespace morvix::fuzz
