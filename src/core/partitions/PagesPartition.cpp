/*
 * Renders a partition and its specificity results as HTML pages. The pages are a table of per-part
 * counts, the forms x parts table of frequencies and coefficients, and a list of specificity
 * results under a report header. The forms x parts table is either streamed in chunks to a
 * caller's sink or gathered into one string. Titles, labels and graphies go through EchappeHtml
 * before entering the markup, while column headings come from TexteRapport. Page file names are
 * built from the key type's graphy.
 */
#include "partitions/PagesPartition.h"

#include "base/SegmentStore.h"
#include "base/charg1.h"
#include "partitions/Partition.h"
#include "partitions/TableSpec.h"
#include "partitions/TextesPartition.h"
#include "report/RapportOutils.h"
#include "report/TextesRapport.h"

namespace morvix {

namespace {

// The graphy of a code, a segment's made here from its forms: the base's own buffer for
// segment graphies is shared, and the table's page is built off the interface thread.
std::string graphie(const charg1 &base, int32_t code) {
    const SegmentStore *store = base.SegmentStoreAttache();
    // A code above Nbart is read as segment k = code - Nbart - 1: with Nbart 100, code 105 is
    // segment 4. Without a store, or when k falls outside the store's range, the base's graphy is
    // used.
    const int32_t k = code - base.Nbart() - 1;
    if (store == nullptr || k < 0 || k >= store->NbSegments())
        return base.RetourneGraphie(code, false);
    std::string g;
    // Each form's graphy is followed by one space, so a segment's graphy ends with a space.
    for (int32_t f : store->Formes(k)) {
        g += base.RetourneGraphie(f, false);
        g += ' ';
    }
    return g;
}

std::string graphieCle(const Partition &partition) {
    return partition.Base().RetourneGraphie(partition.Cle, false);
}

} // namespace

std::string PagePCLC(const Partition &partition, std::string_view titre) {
    const charg1 &base = partition.Base();
    const std::string t = EchappeHtml(titre);
    std::string page = "<html>\n<head><title>" + t + "</title></head>\n<body bgcolor=#ffffff>\n" +
                       t + "<br>\n<table border=1><font size=-2>\n";
    page += "<tr>";
    for (const char *colonne : {MarqueTexteRapport("Partie"), MarqueTexteRapport("Nb occurrences"),
                                MarqueTexteRapport("Nb formes"), MarqueTexteRapport("Nb hapax"),
                                MarqueTexteRapport("Fréq. Max"), MarqueTexteRapport("Forme")})
        page += "<td>" + TexteRapport(colonne);
    for (int32_t q = 0; q < partition.NbParties; ++q) {
        const auto i = static_cast<size_t>(q);
        page += "\n<tr><td>" + EchappeHtml(partition.Libelle(q));
        for (int32_t v : {partition.Taille[i], partition.NbFormes[i], partition.NbHapax[i],
                          partition.FmaxPartie[i]})
            page += "<td align=\"right\">" + std::to_string(v);
        // A part without forms has no most frequent form.
        page += "<td>";
        // FormeFmax holds 0 for such a part, so this test keeps code 0's graphy out of the cell.
        if (partition.FmaxPartie[i] > 0)
            page += EchappeHtml(base.RetourneGraphie(partition.FormeFmax[i], false));
    }
    page += "</font></table>\n</body>\n</html>";
    return page;
}

std::string PageTableSpec(const TableSpec &table, std::string_view titre) {
    std::string page;
    // This sink appends every chunk and never stops the stream, so the string receives the whole
    // page.
    PageTableSpec(table, titre, [&page](std::string_view morceau) {
        page += morceau;
        return true;
    });
    return page;
}

bool PageTableSpec(const TableSpec &table, std::string_view titre,
                   const std::function<bool(std::string_view morceau)> &sortie) {
    const Partition &partition = table.LaPartition();
    const charg1 &base = partition.Base();
    // The heading is HTML: the French one writes its accents as entities.
    const std::string t =
        EchappeHtml(titre) + TexteRapport(" : Tableau des sp&eacute;cificit&eacute;s");
    std::string page = "<html>\n<head><title>" + t + "</title></head>\n<body bgcolor=#ffffff>\n" +
                       t + "<br>\n<table border=1><font size=-2>\n<tr><td>" +
                       TexteRapport("Formes");
    // With a segment store attached, rows may be segments as well as forms, and the first heading
    // says so.
    if (base.SegmentStoreAttache() != nullptr)
        page += "/SR";
    for (int32_t c = 0; c < table.NbColonnes(); ++c)
        page += "<td colspan=2>" + EchappeHtml(partition.Libelle(table.Partie(c)));
    // Rows build up in `page` until it reaches 65,536 bytes and are then handed to `sortie`, so
    // memory stays near one chunk plus a row. A false return from `sortie` ends the page at once,
    // and the closing tags are never sent.
    constexpr size_t kMorceau = 1 << 16;
    for (int32_t r = 0; r < table.NbLignes(); ++r) {
        page += "\n<tr><td>";
        page += EchappeHtml(graphie(base, table.Code(r)));
        for (int32_t c = 0; c < table.NbColonnes(); ++c) {
            page += "<td align=\"right\">" + std::to_string(table.Frequence(r, c));
            page += "<td align=\"right\">" + TexteCoeffPageTableau(table.Coeff(r, c));
        }
        if (page.size() >= kMorceau) {
            if (!sortie(page))
                return false;
            page.clear();
        }
    }
    page += "</font></table>\n</body>\n</html>";
    // The last chunk is sent even when it is the only one; it carries the remaining rows and the
    // closing tags, and its result becomes the function's.
    return sortie(page);
}

std::string PageSpecGrp(const charg1 &base, const std::vector<ResSpec> &resultats,
                        const EntetePageSpec &entete) {
    const std::string titre = EchappeHtml(entete.Titre);
    std::string cle;
    // `cle` is kept alive here so EnteteRapport gets a pointer to the escaped copy, or null when
    // the header has no key.
    if (entete.Cle != nullptr)
        cle = EchappeHtml(*entete.Cle);
    std::string page = "<html>\n<head><title>" + titre +
                       "</title></head>\n<body bgcolor=#ffffff>\n" +
                       EnteteRapport(EchappeHtml(entete.NomBase),
                                     entete.Cle != nullptr ? &cle : nullptr, entete.Date) +
                       titre + "<br>\n" + EchappeHtml(entete.TexteParties) +
                       "<br>\n<table border=1><font size=-2>\n";
    page += "<tr>";
    for (const char *colonne : {MarqueTexteRapport("Forme"), MarqueTexteRapport("Frq. Tot."),
                                MarqueTexteRapport("Fréquence"), MarqueTexteRapport("Coeff.")})
        page += "<td>" + TexteRapport(colonne);
    for (const ResSpec &r : resultats) {
        page += "<tr><td>" + EchappeHtml(graphie(base, r.Code));
        // F is written under the total-frequency heading and k under the frequency heading.
        page += "<td align=right>" + std::to_string(r.F);
        page += "<td align=right>" + std::to_string(r.k);
        page += "<td align=right>" + TexteCoeffPageListe(r.Coeff) + "\n";
    }
    page += "</font></table>\n</body>\n</html>";
    return page;
}

std::string NomPagePCLC(const Partition &partition) {
    // The key's graphy enters the file name unescaped, between the prefix and the extension.
    return "pclc" + graphieCle(partition) + ".html";
}

std::string NomPageTableSpec(const Partition &partition) {
    return "tfg" + graphieCle(partition) + ".html";
}

} // namespace morvix
