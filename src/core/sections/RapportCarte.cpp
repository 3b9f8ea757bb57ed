/*
 * Helps place a section image in a report: a file number free both in the report's list and in its
 * folder, the image's file name, and the HTML caption shown with it.
 */
#include "sections/RapportCarte.h"

#include "report/Rapport.h"
#include "report/RapportOutils.h"
#include "report/TextesRapport.h"

#include <algorithm>
#include <filesystem>

namespace morvix {

// Tries premier, premier + 1, and so on until nom(n) is neither among the report's files nor, when
// the report has a folder, an existing path there; the folder string is joined to the name as is,
// and a failed existence check counts as absent.
int32_t NumeroLibre(const Rapport &rapport, const std::function<std::string(int32_t)> &nom,
                    int32_t premier) {
    const std::vector<std::string> &fichiers = rapport.Fichiers();
    for (int32_t n = premier;; ++n) {
        const std::string candidat = nom(n);
        std::error_code erreur;
        if (std::find(fichiers.begin(), fichiers.end(), candidat) == fichiers.end() &&
            (rapport.Dossier().empty() ||
             !std::filesystem::exists(rapport.Dossier() + candidat, erreur)))
            return n;
    }
}

std::string NomImageCarte(std::string_view premierDelimiteur, int32_t n) {
    std::string nom = "img-section-";
    nom += premierDelimiteur;
    nom += std::to_string(n);
    nom += ".jpg";
    // The whole name goes through NomFichierRapport, e.g. delimiter "a b" and n 3 give
    // "img-section-a_b3.jpg".
    return NomFichierRapport(nom);
}

std::string CommentaireImageCarte(const ContenuImageCarte &contenu, std::time_t t) {
    std::string c = "<CENTER><H3>" + contenu.titre + "</H3><CENTER><br>\n";
    // groupeSup is shown only after groupe1; without groupe1 no term line is written.
    if (contenu.groupe1 != nullptr) {
        c += TexteRapport("Terme =") + " " + *contenu.groupe1;
        if (contenu.groupeSup != nullptr)
            c += ", " + *contenu.groupeSup;
        c += "<br>";
    }
    c += EnteteRapport(contenu.nomBase, contenu.cle, t);
    c += "<br>\n";
    return c;
}

} // namespace morvix
