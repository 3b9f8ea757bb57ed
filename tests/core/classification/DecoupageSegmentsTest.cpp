#include "classification/DecoupageSegments.h"
#include "base/charg1.h"
#include "partitions/Partition.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace morvix;

namespace {

class DecoupageTest : public ::testing::Test {
  protected:
    void load(const std::string &text) {
        const std::string par = test::buildBase("t", text);
        ASSERT_FALSE(par.empty());
        ASSERT_EQ(base.ChargeBase(par), kChargeOk);
    }
    std::vector<std::string> textes(const DecoupageSegments &d) {
        std::vector<std::string> out;
        for (const SegmentTexte &s : d.segments)
            out.push_back(TexteSegment(base, s));
        return out;
    }
    std::vector<std::string> balises(const DecoupageSegments &d, size_t s) {
        std::vector<std::string> out;
        for (int64_t k = d.debutBalises[s]; k < d.debutBalises[s + 1]; ++k) {
            const BaliseClasse &b = d.balises[static_cast<size_t>(d.balisesSegment[k])];
            out.push_back(std::string(base.RetourneGraphie(b.cle, false)) + "=" +
                          base.RetourneGraphie(b.contenu, false));
        }
        return out;
    }

    test::ScopedWorkDir dir;
    charg1 base;
};

} // namespace

TEST_F(DecoupageTest, ClosesAtDelimitersByLength) {
    struct Case {
        const char *texte;
        int32_t longueur;
        const char *unite;
        std::vector<std::string> segments;
    } cases[] = {
        // Long enough: the next sentence delimiter closes, a weak one does not yet.
        {"a b. c d, e! f", 2, nullptr, {"a b.", "c d, e !", "f"}},
        // ceil(1.5 L) forms: a weak delimiter closes too (L = 3: five forms).
        {"a b c d, e, f", 3, nullptr, {"a b c d, e,", "f"}},
        {"a b, c", 2, nullptr, {"a b, c"}},
        {"a b c, d", 2, nullptr, {"a b c,", "d"}},
        // Twice L: closed after the form, whatever follows.
        {"a b c d e f g", 2, nullptr, {"a b c d", "e f g"}},
        {"a b c d. e", 2, nullptr, {"a b c d", ". e"}},
        // Short sentences stay together; other punctuation never closes.
        {"a. b? c (d) e. f", 3, nullptr, {"a. b ? c (d) e.", "f"}},
        // A tag of the unit key closes, others do not.
        {"<t=1> a b c <t=2> d e. f", 2, "t", {"a b c", "d e.", "f"}},
        {"<t=1> a b <u=2> c. d", 2, "t", {"a b c.", "d"}},
        {"<t=1> a. <t=2>\n<t=3> b", 5, "t", {"a.", "b"}},
        {"", 2, nullptr, {}},
        {". , <t=1>", 2, nullptr, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.texte);
        load(c.texte);
        const int32_t cle = c.unite ? Partition::CodeCle(base, c.unite) : -1;
        const DecoupageSegments d = DecoupeSegments(base, c.longueur, cle);
        EXPECT_EQ(textes(d), c.segments);
    }
}

TEST_F(DecoupageTest, TagsASegmentLiesUnder) {
    load("<a=1> <b=x> un deux. <b=y>\ntrois <a=2> quatre. cinq six");
    const DecoupageSegments d = DecoupeSegments(base, 2, -1);
    ASSERT_EQ(d.segments.size(), 3U);
    EXPECT_EQ(balises(d, 0), (std::vector<std::string>{"a=1", "b=x"}));
    // A tag met between two forms adds its value; the first form's values stay.
    EXPECT_EQ(balises(d, 1), (std::vector<std::string>{"a=1", "a=2", "b=y"}));
    // A tag before the segment's first form is the one it lies under.
    EXPECT_EQ(balises(d, 2), (std::vector<std::string>{"a=2", "b=y"}));
    EXPECT_EQ(d.balises.size(), 4U);
}

// On real text: segments follow each other, hold every form once, never exceed 2 L forms and
// never cross a tag of the unit key.
TEST_F(DecoupageTest, SampleSegmentsCoverTheText) {
    ASSERT_EQ(base.ChargeBase(test::buildBase("s", test::readFile(MORVIX_SAMPLE))), kChargeOk);
    const int32_t chapitre = Partition::CodeCle(base, "chapitre");
    ASSERT_GE(chapitre, 0);
    for (const int32_t longueur : {1, 7, 40}) {
        SCOPED_TRACE(longueur);
        const DecoupageSegments d = DecoupeSegments(base, longueur, chapitre);
        int64_t formes = 0;
        int32_t fin = 0;
        for (const SegmentTexte &s : d.segments) {
            EXPECT_GE(s.debut, fin);
            EXPECT_LT(s.debut, s.fin);
            EXPECT_GE(s.nbFormes, 1);
            EXPECT_LE(s.nbFormes, 2 * longueur);
            int32_t n = 0;
            for (int32_t p = s.debut; p < s.fin; ++p) {
                n += base.Tnum(p) < base.Nbform() ? 1 : 0;
                EXPECT_NE(base.Tnum(p), chapitre) << p;
            }
            EXPECT_EQ(n, s.nbFormes);
            formes += n;
            fin = s.fin;
        }
        EXPECT_EQ(formes, base.Nbocc());
    }
}
