/*
 * Validates the key and paragraph marker a corpus may use, and writes the corpus. EcritCorpus
 * checks the key first and refuses an output path equivalent to any input. It then opens a
 * FichierRemplace on the output and, for each Fic in order, writes the opening tag, lets
 * Fic::Ecrit append the file's text and adds a line end. The counts of each EcritureFic are summed
 * into the ResultatCorpus, and Valide is reached only after every file has succeeded.
 */
#include "report/CreationCorpus.h"

#include "util/FichierRemplace.h"

#include <filesystem>

namespace morvix {

namespace {

// Returns the first reason found, scanning byte by byte. Any byte up to 0x20 (blank, tab, line
// end, control) or 0x7F fails, while bytes of 0x80 and above pass, so UTF-8 text is accepted. '='
// is checked only when `egal` is set.
std::string caracteresInterdits(const std::string &texte, bool egal) {
    for (char c : texte) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= ' ' || b == 0x7F)
            return "elle ne peut contenir ni blanc ni caractère de contrôle";
        if (c == '<' || c == '>' || (egal && c == '='))
            return egal ? "elle ne peut contenir ni « < », ni « > », ni « = »"
                        : "il ne peut contenir « < » ni « > »";
    }
    return {};
}

} // namespace

std::string VerifieCleCorpus(const std::string &cle) {
    if (cle.empty())
        return "la clé est vide";
    const std::string raison = caracteresInterdits(cle, true);
    return raison.empty() ? std::string() : "clé incorrecte : " + raison;
}

std::string VerifieMarqueur(const std::string &marqueur) {
    for (char c : marqueur)
        if (c == '<' || c == '>')
            return "marqueur incorrect : il ne peut contenir « < » ni « > »";
    return {};
}

std::string MarqueurParagraphe(bool traitement, bool formeCle, const std::string &caractere,
                               const std::string &cleParagraphe) {
    if (!traitement)
        return {};
    // With the key form and key "p" this gives "<p=". Fic::Ecrit then appends each paragraph's
    // number and ">", giving "<p=3>" before the third paragraph.
    return formeCle ? "<" + cleParagraphe + "=" : caractere;
}

ResultatCorpus EcritCorpus(const std::string &sortie, const std::vector<Fic> &fichiers,
                           const std::string &cle, const std::string &marqueur,
                           const Annulation *annulation, const std::function<void(int32_t)> &gauge,
                           const OptionsImport &options) {
    ResultatCorpus r;
    // Returns a copy of r with ok cleared, so the counts summed so far travel with the message.
    auto echec = [&](std::string message) {
        r.ok = false;
        r.message = std::move(message);
        return r;
    };
    if (const std::string raison = VerifieCleCorpus(cle); !raison.empty())
        return echec(raison);
    std::error_code ec;
    // With an error_code, equivalent returns false when either path cannot be examined, for
    // instance an output that does not exist yet, so that case is not refused.
    for (const Fic &f : fichiers)
        if (std::filesystem::equivalent(sortie, f.Chemin, ec))
            return echec("le corpus " + sortie +
                         " ne peut remplacer un des fichiers qu'il "
                         "rassemble");
    FichierRemplace fichier;
    if (!fichier.Ouvre(sortie))
        return echec("le corpus ne peut être écrit : " + fichier.Erreur());
    for (const Fic &f : fichiers) {
        // Cancellation is checked before each file; returning here never reaches Valide.
        if (Annulee(annulation)) {
            r.annule = true;
            return r;
        }
        fichier.Ecrit("<" + cle + "=" + f.Nom + ">\r\n");
        const EcritureFic e = f.Ecrit(fichier, marqueur, annulation, options);
        if (e.annule) {
            r.annule = true;
            return r;
        }
        if (!e.ok)
            return echec(e.message);
        // The line end after the text puts the next tag at the start of its own line.
        fichier.Ecrit("\r\n");
        ++r.nbFichiers;
        r.nbConvertis += e.converti ? 1 : 0;
        r.nbRemplaces += e.nbRemplaces;
        r.nbEspaces += e.nbEspaces;
        // The gauge always receives 0: only the number of calls tells the progress.
        if (gauge)
            gauge(0);
    }
    // The output is committed only here; a failure of Valide is reported with the writer's own
    // error.
    if (!fichier.Valide())
        return echec("le corpus ne peut être écrit : " + fichier.Erreur());
    return r;
}

} // namespace morvix
