#include "exportation/DonneesGraphiques.h"
#include "afc/Dendrogramme.h"
#include "afc/TListePoints.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace morvix {
namespace {

// Numbers read back to the same double; missing or undefined values stay empty cells.
TEST(DonneesGraphiques, NumbersAndMissingValues) {
    for (double v : {0.0, -1.5, 1e-300, 0.1 + 0.2, 12345678.0})
        EXPECT_EQ(std::strtod(NombreCsv(v).c_str(), nullptr), v) << v;
    TableauBarres t;
    t.categories = {"a", "b,c"};
    t.series = {"G1", "G\"2"};
    t.valeurs = {{1, 2}, {3}};
    EXPECT_EQ(CsvBarres(t, "partie"), "partie,G1,\"G\"\"2\"\r\na,1,3\r\n\"b,c\",2,\r\n");
}

TEST(DonneesGraphiques, EveryFactorOfEveryPoint) {
    TListePoints p;
    p.NbPoints = 2;
    p.NbFact = 2;
    // Coordinates of factors 1 and 2, then contributions, then squared cosines.
    p.Fact = {{0.5, -0.5}, {1, 2}, {10, 90}, {20, 80}, {0.25, 0.75}, {0.3, 0.7}};
    p.Masse = {0.4, 0.6};
    p.Distance = {1, 2};
    EXPECT_EQ(CsvFacteurs(p, {"Hugo", "Sand"}),
              "point,masse,distance,F1,CTR1,COS21,F2,CTR2,COS22\r\n"
              "Hugo,0.4,1,0.5,10,0.25,1,20,0.3\r\nSand,0.6,2,-0.5,90,0.75,2,80,0.7\r\n");
}

// Merges name their parts (quoted when the name holds a comma) and leave nodes unnamed; a
// part beyond the names (a file with more points than parts) stays unnamed too.
TEST(DonneesGraphiques, MergesOfTheClustering) {
    ResultatCah cah;
    cah.NbPoints = 4;
    cah.Fusions = {{4, 0, 2, 2, 0.25}, {5, 4, 3, 3, 1.5}, {6, 5, 1, 4, 0.1 + 0.2}};
    EXPECT_EQ(CsvFusions(cah, {"Zadig", "Candide", "Pierre, et Jean"}),
              "noeud,aine,nom_aine,cadet,nom_cadet,effectif,indice\r\n"
              "4,0,Zadig,2,\"Pierre, et Jean\",2,0.25\r\n"
              "5,4,,3,,3,1.5\r\n"
              "6,5,,1,Candide,4,0.30000000000000004\r\n");
}

} // namespace
} // namespace morvix
