/*
 * Builds the provenance record of a report entry and places it into pages. LigneCommande writes
 * the arguments as a shell command, quoting what the shell would read otherwise. BlocProvenance
 * and ResumeProvenance render a record as HTML for a page and for the index, escaping its texts.
 * InsereDansPage looks only in the page's first 64 KiB for the insertion point, then copies the
 * page with the block inserted there through a FichierRemplace.
 */
#include "report/ProvenanceRapport.h"

#include "report/RapportOutils.h"
#include "report/TextesRapport.h"
#include "util/Encoding.h"
#include "util/FichierRemplace.h"
#include "util/SafeFiles.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

namespace morvix {

namespace {

// The length never changes, so a position found in the lower-case copy is the same position in the
// original bytes.
std::string minuscules(std::string_view s) {
    std::string m(s);
    for (char &c : m)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return m;
}

} // namespace

std::string LigneCommande(const std::vector<std::string> &arguments) {
    std::string s = "morvix-cli";
    for (const std::string &a : arguments) {
        s += ' ';
        // An empty argument is not simple, so it is written as '' and still counts as an argument.
        const bool simple = !a.empty() && std::all_of(a.begin(), a.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) ||
                   std::string_view("._-,/=+:").find(c) != std::string_view::npos;
        });
        if (simple) {
            s += a;
            continue;
        }
        s += '\'';
        for (char c : a)
            s += c == '\'' ? std::string("'\\''") : std::string(1, c);
        s += '\'';
    }
    return s;
}

std::string BlocProvenance(const ProvenanceRapport &p) {
    // Only a real command line is shown as code; parameters in words are shown as plain text.
    const bool commande = p.commande.rfind("morvix-cli", 0) == 0;
    std::string b = "<TABLE WIDTH=100% ALIGN=CENTER BORDER=0 CLASS=\"provenance\"><TR><TD><SMALL>";
    b += RemplitTexteRapport(TexteRapport("Calculé le %1 par Morvix %2 sur la base %3"),
                             {EchappeHtml(p.date), EchappeHtml(p.version), EchappeHtml(p.base)});
    if (!p.sha256.empty())
        b += RemplitTexteRapport(TexteRapport(" (SHA-256 du .num : %1)"),
                                 {"<CODE>" + p.sha256 + "</CODE>"});
    b += "<BR>\n";
    b += commande ? TexteRapport("Commande : ") + "<CODE>" : TexteRapport("Paramètres : ");
    AjouteHtmlEchappe(b, p.commande);
    if (commande)
        b += "</CODE>";
    b += "</SMALL></TD></TR></TABLE>\n";
    return b;
}

std::string ResumeProvenance(const ProvenanceRapport &p) {
    std::string s = "<BR><SMALL>";
    AjouteHtmlEchappe(s, p.date + " - Morvix " + p.version + " - " + p.base);
    if (!p.sha256.empty())
        s += " - SHA-256 " + p.sha256;
    s += " - <CODE>";
    AjouteHtmlEchappe(s, p.commande);
    s += "</CODE></SMALL>";
    return s;
}

bool InsereDansPage(const std::string &chemin, const std::string &bloc) {
    struct Fermeture {
        void operator()(std::FILE *f) const { std::fclose(f); }
    };
    // A device or a FIFO under the page's name is neither waited for nor read.
    std::unique_ptr<std::FILE, Fermeture> f(fopenRegular(chemin));
    if (!f)
        return false;
    // Up to 64 KiB are read; a shorter page leaves debut holding the whole page.
    std::string debut(size_t{1} << 16, '\0');
    debut.resize(std::fread(debut.data(), 1, debut.size(), f.get()));
    const std::string m = minuscules(debut);
    size_t ou = m.find("</table>");
    if (ou != std::string::npos) {
        // The block goes after "</table>", whose eight characters are skipped.
        ou += 8;
    } else if (const size_t body = m.find("<body");
               body != std::string::npos && m.find('>', body) != std::string::npos) {
        // Goes just past the '>' that closes the body tag; a "<body" with no '>' after it falls
        // through to the start of the page.
        ou = m.find('>', body) + 1;
    } else {
        ou = 0;
    }
    // The page's own line ends: after the tag, a CR LF or LF stays where it is.
    if (debut.compare(ou, 2, "\r\n") == 0)
        ou += 2;
    else if (debut.compare(ou, 1, "\n") == 0)
        ou += 1;
    // A single CR LF in the part read makes the page a CR LF page, and every LF of the block then
    // gets its CR.
    const bool crlf = debut.find("\r\n") != std::string::npos;
    std::string insere;
    for (char c : bloc) {
        if (c == '\n' && crlf)
            insere += '\r';
        insere += c;
    }
    FichierRemplace sortie;
    if (!sortie.Ouvre(chemin))
        return false;
    // The head, the block and the rest of the part already read, then the remainder of the file in
    // 1 MiB pieces.
    sortie.Ecrit(std::string_view(debut).substr(0, ou));
    sortie.Ecrit(insere);
    sortie.Ecrit(std::string_view(debut).substr(ou));
    std::string morceau(size_t{1} << 20, '\0');
    size_t n;
    while ((n = std::fread(morceau.data(), 1, morceau.size(), f.get())) > 0)
        sortie.Ecrit(std::string_view(morceau.data(), n));
    // A read error abandons the copy, so the page is left exactly as it was.
    if (std::ferror(f.get())) {
        sortie.Abandonne();
        return false;
    }
    return sortie.Valide();
}

} // namespace morvix
