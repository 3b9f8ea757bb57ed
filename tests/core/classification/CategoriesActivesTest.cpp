#include "classification/CategoriesActives.h"
#include "base/charg1.h"
#include "classification/Classification.h"
#include "lemmes/BaseLemmatisee.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace morvix;

namespace {

const char *kTexte = "Le chat mange la souris. Les chats mangeaient des souris.\n"
                     "Le chien dort. Les chiens dormaient. Le chat dort.\n";

class CategoriesTest : public ::testing::Test {
  protected:
    OptionsLemmes options() {
        OptionsLemmes o;
        o.cache = "-";
        return o;
    }
    bool eligible(const charg1 &b, const FormesActives &f, const char *forme) {
        const int32_t code = b.LocFormDic(forme, true);
        EXPECT_GE(code, 0) << forme;
        return code >= 0 && f.eligibles[static_cast<size_t>(code)] != 0;
    }

    test::ScopedWorkDir dir;
};

} // namespace

// On a plain base each form goes by its principal reading; on a lemmatised base each lemma
// by its occurrences in the base it derives from; other forms are supplementary.
TEST_F(CategoriesTest, FormsAndLemmasOfTheChosenCategories) {
    charg1 base;
    ASSERT_EQ(base.ChargeBase(test::buildBase("t", kTexte)), kChargeOk);
    const FormesActives noms = FormesDesCategories(base, {Categorie::Nom}, options());
    ASSERT_TRUE(noms.ok) << noms.message;
    EXPECT_FALSE(noms.baseLemmatisee);
    for (const char *nom : {"chat", "chats", "souris", "chien"})
        EXPECT_TRUE(eligible(base, noms, nom)) << nom;
    for (const char *autre : {"Le", "mange", "dort", "mangeaient"})
        EXPECT_FALSE(eligible(base, noms, autre)) << autre;

    ResultatLemmes l = Lemmatise(base, options());
    ASSERT_TRUE(l.ok()) << l.message;
    const ResultatBaseLemmatisee lem = EcritBaseLemmatisee(base, *l.lemmes, {});
    ASSERT_TRUE(lem.ok) << lem.message;
    charg1 lemmes;
    ASSERT_EQ(lemmes.ChargeBase(lem.cheminPar), kChargeOk);
    const FormesActives verbes = FormesDesCategories(lemmes, {Categorie::Verbe}, options());
    ASSERT_TRUE(verbes.ok) << verbes.message;
    EXPECT_TRUE(verbes.baseLemmatisee);
    EXPECT_TRUE(eligible(lemmes, verbes, "manger"));
    EXPECT_TRUE(eligible(lemmes, verbes, "dormir"));
    EXPECT_FALSE(eligible(lemmes, verbes, "chat"));

    // Active columns are the chosen lemmas; the others show in the profiles as supplementary.
    OptionsClassification o;
    o.longueur = 3;
    o.minSegments = 1;
    o.tailleMin = 1;
    o.classes = 2;
    o.eligibles = verbes.eligibles;
    const ResultatClassification r = ClasseSegments(lemmes, o);
    EXPECT_EQ(r.nbActives, 2);
    bool supplementaire = false;
    for (const auto &profil : r.profils)
        for (const LigneProfil &ligne : profil)
            supplementaire |= ligne.type == TypeElement::Supplementaire;
    EXPECT_TRUE(supplementaire);

    // The base it derives from changed: the lemmatised base is stale and refused.
    test::buildBase("t", "Tout autre texte.\n");
    const FormesActives perimee = FormesDesCategories(lemmes, {Categorie::Verbe}, options());
    EXPECT_FALSE(perimee.ok);
    EXPECT_NE(perimee.message.find("périmée"), std::string::npos) << perimee.message;
}
