/*
 * Makes the Windows-1252 copy that segmentation reads, in one of three ways. A format with its own
 * reader goes through ImporteVersFichier. A plain text, meaning a file not recognised as a
 * word-processor document, goes through ConvertitTexteCp1252 with the encoding mode. A document is
 * read one paragraph at a time, and each paragraph becomes one CRLF line of the copy. The result's
 * path is switched to the copy only on success; otherwise it stays the original file.
 */
#include "report/PreparationTexte.h"

#include "report/LectureDocument.h"
#include "util/FichierRemplace.h"

namespace morvix {

ResultatConversion PrepareTexte(const std::string &chemin, EncodageEntree mode,
                                const Annulation *annulation,
                                const std::function<void(int32_t)> &gauge) {
    // The format is left unset here, so the second overload detects it from the file.
    OptionsImport options;
    options.encodage = mode;
    return PrepareTexte(chemin, std::nullopt, options, annulation, gauge);
}

ResultatConversion PrepareTexte(const std::string &chemin, std::optional<FormatImport> format,
                                const OptionsImport &options, const Annulation *annulation,
                                const std::function<void(int32_t)> &gauge) {
    const EncodageEntree mode = options.encodage;
    const FormatImport f = format ? *format : DetecteFormatImport(chemin);
    if (f != FormatImport::Texte) {
        ResultatConversion r;
        r.chemin = chemin;
        r.importe = NomFormatImport(f);
        const std::string copie = CheminCopieCp1252(chemin);
        const ResultatImport i = ImporteVersFichier(chemin, f, options, copie, annulation);
        // The gauge is told the work has ended whatever the import's outcome.
        if (gauge)
            gauge(0);
        r.ok = i.ok;
        r.annule = i.annule;
        r.message = i.message;
        // A cancelled or failed import leaves r.chemin on the original file, so the copy is never
        // offered to segmentation.
        if (i.ok && !i.annule) {
            r.chemin = copie;
            r.converti = true;
            r.nbRemplaces = i.nbRemplaces;
            r.nbEspaces = i.nbEspaces;
        }
        return r;
    }
    // The content of the file decides, not its name: a text named ".doc" is still converted as
    // text.
    if (FormatDocumentDuFichier(chemin) == FormatDocument::Aucun)
        return ConvertitTexteCp1252(chemin, mode, annulation, gauge);
    ResultatConversion r;
    r.chemin = chemin;
    r.document = true;
    const std::string copie = CheminCopieCp1252(chemin);
    FichierRemplace sortie;
    if (!sortie.Ouvre(copie)) {
        r.ok = false;
        r.message = "la copie Windows-1252 ne peut être écrite : " + sortie.Erreur();
        return r;
    }
    ConvertisseurCp1252 conv;
    std::string ligne;
    // Each paragraph is written as it is read: a document of many paragraphs is never held.
    const ParagraphesDocument doc = LitParagraphes(
        chemin,
        [&](std::string_view p) {
            if (Annulee(annulation))
                return false;
            // One buffer serves every paragraph; clearing it keeps its capacity.
            ligne.clear();
            AjouteParagrapheCp1252(p, conv, ligne);
            // An empty paragraph still gives an empty line, so line numbers follow paragraph
            // numbers.
            ligne += "\r\n";
            // The result of each write is not checked here; Valide() below reports a failed write
            // once reading has ended.
            sortie.Ecrit(ligne);
            return true;
        },
        annulation);
    // The check comes before Valide(), so a reading failure or a cancellation reports the reader's
    // own message.
    if (doc.annule || !doc.ok) {
        r.annule = doc.annule;
        r.ok = doc.ok;
        r.message = doc.message;
        return r;
    }
    if (gauge)
        gauge(0);
    if (!sortie.Valide()) {
        r.ok = false;
        r.message = "la copie Windows-1252 ne peut être écrite : " + sortie.Erreur();
        return r;
    }
    r.chemin = copie;
    r.converti = true;
    r.nbRemplaces = conv.NbRemplaces();
    r.nbEspaces = conv.NbEspaces();
    return r;
}

} // namespace morvix
