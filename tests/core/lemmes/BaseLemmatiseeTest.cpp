// The lemmatised base: written beside the base, loaded as any base, its counts those of the
// decisions, tags and punctuation where they were, its origin record telling when it is stale,
// and nothing replaced by a cancelled run.
#include "LemmesTestSupport.h"

#include "exportation/TableLexicale.h"
#include "groups/Tgen.h"
#include "lemmes/BaseLemmatisee.h"
#include "partitions/Partition.h"

#include <filesystem>
#include <map>

namespace morvix::test {

namespace {

struct Sample {
    charg1 base;
    std::unique_ptr<Lemmatisation> lemmes;
};

void chargeSample(Sample &s) {
    ASSERT_EQ(buildBase("s", readFile(MORVIX_SAMPLE)), "s.par");
    ASSERT_EQ(s.base.ChargeBase("s.par"), kChargeOk);
    s.lemmes = lemmatiseTest(s.base);
    ASSERT_TRUE(s.lemmes);
}

ResultatBaseLemmatisee ecrit(const Sample &s, std::vector<Categorie> categories = {}) {
    OptionsBaseLemmatisee o;
    o.categories = std::move(categories);
    o.durable = false;
    return EcritBaseLemmatisee(s.base, *s.lemmes, o);
}

} // namespace

TEST(BaseLemmatisee, LoadsWithTheCountsOfTheDecisionsAndEveryTagInPlace) {
    ScopedWorkDir dir;
    Sample s;
    chargeSample(s);
    const ResultatBaseLemmatisee r = ecrit(s);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.cheminPar, "s.lem.par");
    charg1 lem;
    ASSERT_EQ(lem.ChargeBase("s.lem.par"), kChargeOk) << lem.Erreur();
    EXPECT_EQ(lem.NomBase(), "s.lem");
    EXPECT_EQ(lem.Nbitem(), s.base.Nbitem());
    EXPECT_EQ(lem.Nbocc(), s.base.Nbocc());
    EXPECT_EQ(lem.Nbcle(), s.base.Nbcle());
    EXPECT_EQ(lem.Nbctnu(), s.base.Nbctnu());
    // Occurrences of a lemma: the sum over the forms of the occurrences decided for it.
    std::map<std::string, int32_t> attendu;
    for (int32_t f = 0; f < s.base.Nbform(); ++f) {
        const auto lectures = s.lemmes->Lectures(f);
        const auto d = s.lemmes->Decomptes(f);
        for (size_t i = 0; i < lectures.size(); ++i)
            if (d[i] > 0)
                attendu[std::string(s.lemmes->Lemme(lectures[i].lemme))] += d[i];
    }
    ASSERT_EQ(static_cast<size_t>(lem.Nbform()), attendu.size());
    for (int32_t f = 0; f < lem.Nbform(); ++f)
        EXPECT_EQ(lem.RetourneFrq(f), attendu[lem.RetourneGraphie(f, true)]) << f;
    // Position by position: a lemma where a form was, the same graphy everywhere else.
    for (int32_t p = 0; p < lem.Nbitem(); ++p) {
        const int32_t c = s.base.Tnum(p);
        const char *g = lem.RetourneGraphieAtPos(p, false);
        if (c < s.base.Nbform()) {
            ASSERT_EQ(std::string_view(g), s.lemmes->Lemme(s.lemmes->LemmeOcc(p))) << p;
        } else if (c < s.base.Nbart()) {
            ASSERT_STREQ(g, s.base.RetourneGraphieAtPos(p, false)) << p;
        } else {
            ASSERT_GE(lem.Tnum(p), lem.Limd()) << p; // an end of line
        }
    }
    // The alphabetical ranks of the new base are a permutation, as the segmentation's are.
    std::vector<int32_t> rangs;
    for (int32_t c = 0; c < lem.Nbart(); ++c)
        rangs.push_back(lem.Lexg(c));
    std::sort(rangs.begin(), rangs.end());
    for (size_t i = 0; i < rangs.size(); ++i)
        ASSERT_EQ(rangs[i], static_cast<int32_t>(i));
}

TEST(BaseLemmatisee, ACategoryFilterTurnsTheOtherOccurrencesIntoNonForms) {
    ScopedWorkDir dir;
    Sample s;
    chargeSample(s);
    const std::vector<Categorie> gardees{Categorie::Nom, Categorie::Verbe};
    const ResultatBaseLemmatisee r = ecrit(s, gardees);
    ASSERT_TRUE(r.ok) << r.message;
    charg1 lem;
    ASSERT_EQ(lem.ChargeBase("s.lem.par"), kChargeOk) << lem.Erreur();
    int32_t gardes = 0;
    for (int32_t p = 0; p < s.base.Nbitem(); ++p) {
        if (s.lemmes->LemmeOcc(p) < 0)
            continue;
        const bool garde = s.lemmes->CategorieOcc(p) == Categorie::Nom ||
                           s.lemmes->CategorieOcc(p) == Categorie::Verbe;
        gardes += garde;
        const int32_t c = lem.Tnum(p);
        ASSERT_EQ(c < lem.Nbform(), garde) << p;
        ASSERT_LT(c, lem.Nbform() + lem.Nbartponct()) << p;
    }
    EXPECT_EQ(lem.Nbocc(), gardes);
    EXPECT_EQ(r.nonFormes + s.base.Nbartponct(), lem.Nbartponct());
}

// The lemma table of a base is the forms table of its lemmatised base: the same rows in the
// same order and the same cells, with or without a category filter and a frequency threshold;
// the groups and their rows follow either way.
TEST(BaseLemmatisee, ItsFormsTableIsTheLemmaTableOfTheBase) {
    ScopedWorkDir dir;
    Sample s;
    chargeSample(s);
    const Partition p(s.base, Partition::CodeCle(s.base, "auteur"));
    const std::vector<int32_t> membres{0, 3};
    const Tgen groupe(&s.base, membres, "deux");
    struct Cas {
        std::vector<Categorie> categories;
        int32_t frqMin;
    };
    for (const Cas &c : {Cas{{}, 1}, Cas{{Categorie::Nom, Categorie::Verbe}, 3}}) {
        SCOPED_TRACE(c.frqMin);
        OptionsTableLexicale options;
        options.lemmes = s.lemmes.get();
        options.categories = c.categories;
        options.frqMin = c.frqMin;
        options.groupes = {&groupe};
        const TableLexicale t = ConstruitTableLexicale(p, options);
        ASSERT_TRUE(ecrit(s, c.categories).ok);
        charg1 lem;
        ASSERT_EQ(lem.ChargeBase("s.lem.par"), kChargeOk) << lem.Erreur();
        OptionsTableLexicale formes;
        formes.frqMin = c.frqMin;
        const TableLexicale attendu =
            ConstruitTableLexicale(Partition(lem, Partition::CodeCle(lem, "auteur")), formes);
        EXPECT_EQ(t.entete, "lemme");
        EXPECT_EQ(t.colonnes, attendu.colonnes);
        ASSERT_EQ(t.lignes.size(), attendu.lignes.size() + 1);
        int64_t nonNulles = 0;
        for (size_t i = 0; i < attendu.lignes.size(); ++i) {
            ASSERT_EQ(t.lignes[i].nom, attendu.lignes[i].nom) << i;
            ASSERT_EQ(t.lignes[i].cellules.size(), attendu.lignes[i].cellules.size()) << i;
            for (size_t k = 0; k < t.lignes[i].cellules.size(); ++k) {
                ASSERT_EQ(t.lignes[i].cellules[k].Indice, attendu.lignes[i].cellules[k].Indice);
                ASSERT_EQ(t.lignes[i].cellules[k].Frq, attendu.lignes[i].cellules[k].Frq);
            }
            nonNulles += static_cast<int64_t>(t.lignes[i].cellules.size());
        }
        EXPECT_EQ(t.lignes.back().nom, "deux");
        EXPECT_EQ(t.nbNonNulles, nonNulles + static_cast<int64_t>(t.lignes.back().cellules.size()));
    }
}

TEST(BaseLemmatisee, TheOriginRecordTellsAStaleBase) {
    ScopedWorkDir dir;
    Sample s;
    chargeSample(s);
    const OptionsLemmes options = optionsTest();
    std::string raison;
    EXPECT_EQ(EtatBaseLemmatisee(s.base, options, {}, raison), EtatLemmatisee::Absente);
    ASSERT_TRUE(ecrit(s).ok);
    EXPECT_EQ(EtatBaseLemmatisee(s.base, options, {}, raison), EtatLemmatisee::AJour) << raison;
    EXPECT_EQ(EtatBaseLemmatisee(s.base, options, {Categorie::Nom}, raison),
              EtatLemmatisee::Perimee);
    OptionsLemmes autre = options;
    autre.langue = Langue::Anglais;
    EXPECT_EQ(EtatBaseLemmatisee(s.base, autre, {}, raison), EtatLemmatisee::Perimee);
    // The record alone tells the same, for a lemmatised base opened by itself.
    Origine origine;
    EXPECT_EQ(EtatFichierLemmatise("s.lem.par", origine, raison), EtatLemmatisee::AJour) << raison;
    EXPECT_EQ(origine.base, "s.par");
    // The base segmented again from another text.
    ASSERT_EQ(buildBase("s", "Un autre texte."), "s.par");
    EXPECT_EQ(EtatBaseLemmatisee(s.base, options, {}, raison), EtatLemmatisee::Perimee);
    EXPECT_NE(raison.find("a changé"), std::string::npos) << raison;
    EXPECT_EQ(EtatFichierLemmatise("s.lem.par", origine, raison), EtatLemmatisee::Perimee);
    // A record that is a device is no record (it was read without end).
    const std::string sain = readFile("s.lem.origine");
    std::filesystem::remove("s.lem.origine");
    std::filesystem::create_symlink("/dev/zero", "s.lem.origine");
    EXPECT_EQ(EtatFichierLemmatise("s.lem.par", origine, raison), EtatLemmatisee::Perimee);
    EXPECT_NE(raison.find("fichier ordinaire"), std::string::npos) << raison;
    // Nor is a FIFO put in the place of the record while it is read: never waited for.
    readWhileSwappingInAFifo("s.lem.origine", sain, 2000, [] {
        Origine o;
        std::string r;
        EXPECT_EQ(EtatFichierLemmatise("s.lem.par", o, r), EtatLemmatisee::Perimee);
    });
}

TEST(BaseLemmatisee, ACancelledRunLeavesTheOldBaseAsItWas) {
    ScopedWorkDir dir;
    Sample s;
    chargeSample(s);
    ASSERT_TRUE(ecrit(s).ok);
    const std::string avant = readFile("s.lem.num") + readFile("s.lem.dic");
    Annulation annulation;
    annulation.Demande();
    OptionsBaseLemmatisee o;
    o.categories = {Categorie::Nom};
    o.annulation = &annulation;
    const ResultatBaseLemmatisee r = EcritBaseLemmatisee(s.base, *s.lemmes, o);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.annule);
    EXPECT_EQ(readFile("s.lem.num") + readFile("s.lem.dic"), avant);
    for (const auto &e : std::filesystem::directory_iterator("."))
        EXPECT_EQ(e.path().string().find(".tmp-"), std::string::npos) << e.path();
}

} // namespace morvix::test
