/*
 * Turns a classification result into text outputs: tab-separated tables of the classes, the tree's
 * inner nodes, the profiles, the typical segments and the segments; an HTML report page; and the
 * command line that repeats the run. The TSV writers share the number formats and Cellule, which
 * keeps labels and segment texts from breaking rows. TsvProfils and TsvSegmentsTypes cover one
 * class or all of them through Etendue.
 */
#include "classification/TablesClassification.h"

#include "base/charg1.h"
#include "report/ProvenanceRapport.h"
#include "report/RapportOutils.h"
#include "report/TextesRapport.h"
#include "util/TextWriter.h"

#include <algorithm>
#include <cstdio>

namespace morvix {

namespace {

// Formats into a 64-byte buffer; snprintf cuts longer output to 63 characters.
std::string Format(const char *format, double x) {
    char tampon[64];
    std::snprintf(tampon, sizeof tampon, format, x);
    return tampon;
}

// A cell: tabs and line breaks would break the table.
std::string Cellule(std::string texte) {
    // Carriage returns are replaced too, so a CR LF line break becomes two spaces.
    std::replace_if(
        texte.begin(), texte.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; },
        ' ');
    return texte;
}

std::string LigneProfilTsv(const charg1 &base, const ResultatClassification &r, int32_t k,
                           const LigneProfil &l) {
    // Columns: class, element label, type, class segments holding it, all segments holding it,
    // percentage, chi-square, p, in the order of TsvProfils's header.
    return std::to_string(k) + '\t' + Cellule(LibelleElement(base, r, l.element)) + '\t' +
           cp1252Literal(LibelleType(l.type)) + '\t' + std::to_string(l.effectifClasse) + '\t' +
           std::to_string(l.effectifTotal) + '\t' + FormatPourcentage(l.pourcentage) + '\t' +
           FormatChi2(l.chi2) + '\t' + FormatProba(l.p) + '\n';
}

// The classes a table covers: one, or all.
std::pair<int32_t, int32_t> Etendue(const ResultatClassification &r, int32_t classe) {
    // A class above nbClasses gives an empty range: classe 5 of 3 yields {5, 3} and the callers'
    // loops do not run; 0 or a negative number means every class.
    if (classe > 0)
        return {classe, std::min(classe, r.nbClasses)};
    return {1, r.nbClasses};
}

} // namespace

const char *LibelleType(TypeElement type) {
    // Balise, and any value outside the enum, both end at the tag label after the switch.
    switch (type) {
    case TypeElement::Active:
        return MarqueTexteRapport("active");
    case TypeElement::Supplementaire:
        return MarqueTexteRapport("supplémentaire");
    case TypeElement::Balise:
        break;
    }
    return MarqueTexteRapport("balise");
}

// Percentages get two decimals and chi-squares four; probabilities get four significant digits so
// that small p stay readable, e.g. 1.235e-05 for 0.0000123456.
std::string FormatPourcentage(double x) { return Format("%.2f", x); }
std::string FormatChi2(double x) { return Format("%.4f", x); }
std::string FormatProba(double x) { return Format("%.4g", x); }

std::string TsvClasses(const ResultatClassification &r) {
    std::string t = "classe\tsegments\tpourcentage\n";
    for (int32_t k = 1; k <= r.nbClasses; ++k) {
        const int32_t n = r.effectifs[static_cast<size_t>(k - 1)];
        // Share of the classified segments, 0 when none is classified.
        t += std::to_string(k) + '\t' + std::to_string(n) + '\t' +
             FormatPourcentage(r.nbClassees > 0 ? 100.0 * n / r.nbClassees : 0) + '\n';
    }
    return t;
}

std::string TsvDendrogramme(const ResultatClassification &r) {
    // Only inner nodes (those with a head) are listed, by ascending number; tete and queue are
    // indices into r.noeuds, written out as those nodes' numbers.
    std::vector<const NoeudClassification *> internes;
    for (const NoeudClassification &n : r.noeuds)
        if (n.tete >= 0)
            internes.push_back(&n);
    std::sort(internes.begin(), internes.end(),
              [](auto *a, auto *b) { return a->numero < b->numero; });
    std::string t = "noeud\ttete\tqueue\tsegments\tchi2\tvaleur_propre\n";
    for (const NoeudClassification *n : internes)
        t += std::to_string(n->numero) + '\t' +
             std::to_string(r.noeuds[static_cast<size_t>(n->tete)].numero) + '\t' +
             std::to_string(r.noeuds[static_cast<size_t>(n->queue)].numero) + '\t' +
             std::to_string(n->segments) + '\t' + FormatChi2(n->chi2) + '\t' +
             Format("%.6f", n->valeurPropre) + '\n';
    return t;
}

std::string TsvProfils(const charg1 &base, const ResultatClassification &r, int32_t classe) {
    std::string t = cp1252Literal(
        "classe\tforme\ttype\tsegments_classe\tsegments_total\tpourcentage\tchi2\tp\n");
    const auto [premiere, derniere] = Etendue(r, classe);
    for (int32_t k = premiere; k <= derniere; ++k)
        for (const LigneProfil &l : r.profils[static_cast<size_t>(k - 1)])
            t += LigneProfilTsv(base, r, k, l);
    return t;
}

std::string TsvSegmentsTypes(const charg1 &base, const ResultatClassification &r, int32_t classe) {
    std::string t = "classe\trang\tsegment\tscore\ttexte\n";
    const auto [premiere, derniere] = Etendue(r, classe);
    for (int32_t k = premiere; k <= derniere; ++k) {
        int32_t rang = 0;
        for (const SegmentType &s : r.typiques[static_cast<size_t>(k - 1)]) {
            const SegmentTexte &seg = r.decoupage.segments[static_cast<size_t>(s.segment)];
            std::string texte = Cellule(TexteSegment(base, seg));
            // A single trailing space is trimmed from the text.
            if (!texte.empty() && texte.back() == ' ')
                texte.pop_back();
            // The rank restarts at 1 for each class; segment numbers are written 1-based, as in
            // TsvSegments.
            t += std::to_string(k) + '\t' + std::to_string(++rang) + '\t' +
                 std::to_string(s.segment + 1) + '\t' + FormatChi2(s.score) + '\t' + texte + '\n';
        }
    }
    return t;
}

std::string TsvSegments(const ResultatClassification &r) {
    std::string t = "segment\tdebut\tfin\tformes\tclasse\n";
    const std::vector<SegmentTexte> &segments = r.decoupage.segments;
    // One row per segment, including those of class 0, which the profiles skip.
    for (size_t s = 0; s < segments.size(); ++s)
        t += std::to_string(s + 1) + '\t' + std::to_string(segments[s].debut) + '\t' +
             std::to_string(segments[s].fin) + '\t' + std::to_string(segments[s].nbFormes) + '\t' +
             std::to_string(r.classes[s]) + '\n';
    return t;
}

} // namespace morvix

namespace morvix {

namespace {

// A table row of cells.
void Rangee(std::string &page, std::initializer_list<std::string> cellules) {
    // Cells are written with opening tags only; HTML parsers close them implicitly.
    page += "<tr>";
    for (const std::string &c : cellules)
        page += "<td>" + c;
    page += "\n";
}

} // namespace

std::string PageClassification(const charg1 &base, const ResultatClassification &r,
                               std::string_view titre, int32_t segmentsTypes) {
    // The title is escaped once and used both in the title element and in the heading.
    const std::string t = EchappeHtml(titre);
    std::string page = "<html>\n<head><title>" + t + "</title></head>\n<body bgcolor=#ffffff>\n" +
                       EnteteRapport(base.NomBase()) + "<h2>" + t + "</h2>\n";
    // Without a text unit (cleUnite < 0), the report's text for none is shown.
    std::string unite = TexteRapport("aucune");
    if (r.cleUnite >= 0)
        unite = EchappeHtml(base.RetourneGraphie(r.cleUnite, false));
    // Placeholders %1 to %9 are filled in list order: length, unit, segment count, classified
    // count, active forms, their minimum presence, classes obtained, classes requested, minimum
    // size on each side.
    page += "<p>" +
            RemplitTexteRapport(
                TexteRapport("Segments d'au moins %1 formes (unité de texte : %2) ; %3 segments, "
                             "dont %4 classés ; %5 formes actives (présentes dans au moins %6 "
                             "segments) ; %7 classes (%8 demandées, au moins %9 segments de part "
                             "et d'autre d'une division)."),
                {std::to_string(r.longueur), unite, std::to_string(r.decoupage.segments.size()),
                 std::to_string(r.nbClassees), std::to_string(r.nbActives),
                 std::to_string(r.minSegments), std::to_string(r.nbClasses),
                 std::to_string(r.classesDemandees), std::to_string(r.tailleMin)}) +
            "</p>\n";

    page += "<table border=1>\n";
    Rangee(page, {TexteRapport("Classe"), TexteRapport("Segments"), "%"});
    for (int32_t k = 1; k <= r.nbClasses; ++k) {
        const int32_t n = r.effectifs[static_cast<size_t>(k - 1)];
        Rangee(page, {std::to_string(k), std::to_string(n),
                      FormatPourcentage(r.nbClassees > 0 ? 100.0 * n / r.nbClassees : 0)});
    }
    page += "</table>\n<p></p>\n<table border=1>\n";
    Rangee(page, {TexteRapport("Nœud"), TexteRapport("Tête"), TexteRapport("Queue"),
                  TexteRapport("Segments"), "Chi2"});
    // Nodes appear here in r.noeuds order, unlike TsvDendrogramme, which sorts them by number.
    for (const NoeudClassification &n : r.noeuds)
        if (n.tete >= 0)
            Rangee(page, {std::to_string(n.numero),
                          std::to_string(r.noeuds[static_cast<size_t>(n.tete)].numero),
                          std::to_string(r.noeuds[static_cast<size_t>(n.queue)].numero),
                          std::to_string(n.segments), FormatChi2(n.chi2)});
    page += "</table>\n";

    for (int32_t k = 1; k <= r.nbClasses; ++k) {
        page +=
            "<h3>" + TexteRapport("Classe") + " " + std::to_string(k) + "</h3>\n<table border=1>\n";
        Rangee(page,
               {TexteRapport("Forme"), TexteRapport("Type"), TexteRapport("Segments (classe)"),
                TexteRapport("Segments (total)"), "%", "Chi2", "p"});
        // Profile rows come in their stored order: by type, then by decreasing chi-square.
        for (const LigneProfil &l : r.profils[static_cast<size_t>(k - 1)])
            Rangee(page, {EchappeHtml(LibelleElement(base, r, l.element)),
                          TexteRapport(LibelleType(l.type)), std::to_string(l.effectifClasse),
                          std::to_string(l.effectifTotal), FormatPourcentage(l.pourcentage),
                          FormatChi2(l.chi2), FormatProba(l.p)});
        page += "</table>\n<p>" + TexteRapport("Segments types") + "</p>\n" + "<table border=1>\n";
        Rangee(page, {TexteRapport("Rang"), TexteRapport("Score"), TexteRapport("Segment")});
        const std::vector<SegmentType> &typiques = r.typiques[static_cast<size_t>(k - 1)];
        // segmentsTypes caps the typical segments shown; a negative value converts to a huge
        // size_t, so every segment is shown.
        const size_t n = std::min(typiques.size(), static_cast<size_t>(segmentsTypes));
        for (size_t i = 0; i < n; ++i)
            Rangee(page,
                   {std::to_string(i + 1), FormatChi2(typiques[i].score),
                    EchappeHtml(TexteSegment(
                        base, r.decoupage.segments[static_cast<size_t>(typiques[i].segment)]))});
        page += "</table>\n";
    }
    page += "</body>\n</html>";
    return page;
}

std::string CommandeClassification(const charg1 &base, const ResultatClassification &r) {
    // The arguments repeat the parameters stored in the result, with the number of classes as
    // requested rather than as obtained.
    std::vector<std::string> a = {"classification", base.NomBase() + ".par",
                                  "--longueur",     std::to_string(r.longueur),
                                  "--classes",      std::to_string(r.classesDemandees),
                                  "--min-segments", std::to_string(r.minSegments),
                                  "--taille-min",   std::to_string(r.tailleMin)};
    // The unit option is added only when the run used one, given by its form's spelling.
    if (r.cleUnite >= 0) {
        a.push_back("--unite");
        a.push_back(base.RetourneGraphie(r.cleUnite, false));
    }
    return LigneCommande(a);
}

} // namespace morvix
