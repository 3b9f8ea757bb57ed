/*
 * Tests the TEI reader. Header author, title and date become the first tags, each nested div
 * becomes a tag, and each sp becomes a locuteur tag. Notes, fw, front and back are dropped unless
 * asked for. It also checks what must not be read: an external entity gives nothing, an entity
 * bomb is refused with little output, and malformed XML is refused with its cause while libxml2
 * prints nothing to stderr.
 */
#include "ImportSupport.h"

#include <gtest/gtest.h>

namespace morvix::test {
namespace {

// The title's double blank must collapse, and &auteur; expands from the internal subset. One sp
// has a who attribute and the other only a speaker. One div has no n or type. Two lb forms are
// used, one with break="no".
const char *kPiece = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE TEI [ <!ENTITY auteur "Molière"> ]>
<TEI xmlns="http://www.tei-c.org/ns/1.0">
<teiHeader><fileDesc><titleStmt><title>Le  Misanthrope</title><author>&auteur;</author>
</titleStmt><publicationStmt><date when="1666"/></publicationStmt></fileDesc></teiHeader>
<text><front><p>Préface</p></front>
<body><div type="acte" n="I"><div type="scene"><head>Scène première</head>
<sp who="#philinte"><speaker>PHILINTE</speaker><l>Qu'est-ce donc ?</l><l>Qu'avez-vous ?</l></sp>
<sp><speaker>ALCESTE</speaker><l>Laissez-moi,<note>une note</note> je vous prie.</l><fw>12</fw></sp>
</div><div><p>a &lt; b<lb/>c<lb break="no"/>d</p></div></div>
<div><div><p>Fin</p></div></div></body>
<back><p>Annexe</p></back></text></TEI>
)";

TEST(LectureTei, DivisionsSpeakersNotesAndHeader) {
    ScopedWorkDir dir;
    const Lecture l = lis("piece.xml", kPiece, FormatImport::Tei);
    ASSERT_TRUE(l.resultat.ok) << l.resultat.message;
    // A typed div gives a tag named by its type, with n as value or else its rank (scene=1). An
    // untyped div gives div<depth>=<rank>. The who value loses its '#', otherwise the speaker text
    // is used. <lb/> becomes a blank, while break="no" joins c and d.
    EXPECT_EQ(l.texte, "<auteur=Moli\xE8re> <titre=Le_Misanthrope> <date=1666>\r\n"
                       "<acte=I>\r\n<scene=1>\r\nSc\xE8ne premi\xE8re\r\n"
                       "<locuteur=philinte>\r\nQu'est-ce donc ?\r\nQu'avez-vous ?\r\n"
                       "<locuteur=ALCESTE>\r\nLaissez-moi, je vous prie.\r\n"
                       "<div2=2>\r\na \x8B b cd\r\n"
                       "<div1=2>\r\n<div2=1>\r\nFin\r\n");
}

TEST(LectureTei, PartsAndNotesAsAsked) {
    ScopedWorkDir dir;
    OptionsImport o;
    // Each of the three options is set, so front, back, the note and the fw text ("12") must all
    // appear.
    o.teiFront = o.teiBack = o.teiNotes = true;
    const Lecture l = lis("piece.xml", kPiece, FormatImport::Tei, o);
    ASSERT_TRUE(l.resultat.ok) << l.resultat.message;
    for (const char *attendu : {"Pr\xE9"
                                "face\r\n",
                                "Annexe\r\n", "une note", "12"})
        EXPECT_NE(l.texte.find(attendu), std::string::npos) << attendu;
}

// Nothing outside the file is read, and hostile or broken XML is refused with its cause.
TEST(LectureTei, RefusesWhatItMustNotRead) {
    ScopedWorkDir dir;
    writeFile("secret.txt", "SECRET");
    // The SYSTEM entity points at a real file in the work folder. The read succeeds, but the
    // reference expands to nothing and the blanks around it collapse to "a b".
    const std::string externe =
        "<?xml version=\"1.0\"?><!DOCTYPE TEI [<!ENTITY x SYSTEM \"" + dir.path() +
        "/secret.txt\">]><TEI><text><body><p>a &x; b</p></body></text></TEI>";
    Lecture l = lis("externe.xml", externe, FormatImport::Tei);
    EXPECT_EQ(l.texte.find("SECRET"), std::string::npos);
    EXPECT_TRUE(l.resultat.ok) << l.resultat.message;
    EXPECT_NE(l.texte.find("a b"), std::string::npos);

    // a0 holds 10 characters, and each a_i holds 10 references to a_(i-1), so a9 would expand to
    // 10^10 characters. The read must fail with less than 1 MiB written.
    std::string bombe = "<?xml version=\"1.0\"?><!DOCTYPE TEI [<!ENTITY a0 \"xxxxxxxxxx\">";
    for (int i = 1; i < 10; ++i)
        bombe += "<!ENTITY a" + std::to_string(i) + " \"" + [&] {
            std::string s;
            for (int k = 0; k < 10; ++k)
                s += "&a" + std::to_string(i - 1) + ";";
            return s;
        }() + "\">";
    bombe += "]><TEI><text><body><p>&a9;</p></body></text></TEI>";
    l = lis("bombe.xml", bombe, FormatImport::Tei);
    EXPECT_FALSE(l.resultat.ok);
    EXPECT_LT(l.texte.size(), size_t{1} << 20);

    struct Cas {
        const char *xml;
        const char *cause;
    } cas[] = {{"<TEI><text><body><p>ouvert</body></text></TEI>", "bien form"},
               {"<TEI><teiHeader/></TEI>", "pas d'\xC3\xA9l\xC3\xA9ment <text>"},
               {"", "bien form"},
               {"<?xml version=\"1.0\" encoding=\"EUC-JP\"?><TEI><text><body><p>\xFF\xFF"
                "</p></body></text></TEI>",
                "bien form"}};
    // The four cases are an unclosed p, no <text>, an empty file, and bytes invalid in the
    // declared encoding.
    for (const Cas &c : cas) {
        // libxml2 says nothing of its own.
        testing::internal::CaptureStderr();
        l = lis("mauvais.xml", c.xml, FormatImport::Tei);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.xml;
        EXPECT_FALSE(l.resultat.ok) << c.xml;
        EXPECT_NE(l.resultat.message.find("mauvais.xml"), std::string::npos);
        EXPECT_NE(l.resultat.message.find(c.cause), std::string::npos) << l.resultat.message;
    }
}

} // namespace
} // namespace morvix::test
