// The corpus readers on files of about 50 MB made from the large corpus: a starred-variable
// text, a TEI document, a CSV table (MB/s) and a PDF (pages/s), each beside a plain read of
// the same file in the same run, with the peak memory of the reading.
#include "BenchSupport.h"
#include "PdfMinimal.h"

#include "import/Import.h"
#include "util/Encoding.h"

#include <cstdio>
#include <fstream>
#include <sstream>

using namespace morvix;

namespace {

// Splits on '\n' and strips one trailing '\r', so CRLF text gives the same lines. A final newline
// adds no empty line.
std::vector<std::string> lignes(const std::string &texte) {
    std::vector<std::string> l;
    std::istringstream in(texte);
    for (std::string ligne; std::getline(in, ligne);) {
        if (!ligne.empty() && ligne.back() == '\r')
            ligne.pop_back();
        l.push_back(std::move(ligne));
    }
    return l;
}

bool balisesSeules(const std::string &l) {
    // For example, "<a=x> <b=y>" counts as tags only.
    return !l.empty() && l.front() == '<' && l.back() == '>';
}

// "<a=x> <b=y>" as (key, value) pairs.
std::vector<std::pair<std::string, std::string>> balises(const std::string &l) {
    std::vector<std::pair<std::string, std::string>> b;
    // For each '<', takes the first '=' and first '>' after it. The scan stops at the first '<'
    // lacking either, or whose '=' lies beyond its '>'; for example, "<b>" ends it.
    for (size_t i = l.find('<'); i != std::string::npos; i = l.find('<', i + 1)) {
        const size_t egal = l.find('=', i), fin = l.find('>', i);
        if (egal == std::string::npos || fin == std::string::npos || egal > fin)
            break;
        b.emplace_back(l.substr(i + 1, egal - i - 1), l.substr(egal + 1, fin - egal - 1));
    }
    return b;
}

// A line whose only tag is chapitre becomes "-*chapitre_V". Any other tags-only line becomes
// "****" followed by " *k_v" per pair, so "<a=x> <b=y>" gives "**** *a_x *b_y". Text lines are
// copied unchanged.
std::string etoile(const std::vector<std::string> &texte) {
    std::string s;
    for (const std::string &l : texte) {
        if (balisesSeules(l)) {
            const auto b = balises(l);
            if (b.size() == 1 && b[0].first == "chapitre") {
                s += "-*chapitre_" + b[0].second + "\n";
                continue;
            }
            s += "****";
            for (const auto &[k, v] : b)
                s += " *" + k + "_" + v;
            s += "\n";
        } else {
            s += l + "\n";
        }
    }
    return s;
}

// Each tags-only line closes the open div and opens a new one from its first pair, so such lines
// need at least one key=value pair. Values and paragraphs are converted from cp1252 to UTF-8 and
// XML-escaped; empty lines are dropped.
std::string tei(const std::vector<std::string> &texte) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEI "
                    "xmlns=\"http://www.tei-c.org/ns/1.0\"><teiHeader><fileDesc><titleStmt>"
                    "<title>Romans</title><author>ELTeC</author></titleStmt></fileDesc>"
                    "</teiHeader>\n<text><body>\n";
    // The flag keeps a closing tag from preceding the first div and closes the last div after the
    // loop.
    bool chapitre = false;
    for (const std::string &l : texte) {
        if (balisesSeules(l)) {
            const auto b = balises(l);
            if (chapitre)
                s += "</div>\n";
            chapitre = true;
            s += "<div type=\"" + b[0].first + "\" n=\"" +
                 bench::echappeXml(cp1252ToUtf8(b[0].second)) + "\">\n";
        } else if (!l.empty()) {
            s += "<p>" + bench::echappeXml(cp1252ToUtf8(l)) + "</p>\n";
        }
    }
    if (chapitre)
        s += "</div>\n";
    return s + "</body></text></TEI>\n";
}

std::string csv(const std::vector<std::string> &texte) {
    // The author comes from the latest "auteur" tag, and is "_" before any. Each non-empty text
    // line becomes a row numbered from 1, with its quotes doubled: He said "hi" becomes "He said
    // ""hi""".
    std::string s = "id,auteur,texte\n", auteur = "_";
    int64_t id = 0;
    for (const std::string &l : texte) {
        if (balisesSeules(l)) {
            for (const auto &[k, v] : balises(l))
                if (k == "auteur")
                    auteur = v;
            continue;
        }
        if (l.empty())
            continue;
        s += std::to_string(++id) + "," + cp1252ToUtf8(auteur) + ",\"";
        for (char c : cp1252ToUtf8(l))
            s += c == '"' ? std::string("\"\"") : std::string(1, c);
        s += "\"\n";
    }
    return s;
}

// Pages of 60 lines of at most 90 characters, until about `octets` of PDF.
std::string pdf(const std::vector<std::string> &texte, size_t octets, int64_t &nbPages) {
    // Each line is cut into 90-character slices, 60 per page. The size estimate adds each slice's
    // length plus 12, so a 200-character line adds 102+102+32. The size is checked only between
    // source lines, so the PDF can overshoot by one line. Empty lines produce no slice.
    std::vector<std::vector<std::string>> pages(1);
    size_t taille = 0;
    for (const std::string &l : texte) {
        if (taille > octets)
            break;
        for (size_t i = 0; i < l.size(); i += 90) {
            if (pages.back().size() == 60)
                pages.emplace_back();
            pages.back().push_back(l.substr(i, 90));
            taille += std::min<size_t>(90, l.size() - i) + 12;
        }
    }
    nbPages = static_cast<int64_t>(pages.size());
    return test::pdfMinimal(pages);
}

// Reads the file twice: plainly (the anchor), then with its reader in a child process of its
// own; prints both.
bool mesure(const char *nom, const std::string &fichier, FormatImport format, int64_t pages) {
    // The plain read runs in this process. The reader runs in a child that fills r[0] with seconds
    // and r[1] with units, and `pic` receives its peak memory in bytes, printed after >>20.
    // Throughput divides the file size in units of 10^6 bytes by the reader's time.
    const double mo = double(std::filesystem::file_size(fichier)) / 1e6;
    bench::Stopwatch brut;
    const size_t n = bench::litFichier(fichier).size();
    const double sBrut = brut.seconds();
    bench::Figures f{};
    int64_t pic = 0;
    const bool ok = bench::inChild(
        [&](bench::Figures &r) {
            bench::Stopwatch w;
            const ResultatImport i = ImporteVersFichier(fichier, format, {}, "sortie.txt");
            r[0] = w.seconds();
            r[1] = double(i.nbUnites);
            if (!i.ok)
                std::fprintf(stderr, "%s: %s\n", nom, i.message.c_str());
            return i.ok;
        },
        f, pic);
    if (!ok)
        return false;
    std::printf("%-8s %6.1f MB: %6.2f s, %7.1f MB/s", nom, mo, f[0], mo / f[0]);
    if (pages > 0)
        std::printf(", %7.0f pages/s (%lld pages)", double(pages) / f[0],
                    static_cast<long long>(pages));
    std::printf(", %lld units, peak %lld MB; plain read %.3f s (%.0f MB/s, %zu bytes)\n",
                static_cast<long long>(f[1]), static_cast<long long>(pic >> 20), sBrut, mo / sBrut,
                n);
    return true;
}

} // namespace

int main() {
    const std::string corpus = bench::requireLargeCorpus();
    if (corpus.empty())
        return 1;
    bench::BenchDir work("import");
    // All four files are derived from the same lines of the corpus, held in memory.
    const std::vector<std::string> texte = lignes(bench::litFichier(corpus));
    std::printf("corpus: %s, %zu lines\n", corpus.c_str(), texte.size());
    bench::ecritFichier("romans.etoile.txt", etoile(texte));
    bench::ecritFichier("romans.xml", tei(texte));
    bench::ecritFichier("romans.csv", csv(texte));
    int64_t pages = 0;
    // The target is 50 << 20, which is 52 428 800 bytes.
    bench::ecritFichier("romans.pdf", pdf(texte, size_t{50} << 20, pages));
    bool ok = mesure("etoile", "romans.etoile.txt", FormatImport::Etoile, 0);
    // The call comes before `&& ok`, so every format is measured even after a failure.
    ok = mesure("tei", "romans.xml", FormatImport::Tei, 0) && ok;
    ok = mesure("tableau", "romans.csv", FormatImport::Tableau, 0) && ok;
    ok = mesure("pdf", "romans.pdf", FormatImport::Pdf, pages) && ok;
    return ok ? 0 : 1;
}
