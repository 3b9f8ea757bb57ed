// Shared by the corpus readers' fuzz targets: runs a reader on bytes and checks what every
// reader promises: no fault, and tags that the key verification accepts.
#pragma once

#include "import/Import.h"
#include "import/ModuleDocuments.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace morvix::fuzz {

// Every '<' of `texte` opens a tag "<key=value>": key and value non-empty, no blank, control
// character, '<' or second '=' inside; each part at most 126 bytes.
bool BalisesValides(std::string_view texte);

// Writes `octets` to `nom` in the current folder and runs the reader of `format` on it;
// traps when the output breaks a promise (`balises`: its tags are checked).
void LitFichier(const std::string &nom, std::string_view octets, FormatImport format,
                const OptionsImport &options, bool balises);

// Stops the target when the documents module cannot be loaded: it would fuzz nothing of
// poppler or libgsf.
inline void ExigeModuleDocuments() {
    static const bool charge = [] {
        std::string erreur;
        if (ModuleDocuments::Charge(erreur) == nullptr) {
            std::fprintf(stderr, "%s\n", erreur.c_str());
            std::abort();
        }
        return true;
    }();
    (void)charge;
}

} // namespace morvix::fuzz
