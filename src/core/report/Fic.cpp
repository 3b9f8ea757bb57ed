/*
 * Derives a corpus file's tag name and type, and writes its text into the corpus output. Fic's
 * constructor sets Nom from the path and Taille from stat. It takes Type from the sniffed document
 * format, else from the import module's detection, else from the extension. Fic::Ecrit dispatches
 * on Type: imported corpora go through Importe, plain files through encoding detection and
 * Windows-1252 conversion, and documents through LitParagraphes with each paragraph prefixed by
 * the marker and written as it arrives. Each path returns an EcritureFic whose counts EcritCorpus
 * sums.
 */
#include "report/Fic.h"

#include "report/LectureDocument.h"
#include "util/ConversionEntree.h"
#include "util/EntreeTexte.h"
#include "util/FichierRemplace.h"
#include "util/SafeFiles.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace morvix {

namespace {

EcritureFic echec(std::string message) {
    EcritureFic e;
    e.ok = false;
    e.message = std::move(message);
    return e;
}

// A text file: its bytes, or their conversion when they are UTF-8, UTF-16 or UTF-32. A pipe
// is read once into a scratch file beside the corpus.
EcritureFic ecritTexte(const std::string &chemin, int64_t limite, FichierRemplace &sortie,
                       const Annulation *annulation) {
    EntreeTexte entree;
    // The scratch copy goes into the folder of the output's target, and `limite` bounds what the
    // input may give.
    if (!entree.Ouvre(chemin, folderOf(sortie.Cible()), limite, annulation))
        return echec(entree.Erreur());
    // Auto lets detection choose the encoding; converti is then set for UTF-8 and the Unicode
    // forms only.
    const DetectionTexte d = DetecteTexte(entree.Fd(), EncodageEntree::Auto, chemin, annulation);
    EcritureFic e;
    if (d.annule) {
        e.annule = true;
        return e;
    }
    if (!d.ok)
        return echec(d.message);
    e.converti = d.utf8 || d.unicode;
    ConvertisseurCp1252 conv;
    std::string erreur;
    // A conversion stopped by cancellation returns e with annule set and ok still true, rather
    // than an error message.
    if (!ConvertitTexte(
            entree.Fd(), d, chemin, conv, [&](std::string_view t) { sortie.Ecrit(t); }, erreur,
            e.annule, annulation))
        return e.annule ? e : echec(erreur);
    // The replacement counts come from the converter after the whole text has passed through it.
    e.nbRemplaces = conv.NbRemplaces();
    e.nbEspaces = conv.NbEspaces();
    return e;
}

// Maps a Fic type back to its reader's format; any type without a reader, kFicTexte included,
// gives Texte.
FormatImport formatDe(int32_t type) {
    switch (type) {
    case kFicEtoile:
        return FormatImport::Etoile;
    case kFicTei:
        return FormatImport::Tei;
    case kFicPdf:
        return FormatImport::Pdf;
    case kFicTableau:
        return FormatImport::Tableau;
    default:
        return FormatImport::Texte;
    }
}

// A corpus of another format, through its reader.
EcritureFic ecritImporte(const Fic &fic, FichierRemplace &sortie, const Annulation *annulation,
                         const OptionsImport &options) {
    // The reader's bytes go straight into the output through this callback, so no imported corpus
    // is held in memory.
    SortieImport s([&sortie](std::string_view octets) { sortie.Ecrit(octets); });
    const ResultatImport r = Importe(fic.Chemin, formatDe(fic.Type), options, s, annulation);
    EcritureFic e;
    e.annule = r.annule;
    if (!r.ok)
        return echec(r.message);
    e.converti = true;
    // nbUnites is 64-bit; it is clamped to INT32_MAX so that a count above 2^31−1 does not wrap
    // when narrowed.
    e.nbParagraphes = static_cast<int32_t>(std::min<int64_t>(r.nbUnites, INT32_MAX));
    e.nbRemplaces = r.nbRemplaces;
    e.nbEspaces = r.nbEspaces;
    return e;
}

} // namespace

std::string NomFic(const std::string &chemin) {
    const size_t barre = chemin.rfind('/');
    // Example: "/a/b/Rapport final.v2.doc" gives "Rapport final.v2" here, then "Rapport_final.v2"
    // once blanks are replaced. "/a/.profile" leaves an empty name, which becomes "_".
    std::string nom = barre == std::string::npos ? chemin : chemin.substr(barre + 1);
    const size_t point = nom.rfind('.');
    if (point != std::string::npos)
        nom.erase(point);
    // Only a valid UTF-8 name is converted; any other bytes are taken to be Windows-1252 already.
    if (EstUtf8(nom))
        nom = Utf8VersCp1252(nom);
    // The cut comes after conversion and counts bytes, which are then one per character.
    if (nom.size() > kLongueurNomFic)
        nom.resize(kLongueurNomFic);
    for (char &c : nom) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= ' ' || c == '<' || c == '>' || b == 0x7F)
            c = '_';
    }
    return nom.empty() ? std::string("_") : nom;
}

Fic::Fic(std::string chemin) : Chemin(std::move(chemin)) {
    Nom = NomFic(Chemin);
    // Taille stays -1 when stat fails or the path is not a regular file (a pipe, for instance).
    struct stat st {};
    if (::stat(Chemin.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        Taille = static_cast<int64_t>(st.st_size);
    // The content decides first: a Word or zip signature outranks the extension, so a ".txt"
    // holding a Word 97 document becomes kFicWord.
    switch (FormatDocumentDuFichier(Chemin)) {
    case FormatDocument::Doc:
        Type = kFicWord;
        break;
    case FormatDocument::Docx:
        Type = kFicWordXml;
        break;
    case FormatDocument::Odt:
        Type = kFicOdt;
        break;
    case FormatDocument::Aucun: {
        // A '.' counts only after the last '/', so "dir.v2/notes" has no extension.
        const size_t point = Chemin.rfind('.');
        const size_t barre = Chemin.rfind('/');
        std::string ext =
            point != std::string::npos && (barre == std::string::npos || point > barre)
                ? Chemin.substr(point)
                : std::string();
        for (char &c : ext)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Import detection comes next; only its Texte answer falls back to the extension, and only
        // ".txt" in any case gives kFicTexte.
        const FormatImport format = DetecteFormatImport(Chemin);
        if (format != FormatImport::Texte)
            ImposeFormat(format);
        else
            Type = ext == ".txt" ? kFicTexte : kFicInconnu;
        break;
    }
    }
}

void Fic::ImposeFormat(FormatImport format) {
    switch (format) {
    case FormatImport::Etoile:
        Type = kFicEtoile;
        break;
    case FormatImport::Tei:
        Type = kFicTei;
        break;
    case FormatImport::Pdf:
        Type = kFicPdf;
        break;
    case FormatImport::Tableau:
        Type = kFicTableau;
        break;
    case FormatImport::Texte:
        Type = kFicTexte;
        break;
    }
}

EcritureFic Fic::Ecrit(FichierRemplace &sortie, const std::string &marqueur,
                       const Annulation *annulation, const OptionsImport &options) const {
    // The order matters: imported types are tested first, and every remaining non-document type,
    // kFicInconnu included, is written as text bounded by LimiteTube.
    if (EstImporte())
        return ecritImporte(*this, sortie, annulation, options);
    if (!EstDocument())
        return ecritTexte(Chemin, LimiteTube, sortie, annulation);
    // A marker starting with '<' is the key form MarqueurParagraphe builds. Any other non-empty
    // marker gets a '\n' if it lacks one, and every '\n' then becomes CR LF. For example, "§"
    // becomes "§\r\n", while "<p=" stays as it is until the number and ">\r\n" are added.
    const bool formeCle = !marqueur.empty() && marqueur.front() == '<';
    std::string avant = marqueur;
    if (!avant.empty() && !formeCle && avant.back() != '\n')
        avant += '\n';
    // Line ends of the corpus are CR LF, as every text file the system writes.
    std::string fin;
    for (char c : avant) {
        if (c == '\n')
            fin += '\r';
        fin += c;
    }
    avant = std::move(fin);
    ConvertisseurCp1252 conv;
    std::string texte;
    // Counts the paragraphs this callback has received; the count becomes both the key number and
    // nbParagraphes.
    int32_t i = 0;
    // Each paragraph is written as it is read: a document of many paragraphs is never held.
    const ParagraphesDocument doc = LitParagraphes(
        Chemin,
        [&](std::string_view paragraphe) {
            // Returning false stops the reading, and the document reader then marks its result as
            // cancelled.
            if (Annulee(annulation))
                return false;
            ++i;
            // The buffer is reused for each paragraph, so only one paragraph's worth of text is
            // held at a time.
            texte.clear();
            texte += avant;
            if (formeCle) {
                texte += std::to_string(i);
                texte += ">\r\n";
            }
            // The paragraph's '<' and '>' are replaced, so no document text can open a tag; the
            // marker added before it keeps its own '<'.
            AjouteParagrapheCp1252(paragraphe, conv, texte);
            // Each paragraph ends with a lone CR, its paragraph mark, and no LF.
            texte += '\r';
            sortie.Ecrit(texte);
            return true;
        },
        annulation);
    EcritureFic e;
    // Cancellation is tested before failure, so a stop requested through the callback is reported
    // as cancelled rather than as an error.
    if (doc.annule) {
        e.annule = true;
        return e;
    }
    if (!doc.ok)
        return echec(doc.message);
    e.converti = true;
    e.nbParagraphes = i;
    e.nbRemplaces = conv.NbRemplaces();
    e.nbEspaces = conv.NbEspaces();
    return e;
}

} // namespace morvix
