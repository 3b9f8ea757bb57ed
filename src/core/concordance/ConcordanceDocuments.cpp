/*
 * Turns a concordance document into a text line, a rich-text document, or an HTML report page for
 * a concordance or an inventory. Every rendering walks the items through Element with one reused
 * ElementDocument, so context lines are built only as they are written out. In every format a
 * header reads "Partie : " label ", Nombre de contextes : " n, and a line reads left, pole, right,
 * each text escaped for its target; the fixed wordings go through TexteRapport.
 */
#include "concordance/ConcordanceDocuments.h"

#include "report/RapportOutils.h"
#include "report/TextesRapport.h"

namespace morvix {

namespace {

// Backslashes and braces are RTF control characters, so each gets a backslash in front; every
// other byte passes through unchanged.
void appendRtfEscaped(std::string &out, const std::string &text) {
    for (char c : text) {
        if (c == '\\' || c == '{' || c == '}')
            out += '\\';
        out += c;
    }
}

} // namespace

size_t AjouteLigneAffichage(std::string &out, const ElementDocument &item) {
    if (item.entete) {
        out += TexteRapport("Partie : ");
        out += item.libelle;
        out += TexteRapport(", Nombre de contextes : ");
        out += std::to_string(item.nombre);
        // A header has no pole, so it returns the text's end, which LigneAffichage does not keep.
        return out.size();
    }
    const LigneContexte &l = item.ligne;
    out += l.gauche;
    out += ' ';
    const size_t debutPole = out.size();
    out += l.pole;
    out += ' ';
    out += l.droite;
    return debutPole;
}

LigneAffichee LigneAffichage(const ElementDocument &item) {
    LigneAffichee ligne;
    if (!item.entete) {
        const LigneContexte &l = item.ligne;
        // The reserved size matches the three texts plus the two blanks around the pole; a header
        // leaves both offsets at 0.
        ligne.texte.reserve(l.gauche.size() + l.pole.size() + l.droite.size() + 2);
        ligne.longueurPole = l.pole.size();
    }
    const size_t debutPole = AjouteLigneAffichage(ligne.texte, item);
    if (!item.entete)
        ligne.debutPole = debutPole;
    return ligne;
}

void AjouteLignesTexte(const DocumentConcordance &document, size_t debut, size_t fin,
                       std::string &out) {
    ElementDocument item;
    constexpr size_t kAvance = 16; // lines lie at scattered positions
    for (size_t i = debut; i < fin && i < document.NbElements(); ++i) {
        // Asks 16 items ahead; Precharge ignores indexes past the end, and `fin` is also bounded
        // by NbElements().
        document.Precharge(i + kAvance);
        document.Element(i, item);
        AjouteLigneAffichage(out, item);
        out += '\n';
    }
}

std::string DocumentRtf(const DocumentConcordance &document, uint32_t couleurPole) {
    // The colour's low byte is red, the next green, the next blue: 0x0000FF gives red 255, green
    // 0, blue 0. kCouleurAucune is written as black, colour table entry 1, which \cf1 selects for
    // the pole.
    const uint32_t c = couleurPole == kCouleurAucune ? 0 : couleurPole;
    std::string out = "{\\rtf1\\ansi\\deff0\\deftab10000\n{\\fonttbl{\\f0\\fmodern\\fprq1 Courier "
                      "New;}}\n{\\colortbl\\red0\\green0\\blue0;\\red";
    out += std::to_string(c & 0xFF);
    out += "\\green";
    out += std::to_string((c >> 8) & 0xFF);
    out += "\\blue";
    out += std::to_string((c >> 16) & 0xFF);
    out += ";}\n\\pard \\f0 \\fs20 \n";
    ElementDocument item;
    for (size_t i = 0; i < document.NbElements(); ++i) {
        document.Element(i, item);
        if (item.entete) {
            out += "\\par \\b " + TexteRapport("Partie : ");
            appendRtfEscaped(out, item.libelle);
            out += TexteRapport(", Nombre de contextes : ");
            out += std::to_string(item.nombre);
            out += "\\par \\b0 \n";
            continue;
        }
        out += "\\f0 \\fs20 ";
        appendRtfEscaped(out, item.ligne.gauche);
        out += " \\b \\cf1 ";
        appendRtfEscaped(out, item.ligne.pole);
        out += " \\b0 \\cf0 \\f0 \\fs20 ";
        appendRtfEscaped(out, item.ligne.droite);
        out += " \\par ";
    }
    out += "\\par }";
    return out;
}

std::string TexteTri(int32_t sens) {
    // Negative `sens` means sorted before, zero text order, and positive sorted after.
    return TexteRapport(sens < 0    ? MarqueTexteRapport(" (tri avant)")
                        : sens == 0 ? MarqueTexteRapport(" (tri ordre du texte)")
                                    : MarqueTexteRapport(" (tri après)"));
}

std::string TitreConcordance(const std::string &nomPole) {
    return TexteRapport("Concordance de : ") + nomPole;
}

std::string NomPageConcordance(int32_t compteur) {
    // A `compteur` of 3 gives "conc3.html".
    return "conc" + std::to_string(compteur) + ".html";
}

std::string TitreEntreeConcordance(const std::string &nomPole, int32_t sens) {
    return TitreConcordance(nomPole) + TexteTri(sens);
}

namespace {

// The title, window caption and header are inserted unescaped, and the opened <pre><font> is left
// for each page builder to close.
std::string debutPage(const std::string &titreHtml, const InfoPageConcordance &info,
                      const std::string *cle) {
    std::string out = "<html>\n<head>\n<title>";
    out += titreHtml;
    out += "</title>\n</head>\n<body bgcolor=#ffffff>\n<CENTER><H3>";
    out += info.titreFenetre;
    out += "</H3></CENTER><br>";
    out += EnteteRapport(info.nomBase, cle, info.date);
    out += "<pre><font size=2>";
    return out;
}

// Pole in bold between non-breaking spaces and headers in bold; every text is HTML-escaped.
void appendLignes(std::string &out, const DocumentConcordance &document) {
    ElementDocument item;
    for (size_t i = 0; i < document.NbElements(); ++i) {
        document.Element(i, item);
        if (item.entete) {
            out += "\n<br><b>";
            AjouteHtmlEchappe(out, TexteRapport("Partie : "));
            AjouteHtmlEchappe(out, item.libelle);
            AjouteHtmlEchappe(out, TexteRapport(", Nombre de contextes : "));
            out += std::to_string(item.nombre);
            out += "</b><br>\n";
            continue;
        }
        AjouteHtmlEchappe(out, item.ligne.gauche);
        out += "&nbsp;<b>";
        AjouteHtmlEchappe(out, item.ligne.pole);
        out += "</b>&nbsp;";
        AjouteHtmlEchappe(out, item.ligne.droite);
        out += '\n';
    }
}

} // namespace

std::string PageHtmlConcordance(const DocumentConcordance &document,
                                const InfoPageConcordance &info) {
    // Only the concordance page passes the partition's key to the header; the inventory page
    // passes null.
    std::string out = debutPage(TexteRapport("Concordance"), info, info.cle);
    AjouteHtmlEchappe(out, TitreConcordance(info.nomPole));
    out += "<br>";
    out += TexteTri(info.sens);
    out += "<br><br>\n";
    appendLignes(out, document);
    out += "</font></pre></body></html>";
    return out;
}

std::string TitreInventaire(const std::string &nomPole) {
    return TexteRapport("Inventaire distributionnel de : ") + nomPole;
}

std::string PageHtmlInventaire(const DocumentConcordance &document,
                               const InfoPageConcordance &info) {
    std::string out = debutPage(TexteRapport("Inventaire distributionnel"), info, nullptr);
    AjouteHtmlEchappe(out, TitreInventaire(info.nomPole));
    out += "<br><br>\n";
    appendLignes(out, document);
    out += "<br>";
    // An inventory's nbOccurrences is its segment count, written after the lines.
    out += std::to_string(document.nbOccurrences);
    out += TexteRapport(" segments");
    out += "\n</font></pre></body></html>";
    return out;
}

} // namespace morvix
