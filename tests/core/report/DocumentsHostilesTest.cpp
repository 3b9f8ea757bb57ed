// Documents built to exhaust the machine or to fool the readers: blank runs and empty
// paragraphs by the million, huge text nodes, converters that never stop, and a converter's
// death by a signal.
#include "report/ConvertisseurDoc.h"
#include "report/LectureDocument.h"
#include "util/ConversionEntree.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace morvix;

namespace {

const std::string kOdt = "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"";

std::string odt(const std::string &corps) {
    return "<office:document-content " + kOdt + "><office:body><office:text>" + corps +
           "</office:text></office:body></office:document-content>";
}

std::string repete(const std::string &s, size_t n) {
    std::string r;
    r.reserve(s.size() * n);
    for (size_t i = 0; i < n; ++i)
        r += s;
    return r;
}

} // namespace

// Each run of blanks is bounded, and so is what the whole document may give.
TEST(DocumentsHostiles, BlankRunsAreBounded) {
    ParagraphesDocument d =
        ParagraphesOdt(odt("<text:p>a<text:s text:c=\"1000000000\"/>b<text:s text:c=\"-5\"/>c"
                           "</text:p>"),
                       "x.odt");
    ASSERT_TRUE(d.ok) << d.message;
    EXPECT_EQ(d.paragraphes.at(0), "a" + std::string(kBlancsMax, ' ') + "b c");

    const std::string bombe =
        odt("<text:p>" + repete("<text:s text:c=\"10000\"/>", 100000) + "</text:p>");
    d = ParagraphesOdt(bombe, "bombe.odt");
    EXPECT_FALSE(d.ok);
    EXPECT_NE(d.message.find("bombe.odt donnerait plus de"), std::string::npos) << d.message;
    EXPECT_TRUE(d.paragraphes.empty());
}

// Paragraphs are handed over as they are read, the empty ones too: nothing is gathered,
// and a receiver that stops ends the reading.
TEST(DocumentsHostiles, ParagraphsAreStreamed) {
    const std::string w =
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
    const std::string xml = "<w:document " + w + "><w:body>" + repete("<w:p/>", 300000) +
                            "<w:p><w:r><w:t>fin</w:t></w:r></w:p></w:body></w:document>";
    int64_t vides = 0;
    std::string dernier;
    ParagraphesDocument d = ParagraphesWordXml(xml, "x.docx", [&](std::string_view p) {
        vides += p.empty();
        dernier = p;
        return true;
    });
    ASSERT_TRUE(d.ok) << d.message;
    EXPECT_EQ(vides, 300000);
    EXPECT_EQ(dernier, "fin");
    EXPECT_EQ(d.nbParagraphes, 300001);
    EXPECT_TRUE(d.paragraphes.empty());

    int32_t recus = 0;
    d = ParagraphesWordXml(xml, "x.docx", [&](std::string_view) { return ++recus < 10; });
    EXPECT_TRUE(d.annule);
    EXPECT_EQ(recus, 10);
}

// A text node beyond libxml2's default 10 MB is read; a malformed document says where.
TEST(DocumentsHostiles, HugeTextNodesAndMalformedXml) {
    const std::string long_(12 << 20, 'a');
    ParagraphesDocument d = ParagraphesOdt(odt("<text:p>" + long_ + "</text:p>"), "x.odt");
    ASSERT_TRUE(d.ok) << d.message;
    EXPECT_EQ(d.paragraphes.at(0).size(), long_.size());

    d = ParagraphesOdt(odt("<text:p>a</text:q>"), "x.odt");
    EXPECT_FALSE(d.ok);
    EXPECT_NE(d.message.find("malformé (ligne 1 : "), std::string::npos) << d.message;
}

// Converters run within limits: output, duration and memory, and a death by a signal is
// said as such.
TEST(DocumentsHostiles, ConvertersRunWithinLimits) {
    const std::string doc = test::dataPath("documents/trois.doc");
    LimitesConvertisseur limites;
    limites.secondes = 1;
    limites.memoire = int64_t{256} << 20;
    const struct {
        Convertisseur convertisseur;
        const char *message; // "" when the text is given
        const char *ligne;
    } cases[] = {
        {{"yes"}, "yes a été arrêté : plus de 1 Mio de texte", ""},
        {{"sh", "-c", "sleep 30", "sh"}, "sh a été arrêté : plus de 1 s", ""},
        {{"sh", "-c", "kill -SEGV $$", "sh"}, "sh s'est arrêté sur le signal 11", ""},
        {{"sh", "-c", "ulimit -v", "sh"}, "", "262144"},
        {{"sh", "-c", "echo refus >&2; exit 1", "sh"}, "converti : refus", ""},
        {{"introuvable-convertisseur"}, "aucun convertisseur ne peut être lancé", ""},
    };
    for (const auto &c : cases) {
        const TexteDoc t = ConvertitDoc(doc, {c.convertisseur}, limites);
        if (*c.message == '\0') {
            ASSERT_TRUE(t.ok) << t.message;
            EXPECT_EQ(t.lignes, std::vector<std::string>{c.ligne});
        } else {
            EXPECT_FALSE(t.ok) << c.message;
            EXPECT_NE(t.message.find(c.message), std::string::npos) << t.message;
            EXPECT_NE(t.message.find("trois.doc"), std::string::npos) << t.message;
        }
    }
    // The first converter that gives a text wins.
    const TexteDoc t =
        ConvertitDoc(doc, {{"sh", "-c", "exit 1", "sh"}, {"sh", "-c", "echo ok", "sh"}}, limites);
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(t.lignes, std::vector<std::string>{"ok"});
}
