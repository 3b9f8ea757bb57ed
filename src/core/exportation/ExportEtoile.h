// A base's text written back as a starred-variable corpus, so that a corpus can go both ways:
// the tags of the chosen keys become "**** *cle_valeur ..." lines each time they occur (every
// chosen key with a value is listed), those of the thematic key "-*valeur" lines, other tags
// are left out; forms and punctuation are written with one blank between them (none before
// ". , ; : ! ? ) ] }" nor after "' ( [ {"), each end of line as a line end. Re-segmented with
// the same delimiters, the corpus read back gives the same base. Depends on base.
#pragma once

#include "util/Annulation.h"

#include <cstdint>
#include <string>
#include <vector>

namespace morvix {

class charg1;

struct OptionsExportEtoile {
    std::vector<std::string> cles; // key graphies (Windows-1252), in the order of the lines
    std::string cleTheme;          // a key written as thematic lines, or empty
    bool utf8 = false;             // write UTF-8 instead of Windows-1252
};

struct ResultatExportEtoile {
    bool ok = true;
    bool annule = false;
    std::string message;  // UTF-8, names the file or key and the cause when !ok
    int64_t nbTextes = 0; // starred lines written
};

// Written under a temporary name and renamed once complete.
ResultatExportEtoile ExporteEtoile(const charg1 &base, const std::string &sortie,
                                   const OptionsExportEtoile &options,
                                   const Annulation *annulation = nullptr);

} // namespace morvix
