// Word 97–2003 (and Word 2) documents turned into text by an external converter run as a
// child process: antiword, or catdoc when antiword refuses the document. Each converter runs
// with limits on its memory, its processor time, its duration and its output, and is killed
// past them. The document's own structures (the main text, its fields) are read with libgsf,
// through the documents module. Depends on util (cancellation, files) and ModuleDocuments.
#pragma once

#include "util/Annulation.h"

#include <cstdint>
#include <string>
#include <vector>

namespace morvix {

// Limits of one converter run.
struct LimitesConvertisseur {
    int64_t memoire = int64_t{2} << 30; // address space of the child (setrlimit)
    int32_t secondes = 120;             // wall-clock time, processor time alike
    int64_t sortie = 0;                 // bytes of output; 0: from the document's size
};

// One converter: its command line, the document's path appended last.
using Convertisseur = std::vector<std::string>;

// antiword -m UTF-8.txt -w 0 --, then catdoc -d utf-8 -w --.
const std::vector<Convertisseur> &ConvertisseursDoc();

// True when the file starts with the signature of a compound file or of Word 2.
bool SignatureWord(const std::string &chemin);

// The number of characters of a Word 97–2003 document's main text when it also holds
// headers, footers, notes or text boxes; -1 otherwise or when the file cannot tell.
int64_t CaracteresTextePrincipal(const std::string &chemin);

struct TexteDoc {
    bool ok = true;
    bool annule = false;
    std::string message;             // UTF-8, names the document and the cause when !ok
    std::vector<std::string> lignes; // one paragraph a line, UTF-8
};

// The text of `chemin` by the first converter that gives one. The output a converter may
// give is bounded by `limites.sortie`, or by four times the document's size and 1 MiB.
TexteDoc ConvertitDoc(const std::string &chemin, const std::vector<Convertisseur> &convertisseurs,
                      const LimitesConvertisseur &limites = {},
                      const Annulation *annulation = nullptr);

} // namespace morvix
