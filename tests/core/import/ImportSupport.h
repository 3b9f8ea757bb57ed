// Runs a corpus reader on bytes written to a file of the working folder and returns what it
// wrote (Windows-1252, CR LF).
#pragma once

#include "TestSupport.h"
#include "import/Import.h"

#include <string>

namespace morvix::test {

struct Lecture {
    ResultatImport resultat;
    std::string texte;
};

inline Lecture lis(const std::string &nom, const std::string &contenu, FormatImport format,
                   const OptionsImport &options = {}) {
    writeFile(nom, contenu);
    Lecture l;
    SortieImport sortie([&l](std::string_view o) { l.texte.append(o); });
    l.resultat = Importe(nom, format, options, sortie);
    return l;
}

} // namespace morvix::test
