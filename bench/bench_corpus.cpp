// Input texts on the large corpus: the Windows-1252 copy of its UTF-8 version (detection and
// conversion, checked to give the original bytes back), the assembly of a corpus from it,
// the XML reader on a document made of its lines, and the form selection over its
// dictionary and repeated segments.
#include "BenchSupport.h"

#include "base/charg1.h"
#include "groups/SelectionFormes.h"
#include "report/CreationCorpus.h"
#include "report/LectureDocument.h"
#include "segmentation/SegmPrinc.h"
#include "segments/SegRep.h"
#include "util/ConversionEntree.h"
#include "util/Encoding.h"

#include <cstdio>
#include <fstream>
#include <sstream>

using namespace morvix;

int main() {
    const std::string corpus = bench::requireLargeCorpus();
    if (corpus.empty())
        return 1;
    bench::BenchDir work("corpus");
    // The corpus is read as raw bytes; cp1252ToUtf8 below treats them as Windows-1252.
    const std::string original = bench::litFichier(corpus);
    const double mo = double(original.size()) / 1e6;
    const std::string utf8 = cp1252ToUtf8(original);
    bench::ecritFichier("romans.txt", utf8);
    std::printf("corpus: %s (%.1f MB, %.1f MB in UTF-8)\n", corpus.c_str(), mo,
                double(utf8.size()) / 1e6);

    {
        bench::Stopwatch w;
        // Auto detection has to find the UTF-8 copy and convert it back; the round trip counts
        // only when the file it writes equals the original byte for byte.
        const ResultatConversion r = ConvertitTexteCp1252("romans.txt", EncodageEntree::Auto);
        const double s = w.seconds();
        const bool identique = r.converti && bench::litFichier(r.chemin) == original;
        std::printf("UTF-8 copy (detection + conversion): %.2f s, %.1f MB/s of UTF-8, %lld "
                    "replaced, copy %s the original\n",
                    s, double(utf8.size()) / 1e6 / s, static_cast<long long>(r.nbRemplaces),
                    identique ? "identical to" : "DIFFERENT FROM");
        // A round trip that is not exact stops the benchmark with status 1.
        if (!identique)
            return 1;
        bench::Stopwatch d;
        // Detection alone, timed on the text already in memory, without the file reading and
        // writing of the conversion above.
        const bool estUtf8 = EstUtf8(utf8);
        std::printf("detection alone in memory: %.3f s (%s)\n", d.seconds(),
                    estUtf8 ? "UTF-8" : "not UTF-8");
    }
    {
        std::vector<Fic> fichiers{Fic(corpus), Fic("romans.txt")};
        bench::Stopwatch w;
        const ResultatCorpus r = EcritCorpus("assemble.txt", fichiers, "titre", "");
        const double s = w.seconds();
        std::printf("corpus of the text and its UTF-8 version: %.2f s, %.1f MB/s read (%s)\n", s,
                    (mo + double(utf8.size()) / 1e6) / s, r.ok ? "ok" : r.message.c_str());
    }
    {
        // One paragraph per line, three runs each, as a word processor writes them.
        std::string xml = "<office:document-content "
                          "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                          "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\">"
                          "<office:body><office:text>";
        size_t debut = 0, lignes = 0;
        // At most 400000 lines go into the document.
        while (debut < utf8.size() && lignes < 400000) {
            size_t fin = utf8.find('\n', debut);
            if (fin == std::string::npos)
                fin = utf8.size();
            const std::string_view l(utf8.data() + debut, fin - debut);
            // Cut at character boundaries.
            auto limite = [&](size_t i) {
                // Moves a cut forward past UTF-8 continuation bytes (10xxxxxx) so no character is
                // split: for a 10-byte line the cuts start at 3 and 6, and if byte 3 is a
                // continuation byte the first cut becomes 4.
                while (i < l.size() && (static_cast<unsigned char>(l[i]) & 0xC0) == 0x80)
                    ++i;
                return i;
            };
            const size_t a = limite(l.size() / 3), b = limite(2 * l.size() / 3);
            // Each line becomes three runs: the text before a, a styled span from a to b, and the
            // rest.
            xml += "<text:p text:style-name=\"P1\">" + bench::echappeXml(l.substr(0, a)) +
                   "<text:span text:style-name=\"T1\">" + bench::echappeXml(l.substr(a, b - a)) +
                   "</text:span>" + bench::echappeXml(l.substr(b)) + "</text:p>";
            // Skips the newline; after the last line debut passes the text's size and the loop
            // ends.
            debut = fin + 1;
            ++lignes;
        }
        xml += "</office:text></office:body></office:document-content>";
        // Only the parse is timed, not the building of the document.
        bench::Stopwatch w;
        const ParagraphesDocument d = ParagraphesOdt(xml, "bench.odt");
        const double s = w.seconds();
        std::printf("document XML of %zu paragraphs (%.1f MB): %.2f s, %.1f MB/s, %zu paragraphs "
                    "read%s%s\n",
                    lignes, double(xml.size()) / 1e6, s, double(xml.size()) / 1e6 / s,
                    d.paragraphes.size(), d.ok ? "" : " - ", d.message.c_str());
    }
    {
        charg1 base;
        if (!bench::segmenteEtCharge(corpus, base))
            return 1;
        std::set<int32_t> delims;
        // The delimiter set is the code range that follows the forms, Nbform up to Nbform +
        // Nbartponct.
        for (int32_t c = base.Nbform(); c < base.Nbform() + base.Nbartponct(); ++c)
            delims.insert(c);
        SegRep store(&base, delims);
        store.CalcSegRep(10, 10);
        // The base is given the repeated segments so the searches below run over segments as well
        // as forms.
        base.AssigneSR(&store);
        struct Requete {
            TypeRequete type;
            const char *motif;
        } requetes[] = {{TypeRequete::Debut, "chant"},
                        {TypeRequete::Fin, "ment"},
                        {TypeRequete::Contenu, "ai"},
                        {TypeRequete::Expression, "^[A-Z][a-z]+s$"}};
        for (const Requete &q : requetes) {
            bench::Stopwatch w;
            const ResultatRecherche r = RechercheFormes(base, q.type, q.motif);
            const double s = w.seconds();
            // The rate counts forms plus segments per second; for example 2 million texts in 0.5 s
            // prints 4.0 M texts/s.
            std::printf("search %d \"%s\" over %d forms and %d segments: %.3f s, %.1f M "
                        "texts/s, %zu selected\n",
                        static_cast<int>(q.type), q.motif, base.Nbform(), store.NbSegments(), s,
                        (base.Nbform() + store.NbSegments()) / s / 1e6, r.codes.size());
        }
        // Detached because store is declared after base and is destroyed first at the block's end,
        // which would leave the base holding a pointer to it.
        base.AssigneSR(nullptr);
    }
    return 0;
}
