/*
 * Implements Rapport. The constructor creates a private working folder, and the destructor removes
 * it with everything in it. AjouteEntree registers a page or image of that folder under a title
 * made unique, records its provenance, stamps that record into HTML pages and tells the tree.
 * NomLibre hands out page names that no earlier call, entry or file already has. Sauve copies the
 * entries into destination/Nom()/contenu and then writes index.htm, with the base's counts and the
 * entries in order. The base's SHA-256 is computed at most once, on the first entry.
 */
#include "report/Rapport.h"

#include "base/charg1.h"
#include "report/RapportOutils.h"
#include "report/Temporaires.h"
#include "report/TextesRapport.h"
#include "util/Empreinte.h"
#include "util/Encoding.h"
#include "util/Programme.h"
#include "util/SafeFiles.h"
#include "util/TextWriter.h"
#include "util/Versions.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace morvix {

namespace {

// Local time as "%Y%m%d-%H%M%S", fifteen characters, well inside the buffer.
std::string horodatage(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

} // namespace

Rapport::Rapport(RapportArbre *arbre, const charg1 *base, std::time_t creation)
    : m_base(base), m_arbre(arbre), m_dossierImages(DossierDonnees() + "images/") {
    assert(base && "a report needs its base");
    m_nom = base->NomBase() + "_" + horodatage(creation);
    // mkdtemp replaces the six X's and creates the folder with mode 0700; on failure m_dossier
    // stays empty and Valide() is false.
    std::string modele = DossierTemporaire() + "/" + PrefixeTemporaire("qzv5") + "XXXXXX";
    if (::mkdtemp(modele.data()))
        m_dossier = modele + "/";
    else
        m_erreur = "le dossier de travail du rapport ne peut être créé dans " + DossierTemporaire();
}

Rapport::~Rapport() {
    if (m_dossier.empty())
        return;
    std::error_code ec;
    // The error_code form keeps the destructor from throwing when the folder cannot be removed.
    fs::remove_all(m_dossier, ec);
}

const std::string &Rapport::EmpreinteBase() {
    // The flag is set even when reading fails, so an unreadable .num gives "" and is not read
    // again.
    if (!m_empreinteCalculee) {
        std::string erreur;
        m_empreinte = Sha256Fichier(m_base->Dossier() + m_base->NomBase() + ".num", erreur);
        m_empreinteCalculee = true;
    }
    return m_empreinte;
}

bool Rapport::AjouteEntree(const std::string &titre, const std::string &fichier,
                           const std::string &commentaire, const std::string &commande) {
    // A name is accepted only when NomFichierRapport leaves it unchanged, so "../x.htm" or
    // "a/b.htm" is refused.
    if (fichier.empty() || NomFichierRapport(fichier) != fichier) {
        m_erreur = "nom de fichier refusé pour le rapport : " + cp1252ToUtf8(fichier);
        return false;
    }
    // A device or a FIFO under the page's name is not taken into the report.
    std::error_code ec;
    // A page not yet written passes this check; only an existing entry that is not a regular file
    // is refused.
    if (const fs::file_status st = fs::status(m_dossier + fichier, ec);
        fs::exists(st) && !fs::is_regular_file(st)) {
        m_erreur = "la page " + cp1252ToUtf8(m_dossier + fichier) + " est refusée : " +
                   causeOf(fs::is_directory(st) ? EISDIR : kPasFichierOrdinaire);
        return false;
    }
    // The new entry's index is the number of files before it is appended.
    auto index = static_cast<int32_t>(m_fichiers.size());
    // Entries with one title are told apart: "Segments répétés", "Segments répétés (2)" …
    std::string unique = titre;
    // The loop compares against the titles already made unique: with "T" and "T (2)" present, n =
    // 2 is taken and n = 3 gives "T (3)".
    for (int32_t n = 2; std::any_of(m_entrees.begin(), m_entrees.end(),
                                    [&](const EntreeRapport &e) { return e.titre == unique; });
         ++n)
        unique = titre + " (" + std::to_string(n) + ")";
    m_fichiers.push_back(fichier);
    m_commentaires.push_back(commentaire);
    // Without a command the original title, not the numbered one, stands for the parameters.
    m_provenances.push_back({DateRapport(), VersionMorvix(), m_base->NomBase(), EmpreinteBase(),
                             commande.empty() ? titre : commande});
    // Any name holding ".htm" is stamped; when stamping fails, the entry is registered all the
    // same.
    if (fichier.find(".htm") != std::string::npos)
        InsereDansPage(m_dossier + fichier, BlocProvenance(m_provenances.back()));
    m_entrees.push_back({unique, index});
    m_enregistre = false;
    if (m_arbre)
        m_arbre->EntreeAjoutee(index, unique);
    return true;
}

std::string Rapport::NomLibre(const std::string &souche, const std::string &extension,
                              bool premierSansNumero) {
    // Stem and extension are joined by a NUL, and the two numbering modes keep separate counters:
    // ("seg", ".htm", true) gives "seg.htm", then "seg2.htm".
    const std::string cle = souche + '\0' + extension + (premierSansNumero ? "-" : "1");
    int32_t &n = m_prochainNumero.try_emplace(cle, 1).first->second;
    while (true) {
        // The counter also advances past names that are taken, so it only grows and a name is
        // never tried twice.
        const int32_t numero = n++;
        std::string nom = souche;
        if (numero > 1 || !premierSansNumero)
            nom += std::to_string(numero);
        nom += extension;
        std::error_code ec;
        const bool pris =
            m_nomsReserves.count(nom) > 0 ||
            std::find(m_fichiers.begin(), m_fichiers.end(), nom) != m_fichiers.end() ||
            (Valide() && fs::exists(fs::path(m_dossier + nom), ec));
        if (!pris) {
            m_nomsReserves.insert(nom);
            return nom;
        }
    }
}

bool Rapport::copie(const std::string &source, const std::string &cible) {
    std::error_code ec;
    std::string cause;
    if (const fs::file_status st = fs::status(source, ec);
        fs::exists(st) && !fs::is_regular_file(st))
        cause = causeOf(fs::is_directory(st) ? EISDIR : kPasFichierOrdinaire);
    else if (!fs::copy_file(source, cible, fs::copy_options::overwrite_existing, ec))
        cause = ec ? ec.message() : "fichier non copié";
    if (cause.empty())
        return true;
    m_erreur = "copie impossible de " + cp1252ToUtf8(source) + " vers " + cp1252ToUtf8(cible) +
               " : " + cause;
    return false;
}

bool Rapport::Sauve(const std::string &destination) {
    m_erreur.clear();
    if (destination.empty())
        return false;
    std::string dossier = destination;
    if (dossier.back() != '/')
        dossier += '/';
    dossier += m_nom + "/";
    const std::string contenu = dossier + "contenu/";
    std::error_code ec;
    // Creates the report folder and "contenu" in one call; an existing folder is no error.
    fs::create_directories(contenu, ec);
    if (ec) {
        m_erreur = "le dossier " + cp1252ToUtf8(contenu) + " ne peut être créé : " + ec.message();
        return false;
    }

    // A missing decoration only leaves a picture out of the saved pages.
    for (const char *image : {"paper.gif", "bulle.gif", "cube.gif", "grille.gif"})
        fs::copy_file(m_dossierImages + image, contenu + image,
                      fs::copy_options::overwrite_existing, ec);

    // Turns a UTF-8 literal into Windows-1252 and ends its line.
    auto ligne = [](std::string &page, const char *utf8) {
        page += cp1252Literal(utf8);
        page += '\n';
    };
    std::string index;
    index += "<HTML><HEAD><TITLE>" + TexteRapport("Rapport") + " </TITLE></HEAD>\n";
    ligne(index, "<BODY BACKGROUND=\"contenu/paper.gif\">");
    index += "<table width=\"100%\" border=\"1\" cellpadding=\"5\" "
             "background=\"contenu/grille.gif\"><tr> <td colspan=\"2\"><img "
             "src=\"contenu/cube.gif\">&nbsp;&nbsp; " +
             TexteRapport("Rapport d'analyse") + " <br></table><br>\n";
    index += "<table width=\"100%\" border=\"1\" cellpadding=\"5\" "
             "background=\"contenu/grille.gif\"><tr> <td colspan=\"2\"><img "
             "src=\"contenu/bulle.gif\">" +
             TexteRapport("Principales caratéristiques lexicométriques") + "\n";
    // The counts of the base; the first label is followed by a blank.
    auto compte = [&](const char *libelle, const char *apres, int32_t n) {
        // The label is translated by TexteRapport; `apres` is appended untranslated.
        index += "<tr><td><img src=\"contenu/bulle.gif\">" + TexteRapport(libelle) + apres +
                 "<td align=right>" + std::to_string(n) + '\n';
    };
    compte(MarqueTexteRapport("Nombre des occurrences"), " ", m_base->Nbocc());
    compte(MarqueTexteRapport("Nombre des formes"), "", m_base->Nbform());
    compte(MarqueTexteRapport("Fréquence maximale"), "", m_base->Fmax());
    compte(MarqueTexteRapport("Nombre des hapax"), "", m_base->Nhap());
    ligne(index, "</table><br><br>");
    ligne(index, "<OL>");

    for (const EntreeRapport &entree : m_entrees) {
        const std::string &fichier = m_fichiers[static_cast<size_t>(entree.index)];
        // The first failed copy stops the save before index.htm is written, so a partial folder
        // has no index and m_enregistre is unchanged.
        if (!copie(m_dossier + fichier, contenu + fichier))
            return false;
        std::string lien;
        // An image gets its own page, named as the file up to its dot plus "html": "carte3.jpg"
        // gives "carte3.html". The index links to that page.
        size_t jpg = fichier.find(".jpg");
        if (jpg != std::string::npos) {
            std::string pageImage = fichier.substr(0, jpg + 1) + "html";
            lien = "contenu/" + pageImage;
            std::string page = "<html>\n<head><title>" + TexteRapport("Image") +
                               "</title></head>\n<body "
                               "bgcolor=#ffffff>\n" +
                               m_commentaires[static_cast<size_t>(entree.index)] + "<br>\n" +
                               BlocProvenance(m_provenances[static_cast<size_t>(entree.index)]) +
                               "<img src=\"" + fichier + "\">\n</body>\n</html>";
            if (!EcritPageRapport(contenu + pageImage, page)) {
                m_erreur = "la page " + cp1252ToUtf8(contenu + pageImage) + " ne peut être écrite";
                return false;
            }
        } else {
            lien = "contenu/" + fichier;
        }
        index += "<LI><A HREF=\"" + lien + "\">" + entree.titre + "</A>" +
                 ResumeProvenance(m_provenances[static_cast<size_t>(entree.index)]) + "\n";
    }
    ligne(index, "</OL>");
    ligne(index, "</BODY></HTML>");

    // The index is written last, only once every entry is in "contenu".
    if (!EcritPageRapport(dossier + "index.htm", index)) {
        m_erreur = "la page " + cp1252ToUtf8(dossier) + "index.htm ne peut être écrite";
        return false;
    }
    m_enregistre = true;
    return true;
}

} // namespace morvix
