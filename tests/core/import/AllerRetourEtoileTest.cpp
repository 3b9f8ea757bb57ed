/*
 * Checks that the starred export and the starred import undo each other. A corpus is read and
 * segmented into a base, exported back to starred text, then read and segmented again. The two
 * bases' dictionary and numeric files must be equal. A second test checks how keys are written
 * when their values change. It also checks that asking for a key the base lacks fails, names that
 * key, and leaves the output file as it was.
 */
#include "ImportSupport.h"
#include "base/charg1.h"
#include "exportation/ExportEtoile.h"

#include <gtest/gtest.h>

namespace morvix::test {
namespace {

// Imports a starred corpus and segments it; the base's name is `nom`.
std::string base(const std::string &nom, const std::string &corpus) {
    // The file is given the .etoile extension. Callers treat an empty .par path from buildBase as
    // a failed build.
    const Lecture l = lis(nom + ".etoile", corpus, FormatImport::Etoile);
    EXPECT_TRUE(l.resultat.ok) << l.resultat.message;
    return buildBase(nom, l.texte);
}

// A starred corpus read, segmented, written back and read again gives the same base: the
// same dictionary and the same numeric text, item for item.
TEST(AllerRetourEtoile, SameBaseBothWays) {
    ScopedWorkDir dir;
    const std::string corpus = "**** *annee_1791 *orateur_Danton\n"
                               "Citoyens, l'\xE9l\xE8ve (dit-on) parle ; \"assez\" !\n\n"
                               "-*guerre\nIl faut de l'audace, encore de l'audace.\n"
                               "**** *annee_1791 *orateur_Jean_Paul\nLa patrie...\n"
                               "**** *annee_1792 *orateur_Robespierre\n"
                               "-*vertu\nLa vertu sans laquelle la terreur est funeste.\n";
    const std::string par = base("un", corpus);
    ASSERT_FALSE(par.empty());
    charg1 b;
    ASSERT_EQ(b.ChargeBase(par), kChargeOk);
    OptionsExportEtoile o;
    o.cles = {"annee", "orateur"};
    o.cleTheme = "theme";
    const ResultatExportEtoile r = ExporteEtoile(b, "retour.txt", o);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.nbTextes, 3);
    // The 35 bytes are the 32-byte header line, CR LF and the first letter of the text. Keys come
    // out in the order of o.cles, and lines end in CR LF.
    EXPECT_EQ(readFile("retour.txt").substr(0, 35), "**** *annee_1791 *orateur_Danton\r\nC");
    // The export is read back under another base name, so both bases sit side by side for the byte
    // comparison below.
    ASSERT_FALSE(base("deux", readFile("retour.txt")).empty());
    EXPECT_EQ(readFile("deux.dic"), readFile("un.dic"));
    EXPECT_EQ(readInt32File("deux.num"), readInt32File("un.num"));
}

TEST(AllerRetourEtoile, KeysListedAtEachChangeAndUnknownKeysRefused) {
    ScopedWorkDir dir;
    const std::string par = buildBase("t", "<auteur=A> <date=1>\nun deux\n<date=2> trois\n");
    ASSERT_FALSE(par.empty());
    charg1 b;
    ASSERT_EQ(b.ChargeBase(par), kChargeOk);
    OptionsExportEtoile o;
    o.cles = {"auteur", "date"};
    ASSERT_TRUE(ExporteEtoile(b, "e.txt", o).ok);
    // At the second text only the date changed. The expected header lists the changed key first
    // and the unchanged key after it.
    EXPECT_EQ(readFile("e.txt"),
              "**** *auteur_A *date_1\r\nun deux\r\n**** *date_2 *auteur_A\r\ntrois\r\n");
    // Pre-filling the file shows that the refused export below writes nothing over it.
    writeFile("e.txt", "avant");
    o.cles = {"auteur", "lieu"};
    const ResultatExportEtoile r = ExporteEtoile(b, "e.txt", o);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("lieu"), std::string::npos);
    EXPECT_EQ(readFile("e.txt"), "avant");
}

} // namespace
} // namespace morvix::test
