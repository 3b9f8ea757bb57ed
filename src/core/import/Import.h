// Corpus readers: the formats researchers' corpora come in (starred-variable texts, TEI XML,
// PDF, CSV/TSV tables), each turned into the tagged Windows-1252 text the segmentation reads.
// The corpus assembly, the preparation of a text for segmentation and morvix-cli use them
// through Importe. Depends on util (conversion, files); readers on libxml2 and
// (through the documents module) poppler.
#pragma once

#include "import/SortieImport.h"
#include "util/Annulation.h"
#include "util/ConversionEntree.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvix {

enum class FormatImport {
    Texte,   // a tagged text (or a word-processor document): no reader of this module
    Etoile,  // "**** *var_modalite" lines open texts
    Tei,     // TEI P5 XML
    Pdf,     // a PDF with a text layer
    Tableau, // CSV or TSV, one document a row
};

// The format's name as options spell it ("texte", "etoile", "tei", "pdf", "tableau").
const char *NomFormatImport(FormatImport format);
std::optional<FormatImport> FormatImportDeNom(std::string_view nom);

// The format of the file at `chemin`: by extension (".pdf", ".xml"/".tei", ".csv"/".tsv"),
// by its first bytes ("%PDF-"), or, for any other file, a starred-variable corpus when its
// first line that is not blank begins with "****".
FormatImport DetecteFormatImport(const std::string &chemin);

struct OptionsImport {
    EncodageEntree encodage = EncodageEntree::Auto; // starred corpora and tables
    // TEI: which parts of <text> are read, and whether <note> and <fw> are kept.
    bool teiFront = false;
    bool teiBody = true;
    bool teiBack = false;
    bool teiNotes = false;
    // PDF: leave out the lines repeated at the top or bottom of most pages.
    bool pdfSansEntetes = false;
    // Tables: the name of the text column (UTF-8; empty: "texte" or "text"), and the
    // separator (0: detected).
    std::string colonneTexte;
    char separateur = 0;
};

struct ResultatImport {
    bool ok = true;
    bool annule = false;
    std::string message;  // UTF-8, names the file and the cause when !ok
    int64_t nbUnites = 0; // texts, rows or pages read
    int64_t nbRemplaces = 0;
    int64_t nbEspaces = 0;
};

// Reads the file at `chemin` as `format` (not Texte) into `sortie`, then Termine()s it.
ResultatImport Importe(const std::string &chemin, FormatImport format, const OptionsImport &options,
                       SortieImport &sortie, const Annulation *annulation = nullptr);

// Importe into the file `cible`, written under a temporary name and renamed once complete
// (a failure or a cancellation leaves `cible` as it was).
ResultatImport ImporteVersFichier(const std::string &chemin, FormatImport format,
                                  const OptionsImport &options, const std::string &cible,
                                  const Annulation *annulation = nullptr);

} // namespace morvix
