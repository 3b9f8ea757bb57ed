/*
 * Maps import formats to their option names and back, guesses a file's format from its extension
 * or first bytes, and hands a read to the reader of that format. The read goes either into a
 * caller's SortieImport or, through FichierRemplace, into a target file. kNoms is the one table
 * that both name lookups walk.
 */
#include "import/Import.h"

#include "import/LectureEtoile.h"
#include "import/LecturePdf.h"
#include "import/LectureTableau.h"
#include "import/LectureTei.h"
#include "util/FichierRemplace.h"
#include "util/SafeFiles.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace morvix {

namespace {

struct Nom {
    FormatImport format;
    const char *nom;
};
constexpr Nom kNoms[] = {{FormatImport::Texte, "texte"},
                         {FormatImport::Etoile, "etoile"},
                         {FormatImport::Tei, "tei"},
                         {FormatImport::Pdf, "pdf"},
                         {FormatImport::Tableau, "tableau"}};

// The extension with its dot, lower-cased ("A/B.PDF" gives ".pdf"). A dot before the last slash
// does not count: "dir.v2/fichier" gives "".
std::string extension(const std::string &chemin) {
    const size_t barre = chemin.rfind('/');
    const size_t point = chemin.rfind('.');
    if (point == std::string::npos || (barre != std::string::npos && point < barre))
        return {};
    std::string e = chemin.substr(point);
    for (char &c : e)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return e;
}

} // namespace

// An unknown value falls back to "texte".
const char *NomFormatImport(FormatImport format) {
    for (const Nom &n : kNoms)
        if (n.format == format)
            return n.nom;
    return "texte";
}

// Exact, case-sensitive match; any other name gives nullopt.
std::optional<FormatImport> FormatImportDeNom(std::string_view nom) {
    for (const Nom &n : kNoms)
        if (nom == n.nom)
            return n.format;
    return std::nullopt;
}

FormatImport DetecteFormatImport(const std::string &chemin) {
    const std::string e = extension(chemin);
    if (e == ".pdf")
        return FormatImport::Pdf;
    if (e == ".xml" || e == ".tei")
        return FormatImport::Tei;
    if (e == ".csv" || e == ".tsv")
        return FormatImport::Tableau;
    // Word-processor documents are Texte: no reader of this module takes them.
    if (e == ".doc" || e == ".docx" || e == ".odt")
        return FormatImport::Texte;
    // Only a regular file is looked into: a pipe would lose what is read here, a FIFO
    // without writer would block.
    const int fd = openRegularForReading(chemin);
    if (fd < 0)
        return FormatImport::Texte;
    // Only the first 4096 bytes are looked at. A failed read (n < 0) is taken as an empty file,
    // hence Texte.
    char debut[4096];
    const int64_t n = readAt(fd, debut, sizeof debut, 0);
    ::close(fd);
    std::string_view s(debut, static_cast<size_t>(std::max<int64_t>(n, 0)));
    if (s.substr(0, 5) == "%PDF-")
        return FormatImport::Pdf;
    // A UTF-8 byte order mark is skipped, then leading blanks and line ends, so "\xEF\xBB\xBF\n
    // ****" is still a starred corpus.
    if (s.substr(0, 3) == "\xEF\xBB\xBF")
        s.remove_prefix(3);
    const size_t premier = s.find_first_not_of(" \t\r\n");
    if (premier != std::string_view::npos && s.substr(premier, 4) == "****")
        return FormatImport::Etoile;
    return FormatImport::Texte;
}

ResultatImport Importe(const std::string &chemin, FormatImport format, const OptionsImport &options,
                       SortieImport &sortie, const Annulation *annulation) {
    // Texte has no reader here; it falls through to a failure result.
    switch (format) {
    case FormatImport::Etoile:
        return LitEtoile(chemin, options, sortie, annulation);
    case FormatImport::Tei:
        return LitTei(chemin, options, sortie, annulation);
    case FormatImport::Pdf:
        return LitPdf(chemin, options, sortie, annulation);
    case FormatImport::Tableau:
        return LitTableau(chemin, options, sortie, annulation);
    case FormatImport::Texte:
        break;
    }
    ResultatImport r;
    r.ok = false;
    r.message = "le fichier " + chemin + " n'est pas d'un format à importer";
    return r;
}

ResultatImport ImporteVersFichier(const std::string &chemin, FormatImport format,
                                  const OptionsImport &options, const std::string &cible,
                                  const Annulation *annulation) {
    FichierRemplace fichier;
    if (!fichier.Ouvre(cible)) {
        ResultatImport r;
        r.ok = false;
        r.message = fichier.Erreur();
        return r;
    }
    // Each byte a reader produces goes straight into the file.
    SortieImport sortie([&fichier](std::string_view octets) { fichier.Ecrit(octets); });
    ResultatImport r = Importe(chemin, format, options, sortie, annulation);
    if (!r.ok || r.annule)
        return r; // the temporary file goes with `fichier`
    // A write error only shows once the import itself has succeeded; it then turns the result into
    // a failure.
    if (!fichier.Valide()) {
        r.ok = false;
        r.message = fichier.Erreur();
    }
    return r;
}

} // namespace morvix
