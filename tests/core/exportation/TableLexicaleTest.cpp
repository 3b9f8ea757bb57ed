/*
 * Tests two exports of lexical tables. The first builds a table from a partition by author plus
 * one group, writes it as Matrix Market with row and column name files, and reads everything back
 * to compare it cell by cell with the partition. The second covers CSV read back through the table
 * reader. The third writes concordance lines as TSV or CSV, with or without the part column.
 */
#include "exportation/TableLexicale.h"
#include "TestSupport.h"
#include "base/charg1.h"
#include "exportation/TableauConcordance.h"
#include "groups/Tgen.h"
#include "import/LectureTableau.h"
#include "util/Encoding.h"

#include <gtest/gtest.h>

#include <sstream>

namespace morvix::test {
namespace {

// The Matrix Market file read back by an independent reader gives, cell for cell, the
// partition's own frequencies; the names files line up with its rows and columns.
TEST(TableLexicale, MatrixMarketReadBackEqualsThePartition) {
    ScopedWorkDir dir;
    const std::string par = buildBase("t", "<auteur=Hugo> le jour se l\xE8ve, le jour\n"
                                           "<auteur=Sand> la nuit\n<auteur=Hugo> le soir\n"
                                           "<auteur=Zola,\xC9mile> rien\n");
    ASSERT_FALSE(par.empty());
    charg1 base;
    ASSERT_EQ(base.ChargeBase(par), kChargeOk);
    // Two "Hugo" sections fold into one part, leaving three parts.
    const Partition p(base, Partition::CodeCle(base, "auteur"));
    const std::vector<int32_t> membres{0, 1};
    Tgen groupe(&base, membres, "le+jour");
    OptionsTableLexicale options;
    // The group adds a row after the forms, named by its label.
    options.groupes = {&groupe};
    const TableLexicale t = ConstruitTableLexicale(p, options);
    std::string erreur;
    ASSERT_TRUE(EcritMatrixMarket(t, "t", erreur)) << erreur;

    std::istringstream mtx(readFile("t.mtx"));
    std::string ligne;
    std::getline(mtx, ligne);
    EXPECT_EQ(ligne, "%%MatrixMarket matrix coordinate integer general");
    // Skips the comment lines after the header.
    while (mtx.peek() == '%')
        std::getline(mtx, ligne);
    int64_t lignes = 0, colonnes = 0, nonNulles = 0;
    mtx >> lignes >> colonnes >> nonNulles;
    // One row per form plus the group's row.
    ASSERT_EQ(lignes, base.Nbform() + 1);
    ASSERT_EQ(colonnes, p.NbParties);
    // Cells not listed in the coordinate file stay zero.
    std::vector<std::vector<int32_t>> lu(static_cast<size_t>(lignes),
                                         std::vector<int32_t>(static_cast<size_t>(colonnes)));
    for (int64_t k = 0; k < nonNulles; ++k) {
        int64_t i = 0, j = 0, v = 0;
        mtx >> i >> j >> v;
        // Matrix Market indices start at 1.
        lu[static_cast<size_t>(i - 1)][static_cast<size_t>(j - 1)] = static_cast<int32_t>(v);
    }
    std::istringstream noms(readFile("t.lignes.txt"));
    for (int32_t code = 0; code < base.Nbform(); ++code) {
        std::getline(noms, ligne);
        // Names are written in UTF-8, converted from the base's CP1252 graphies.
        EXPECT_EQ(ligne, cp1252ToUtf8(base.RetourneGraphie(code, false)));
        for (int32_t q = 0; q < p.NbParties; ++q)
            EXPECT_EQ(lu[static_cast<size_t>(code)][static_cast<size_t>(q)], p.Frq(code, q));
    }
    std::getline(noms, ligne);
    EXPECT_EQ(ligne, "le+jour");
    for (int32_t q = 0; q < p.NbParties; ++q)
        EXPECT_EQ(lu.back()[static_cast<size_t>(q)], p.FrqGroupePartie(groupe, q));
    // Column names are written unquoted, one per line, even when they hold a comma.
    EXPECT_EQ(readFile("t.colonnes.txt"), "Hugo\nSand\nZola,\xC3\x89mile\n");

    // The CSV reads back through the table reader with the same cells.
    const auto csv = LignesTableau(TexteTableLexicale(t, FormatTableau::Csv), ',');
    ASSERT_EQ(csv.size(), t.lignes.size() + 1);
    EXPECT_EQ(csv[0], (std::vector<std::string>{"forme", "Hugo", "Sand", "Zola,\xC3\x89mile"}));
    EXPECT_EQ(csv[1][0], cp1252ToUtf8(base.RetourneGraphie(0, false)));
    // Row 1 is form code 0, the header taking row 0.
    EXPECT_EQ(csv[1][1], std::to_string(p.Frq(0, 0)));
}

TEST(TableauConcordance, OneRowPerContextWithItsPart) {
    DocumentConcordance doc;
    ElementDocument entete;
    entete.entete = true;
    entete.libelle = "\xC9mile";
    ElementDocument ligne;
    // The expected text shows the left context losing its leading blanks, and the pole and right
    // context their trailing blanks. In TSV the tab inside a cell becomes a space, while CSV keeps
    // it and quotes the cell holding quotes and a comma.
    ligne.ligne = {12, "     dit \"oui\",", "jour ", "\tsuite "};
    doc.Ajoute(entete);
    doc.Ajoute(ligne);
    // With the part column on, the heading element before the line supplies its part name,
    // converted to UTF-8.
    EXPECT_EQ(TexteTableauConcordance(doc, true, FormatTableau::Tsv),
              "position\tpartie\tgauche\tpole\tdroite\r\n12\t\xC3\x89mile\tdit \"oui\",\tjour\t "
              "suite\r\n");
    EXPECT_EQ(TexteTableauConcordance(doc, false, FormatTableau::Csv),
              "position,gauche,pole,droite\r\n12,\"dit \"\"oui\"\",\",jour,\tsuite\r\n");
}

} // namespace
} // namespace morvix::test
