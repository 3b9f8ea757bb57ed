/*
 * Exercises the classification of text segments from end to end: two-vocabulary texts and the
 * sample go through ClasseSegments, with checks on the signed 2 x 2 chi-square and its
 * probability, and on the stopping rule on class size. The base and the rewritten text of the
 * classes, cancellation, and the dendrogram with its page and command line are also covered. The
 * fixture builds a base in a scoped work directory and loads it into one charg1, which the tables,
 * labels and rewriting read alongside the result. Profile lines are recounted from the segments'
 * forms and tags.
 */
#include "classification/Classification.h"
#include "base/charg1.h"
#include "classification/BaseClasses.h"
#include "classification/DispositionDendrogramme.h"
#include "classification/TablesClassification.h"
#include "partitions/Partition.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace morvix;

namespace {

// Sentences of eight words drawn from one of two vocabularies that share no form, in a
// random order; the key "v" names each sentence's vocabulary.
std::string DeuxVocabulaires(uint32_t graine, std::vector<int32_t> &vocabulaire) {
    // Forms a1 to a25 never meet b1 to b25, and each sentence holds exactly eight words; the tests
    // that set longueur 8 expect one segment per sentence.
    std::mt19937 rng(graine);
    std::uniform_int_distribution<int32_t> mot(1, 25);
    std::string texte;
    for (int32_t s = 0; s < 120; ++s) {
        // vocabulaire records each sentence's vocabulary in text order, 0 for a and 1 for b, so it
        // can be matched index by index with r.classes.
        const int32_t v = (rng() % 2 == 0) ? 0 : 1;
        vocabulaire.push_back(v);
        texte += v == 0 ? "<v=a>" : "<v=b>";
        for (int32_t w = 0; w < 8; ++w)
            texte += (v == 0 ? " a" : " b") + std::to_string(mot(rng));
        texte += ".\n";
    }
    return texte;
}

class ClassificationTest : public ::testing::Test {
  protected:
    void load(const std::string &name, const std::string &text) {
        const std::string par = test::buildBase(name, text);
        // An empty path means the build failed, and the test stops before loading.
        ASSERT_FALSE(par.empty());
        ASSERT_EQ(base.ChargeBase(par), kChargeOk);
    }
    // Every table the command line writes, as one text.
    std::string Tables(const ResultatClassification &r) {
        // Joining every table into one string lets a single comparison catch any difference
        // between runs.
        return TsvClasses(r) + TsvDendrogramme(r) + TsvProfils(base, r) +
               TsvSegmentsTypes(base, r) + TsvSegments(r);
    }

    test::ScopedWorkDir dir;
    charg1 base;
};

} // namespace

TEST_F(ClassificationTest, TwoDisjointVocabulariesSplitExactly) {
    for (const uint32_t graine : {1U, 2U, 3U}) {
        SCOPED_TRACE(graine);
        std::vector<int32_t> vocabulaire;
        load("v" + std::to_string(graine), DeuxVocabulaires(graine, vocabulaire));
        OptionsClassification o;
        o.longueur = 8;
        o.classes = 2;
        int32_t appels = 0;
        o.gauge = [&appels](int32_t) { ++appels; };
        const ResultatClassification r = ClasseSegments(base, o);
        ASSERT_EQ(r.nbClasses, 2);
        EXPECT_EQ(appels, 200);
        ASSERT_EQ(r.decoupage.segments.size(), vocabulaire.size());
        // Each class is one vocabulary.
        const int32_t classeA = r.classes[static_cast<size_t>(
            std::find(vocabulaire.begin(), vocabulaire.end(), 0) - vocabulaire.begin())];
        for (size_t s = 0; s < vocabulaire.size(); ++s)
            EXPECT_EQ(r.classes[s] == classeA, vocabulaire[s] == 0) << s;
        // Blocks that share no column give a first eigenvalue of 1 in correspondence analysis, so
        // the root split separates them completely.
        EXPECT_NEAR(r.noeuds[0].valeurPropre, 1, 1e-9);
        // The vocabulary's tag heads its class's tags with every segment of the class.
        const std::vector<LigneProfil> &profil = r.profils[static_cast<size_t>(classeA - 1)];
        const auto balise = std::find_if(profil.begin(), profil.end(), [](const LigneProfil &l) {
            return l.type == TypeElement::Balise;
        });
        ASSERT_NE(balise, profil.end());
        EXPECT_EQ(LibelleElement(base, r, balise->element), "v=a");
        // The tag's count in the class equals its count overall, so it occurs in no segment
        // outside class A.
        EXPECT_EQ(balise->effectifClasse, balise->effectifTotal);
    }
}

TEST_F(ClassificationTest, HandComputedTwoByTwoTables) {
    struct Case {
        int64_t a, classe, forme, n;
        double chi2, p;
    } cases[] = {
        // [[4 4] [1 11]]: 20 (44 - 4)^2 / (8 12 5 15) = 4.4444
        {4, 8, 5, 20, 40.0 / 9, 0.035015},
        {1, 8, 5, 20, -20.0 * 400 / 7200, 0.291841},
        {2, 10, 4, 20, 0, 1}, // as often as elsewhere
        {3, 20, 4, 20, 0, 1}, // a class of every segment
        {5, 5, 5, 10, 10, 0.0015654},
    };
    // Chi2Signe takes the cell count, the class size, the form's count and the total, and its sign
    // separates over- from under-representation. In the second case, a = 1 falls below the
    // expected 8 x 5 / 20 = 2: the table [[1 7] [4 8]] gives 20 (8 - 28)^2 / 7200, negated. When a
    // equals its expected count, or the class holds every segment, the result is 0 with
    // probability 1.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.a);
        EXPECT_NEAR(Chi2Signe(c.a, c.classe, c.forme, c.n), c.chi2, 1e-9);
        EXPECT_NEAR(ProbaChi2(c.chi2), c.p, 1e-6);
    }
    // 3.841459 and 10.827566 are the well-known one-degree-of-freedom chi-square values at the 5%
    // and 0.1% levels, so ProbaChi2 gives that upper tail.
    EXPECT_NEAR(ProbaChi2(3.841459), 0.05, 1e-7);
    EXPECT_NEAR(ProbaChi2(10.827566), 0.001, 1e-8);
}

// On the sample: the structure of the tree, profiles recounted from the segments, and the
// same tables for two runs and for one or two threads.
TEST_F(ClassificationTest, SampleIsConsistentAndReproducible) {
    load("s", test::readFile(MORVIX_SAMPLE));
    OptionsClassification o;
    o.threads = 1;
    const ResultatClassification r = ClasseSegments(base, o);
    ASSERT_EQ(r.nbClasses, 10);
    int32_t somme = 0;
    for (int32_t k = 1; k <= r.nbClasses; ++k) {
        // feuilles[k - 1] is the node index of class k. That leaf must carry its class number,
        // hold at least tailleMin segments, and match the number of segments r.classes assigns it.
        const NoeudClassification &f = r.noeuds[static_cast<size_t>(r.feuilles[k - 1])];
        EXPECT_EQ(f.classe, k);
        EXPECT_GE(f.segments, o.tailleMin);
        EXPECT_EQ(std::count(r.classes.begin(), r.classes.end(), k), f.segments);
        somme += f.segments;
    }
    // Leaf sizes add up to nbClassees, which counts only the classified segments.
    EXPECT_EQ(somme, r.nbClassees);
    for (const NoeudClassification &n : r.noeuds)
        if (n.tete >= 0) {
            EXPECT_EQ(n.segments, r.noeuds[n.tete].segments + r.noeuds[n.queue].segments);
            EXPECT_GT(n.chi2, 0);
        }

    // Profile lines recounted from the segments' forms and tags.
    const int64_t total = r.nbClassees;
    for (int32_t k = 1; k <= r.nbClasses; ++k) {
        const std::vector<LigneProfil> &profil = r.profils[static_cast<size_t>(k - 1)];
        ASSERT_FALSE(profil.empty());
        for (size_t i = 0; i < std::min<size_t>(profil.size(), 30); ++i) {
            const LigneProfil &l = profil[i];
            const std::string libelle = LibelleElement(base, r, l.element);
            int64_t a = 0, nf = 0;
            for (size_t s = 0; s < r.classes.size(); ++s) {
                // Class 0 marks an unclassified segment, which is left out of both counts just as
                // total uses nbClassees.
                if (r.classes[s] == 0)
                    continue;
                const SegmentTexte &seg = r.decoupage.segments[s];
                bool tient = false;
                for (int32_t p = seg.debut; p < seg.fin && !tient; ++p)
                    tient = base.Tnum(p) == l.element;
                // A segment's tags sit in balisesSegment from debutBalises[s] up to debutBalises[s
                // + 1]. A tag's element code is its tag number shifted past the nbFormes form
                // codes.
                if (l.type == TypeElement::Balise)
                    for (int64_t b = r.decoupage.debutBalises[s];
                         b < r.decoupage.debutBalises[s + 1] && !tient; ++b)
                        tient = r.decoupage.balisesSegment[b] + r.nbFormes == l.element;
                nf += tient ? 1 : 0;
                a += tient && r.classes[s] == k ? 1 : 0;
            }
            SCOPED_TRACE(libelle);
            EXPECT_EQ(l.effectifClasse, a);
            EXPECT_EQ(l.effectifTotal, nf);
            const double nc = r.effectifs[static_cast<size_t>(k - 1)];
            // Sum of (observed - expected)^2 / expected over the four cells.
            const double obs[4] = {static_cast<double>(a), nc - a, static_cast<double>(nf - a),
                                   static_cast<double>(total) - nc - (nf - a)};
            const double att[4] = {nc * nf / total, nc * (total - nf) / total,
                                   (total - nc) * nf / total, (total - nc) * (total - nf) / total};
            double chi2 = 0;
            for (int c = 0; c < 4; ++c)
                chi2 += (obs[c] - att[c]) * (obs[c] - att[c]) / att[c];
            EXPECT_NEAR(l.chi2, chi2, 1e-9 * chi2);
        }
    }

    const std::string tables = Tables(r);
    // A second run and a two-thread run must write the same tables byte for byte.
    EXPECT_EQ(Tables(ClasseSegments(base, o)), tables);
    o.threads = 2;
    EXPECT_EQ(Tables(ClasseSegments(base, o)), tables);
}

TEST_F(ClassificationTest, StopsWhenNoClassIsLargeEnough) {
    std::vector<int32_t> vocabulaire;
    load("v", DeuxVocabulaires(4, vocabulaire));
    // Each case gives the requested classes, the minimum size and the expected class count; 0
    // means the count is not checked, only the bounds below.
    struct Case {
        int32_t classes, tailleMin, attendues;
    } cases[] = {{1, 10, 1}, {10, 61, 1}, {10, 200, 1}, {50, 5, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tailleMin);
        OptionsClassification o;
        o.longueur = 8;
        o.classes = c.classes;
        o.tailleMin = c.tailleMin;
        const ResultatClassification r = ClasseSegments(base, o);
        if (c.attendues > 0) {
            EXPECT_EQ(r.nbClasses, c.attendues);
        }
        for (const int32_t n : r.effectifs)
            EXPECT_GE(n, r.nbClasses > 1 ? c.tailleMin : 1);
        EXPECT_LE(r.nbClasses, c.classes);
    }
}

// The base of the classes: a partition by "classe" has the classes' segments as its parts.
TEST_F(ClassificationTest, ClassBasePartsAreTheClasses) {
    load("s", test::readFile(MORVIX_SAMPLE));
    OptionsClassification o;
    o.classes = 6;
    o.minSegments = 5;
    const ResultatClassification r = ClasseSegments(base, o);
    const ResultatBaseClasses b = EcritBaseClasses(base, r);
    ASSERT_TRUE(b.ok) << b.message;
    charg1 classes;
    ASSERT_EQ(classes.ChargeBase(b.cheminPar), kChargeOk);
    EXPECT_EQ(classes.Nbocc(), base.Nbocc());
    EXPECT_EQ(classes.Nbform(), base.Nbform());
    // Partitions the written base on its key classe; each part's value is a class number written
    // as text.
    const Partition p(classes, Partition::CodeCle(classes, "classe"));
    // Indexed by class number, with slot 0 collecting the forms of unclassified segments.
    std::vector<int32_t> formes(static_cast<size_t>(r.nbClasses) + 1, 0);
    for (size_t s = 0; s < r.classes.size(); ++s)
        formes[static_cast<size_t>(r.classes[s])] += r.decoupage.segments[s].nbFormes;
    std::set<std::string> libelles;
    for (int32_t q = 0; q < p.NbParties; ++q) {
        const int32_t k = std::stoi(classes.RetourneGraphie(p.Valeurs[q], false));
        EXPECT_EQ(p.Taille[q], formes[k]) << k;
        libelles.insert(std::to_string(k));
    }
    // One label per class, plus one when some segments stayed unclassified and so form a part of
    // their own.
    EXPECT_EQ(static_cast<int32_t>(libelles.size()),
              r.nbClasses + (r.nbClassees < static_cast<int32_t>(r.classes.size()) ? 1 : 0));
    // The class tags change neither the segments nor the table: the same classes again.
    const ResultatClassification encore = ClasseSegments(classes, o);
    EXPECT_EQ(encore.decoupage.segments.size(), r.decoupage.segments.size());
    EXPECT_EQ(encore.classes, r.classes);
}

// The rewritten text reads as written and gives the same items back; a key "classe" of the
// base is renamed so that it cannot mix with the class tags.
TEST_F(ClassificationTest, RewrittenTextKeepsTheItems) {
    load("r", "<classe=x> <t=1> L'homme, porte-monnaie (vide) !\r\nFin. > b\r\n");
    OptionsClassification o;
    o.longueur = 3;
    o.minSegments = 1;
    const ResultatClassification r = ClasseSegments(base, o);
    ASSERT_EQ(r.decoupage.segments.size(), 2U);
    // Each segment's first line gets its class tag in front. The base's own classe key becomes
    // classe_base, and the line breaks and spacing of the text stay as they were.
    EXPECT_EQ(TexteAvecClasses(base, r),
              "<classe=1> <classe_base=x> <t=1> L'homme, porte-monnaie (vide) !\r\n"
              "<classe=1> Fin. > b\r\n");
    EXPECT_EQ(DelimiteursDeBase(base), "!'(),-.");
}

// A cancelled run returns an empty result and writes no base of the classes.
TEST_F(ClassificationTest, CancelledRunLeavesNothing) {
    std::vector<int32_t> vocabulaire;
    load("v", DeuxVocabulaires(5, vocabulaire));
    OptionsClassification o;
    o.longueur = 8;
    // r is computed before the flag is raised, so EcritBaseClasses below refuses a complete result
    // because of the flag alone.
    const ResultatClassification r = ClasseSegments(base, o);
    Annulation annulation;
    annulation.Demande();
    o.annulation = &annulation;
    const ResultatClassification annule = ClasseSegments(base, o);
    EXPECT_TRUE(annule.annule);
    EXPECT_EQ(annule.nbClasses, 0);
    EXPECT_TRUE(annule.classes.empty());
    const ResultatBaseClasses b = EcritBaseClasses(base, r, &annulation);
    EXPECT_TRUE(b.annule);
    EXPECT_FALSE(b.ok);
    // Neither the .par nor the .txt file of the classes base may be left behind.
    EXPECT_FALSE(test::fileExists("v.classes.par"));
    EXPECT_FALSE(test::fileExists("v.classes.txt"));
}

// The picture's layout: classes one unit apart in leaf order, each inner node at its split's
// level with a bar and two branches, each class's branch in its colour; forms by decreasing
// size.
TEST_F(ClassificationTest, DendrogramLayout) {
    load("s", test::readFile(MORVIX_SAMPLE));
    OptionsClassification o;
    o.classes = 5;
    const ResultatClassification r = ClasseSegments(base, o);
    ASSERT_EQ(r.nbClasses, 5);
    // 8 caps the words listed under each leaf.
    const DispositionDendrogramme d = DisposeDendrogramme(r, 8);
    EXPECT_EQ(d.niveaux, 4);
    // Five leaves give four inner nodes, each drawn as a bar and two branches, hence 3 x 4 lines.
    EXPECT_EQ(d.traits.size(), 3U * 4);
    ASSERT_EQ(d.feuilles.size(), 5U);
    std::set<int32_t> classesColorees;
    for (const TraitDendrogramme &t : d.traits) {
        EXPECT_LE(t.y1, t.y2);
        if (t.classe > 0) {
            // A class's branch starts at its leaf's x, classe - 0.5, and runs down to the bottom
            // level niveaux.
            EXPECT_DOUBLE_EQ(t.x1, t.classe - 0.5);
            EXPECT_DOUBLE_EQ(t.y2, d.niveaux);
            classesColorees.insert(t.classe);
        }
    }
    EXPECT_EQ(classesColorees.size(), 5U);
    double total = 0;
    for (const FeuilleDendrogramme &f : d.feuilles) {
        EXPECT_DOUBLE_EQ(f.x, f.classe - 0.5);
        total += f.pourcentage;
        ASSERT_FALSE(f.mots.empty());
        EXPECT_LE(f.mots.size(), 8U);
        // Word sizes are scaled so that the first word, the class's top profile element, is 1, and
        // none falls below kTailleMotMin.
        EXPECT_DOUBLE_EQ(f.mots[0].taille, 1);
        for (size_t i = 1; i < f.mots.size(); ++i) {
            EXPECT_LE(f.mots[i].taille, f.mots[i - 1].taille);
            EXPECT_GE(f.mots[i].taille, kTailleMotMin);
        }
        EXPECT_EQ(f.mots[0].element, r.profils[static_cast<size_t>(f.classe - 1)][0].element);
    }
    EXPECT_NEAR(total, 100, 1e-9);
    // The root's bar is the highest, at level 0.
    EXPECT_DOUBLE_EQ(d.traits.back().y1, 0);

    // The title goes through HTML escaping, so < and > come back as entities.
    const std::string page = PageClassification(base, r, "Classification <test>");
    EXPECT_NE(page.find("<title>Classification &lt;test&gt;</title>"), std::string::npos);
    for (int32_t k = 1; k <= 5; ++k)
        EXPECT_NE(page.find("<h3>Classe " + std::to_string(k) + "</h3>"), std::string::npos);
    // The command lists every option, including those left at their values in a default
    // OptionsClassification.
    EXPECT_EQ(CommandeClassification(base, r), "morvix-cli classification s.par --longueur 40 "
                                               "--classes 5 --min-segments 3 --taille-min 10");
}
