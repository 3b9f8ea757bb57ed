/*
 * Tests the co-occurrence computation around a pole, which may be a form, a group of forms, a
 * pattern or a stored segment. It covers small texts traced by hand, the order and filtering of
 * result rows, and a comparison on the sample corpus with `parDefinition`, which reimplements the
 * definition literally. Results are reduced to `Table`s keyed by graphy, so two results compare
 * regardless of row order and coefficient. The last test covers cancellation, distance text,
 * column sorting and the HTML page header.
 */
#include "cooccurrences/Cooccurrences.h"
#include "base/charg1.h"
#include "concordance/Concordance.h"
#include "cooccurrences/PageCooccurrences.h"
#include "partitions/Specificite.h"
#include "segments/SegRep.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace morvix;

namespace {

// What a row says, keyed by graphy.
struct Ligne {
    // As the reference builds them: F is the form's total frequency, f the number of distinct
    // neighbourhood positions holding it, n the number of pole occurrences whose neighbourhood
    // holds it, distance the mean over those positions of each one's smallest distance.
    int32_t F, f, n;
    double distance;
    bool operator==(const Ligne &o) const {
        // Distances are means built by division (1.5, 2/3…), so they are compared within a
        // tolerance rather than exactly.
        return F == o.F && f == o.f && n == o.n && std::abs(distance - o.distance) < 1e-9;
    }
};
using Table = std::map<std::string, Ligne>;

// Lets gtest print both rows when two tables differ.
std::ostream &operator<<(std::ostream &os, const Ligne &l) {
    return os << "{F " << l.F << ", f " << l.f << ", n " << l.n << ", d " << l.distance << "}";
}

// The coefficient is dropped, and rows whose codes share a graphy would land on one key, the later
// row overwriting the earlier.
Table tableDe(const charg1 &base, const ResultatCooccurrences &r) {
    Table t;
    for (const Cooccurrent &c : r.lignes)
        t[base.RetourneGraphie(c.code, false)] = {c.F, c.f, c.n, c.distance};
    return t;
}

class CooccurrencesTest : public ::testing::Test {
  protected:
    // An ASSERT failing here only returns from this helper; the calling test then goes on with
    // whatever base it has.
    void load(const std::string &text) {
        const std::string par = test::buildBase("t", text);
        ASSERT_FALSE(par.empty());
        ASSERT_EQ(base.ChargeBase(par), kChargeOk);
    }
    // Every form of the neighbourhood, whatever its coefficient.
    static OptionsCooccurrences tout(int32_t fenetre) {
        OptionsCooccurrences o;
        o.fenetre = fenetre;
        o.cofrqMin = 1;
        // Keeping negative and non-specific rows with a minimum co-frequency of 1 makes the result
        // list every co-occurrent, so it can be checked against counts alone.
        o.negatifs = o.nonSpecifiques = true;
        return o;
    }
    Table table(const ResultatCooccurrences &r) { return tableDe(base, r); }

    test::ScopedWorkDir dir;
    charg1 base;
};

} // namespace

// Hand-computed neighbourhoods: overlaps counted once, the other pole occurrence counted as
// a form but never as a co-occurrent, punctuation and tags skipped, sentence and tag
// boundaries, a form twice in one neighbourhood.
TEST_F(CooccurrencesTest, HandComputedNeighbourhoods) {
    struct Case {
        const char *nom, *texte, *pole;
        int32_t fenetre;
        bool phrase;
        const char *delims, *cles;
        int32_t t;
        Table attendu;
    } cases[] = {
        // a b [x] c , [x] d e: c is next to both occurrences, counted once; each occurrence
        // reaches the other one as its second form.
        {"chevauchement",
         "a b x c , x d e",
         "x",
         2,
         false,
         "",
         "",
         5,
         {{"a", {1, 1, 1, 2}},
          {"b", {1, 1, 1, 1}},
          {"c", {1, 1, 2, 1}},
          {"d", {1, 1, 1, 1}},
          {"e", {1, 1, 1, 2}}}},
        {"une forme deux fois",
         "x a a b x",
         "x",
         3,
         false,
         "",
         "",
         3,
         {{"a", {2, 2, 2, 1.5}}, {"b", {1, 1, 2, 1}}}},
        {"sans phrase",
         "a b . x c d ! e",
         "x",
         3,
         false,
         "",
         "",
         5,
         {{"a", {1, 1, 1, 2}},
          {"b", {1, 1, 1, 1}},
          {"c", {1, 1, 1, 1}},
          {"d", {1, 1, 1, 2}},
          {"e", {1, 1, 1, 3}}}},
        {"phrase",
         "a b . x c d ! e",
         "x",
         3,
         true,
         ".!?",
         "",
         2,
         {{"c", {1, 1, 1, 1}}, {"d", {1, 1, 1, 2}}}},
        {"délimiteurs choisis",
         "a b . x c d ! e",
         "x",
         3,
         true,
         "!",
         "",
         4,
         {{"a", {1, 1, 1, 2}}, {"b", {1, 1, 1, 1}}, {"c", {1, 1, 1, 1}}, {"d", {1, 1, 1, 2}}}},
        {"une lettre n'arrête rien",
         "a b x c",
         "x",
         2,
         true,
         "b",
         "",
         3,
         {{"a", {1, 1, 1, 2}}, {"b", {1, 1, 1, 1}}, {"c", {1, 1, 1, 1}}}},
        {"balises traversées",
         "<k=1> a b <k=2> x c <j=3> d",
         "x",
         5,
         false,
         "",
         "",
         4,
         {{"a", {1, 1, 1, 2}}, {"b", {1, 1, 1, 1}}, {"c", {1, 1, 1, 1}}, {"d", {1, 1, 1, 2}}}},
        {"frontière k",
         "<k=1> a b <k=2> x c <j=3> d",
         "x",
         5,
         false,
         "",
         "k",
         2,
         {{"c", {1, 1, 1, 1}}, {"d", {1, 1, 1, 2}}}},
        {"frontières k et j",
         "<k=1> a b <k=2> x c <j=3> d",
         "x",
         5,
         false,
         "",
         "k, j",
         1,
         {{"c", {1, 1, 1, 1}}}},
    };
    // Each case gets its own work directory and base, so the bases built from the cases' texts do
    // not share files or state.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nom);
        test::ScopedWorkDir sub;
        charg1 b;
        const std::string par = test::buildBase("t", c.texte);
        ASSERT_FALSE(par.empty());
        ASSERT_EQ(b.ChargeBase(par), kChargeOk);
        OptionsCooccurrences o = tout(c.fenetre);
        o.phrase = c.phrase;
        o.delimiteurs = c.delims;
        std::string inconnue;
        // Boundary keys come from comma-separated names; a name that is not a key fails the call
        // and is printed.
        ASSERT_TRUE(ClesDepuisNoms(b, c.cles, o.clesFrontiere, inconnue)) << inconnue;
        auto pole = PoleDepuisForme(b, c.pole);
        ASSERT_TRUE(pole);
        const ResultatCooccurrences r = CalculeCooccurrences(b, *pole, o);
        // T is the whole base's occurrence count; t is the sum of the f column, e.g. 5 rows of f 1
        // in the overlap case.
        EXPECT_EQ(r.T, b.Nbocc());
        EXPECT_EQ(r.t, c.t);
        EXPECT_EQ(r.nbOccurrencesPole, pole->NbOcc);
        EXPECT_EQ(tableDe(b, r), c.attendu);
    }
}

// A segment's occurrences span its forms: only those positions leave the neighbourhood, so
// one of its forms elsewhere is a co-occurrent; distances run from the span's ends.
TEST_F(CooccurrencesTest, SegmentPole) {
    // le0 chat1 dort2 . le3 chat4 mange5 . un6 chat7 dort8
    load("le chat dort . le chat mange . un chat dort");
    SegRep store(&base, DelimiteursDepuisTexte(base, ""));
    ASSERT_TRUE(store.CalcSegRep(1, 2));
    base.AssigneSR(&store);
    const int32_t code = CodeSegmentDeTexte(base, "le chat");
    // Segment codes lie above Nbart, so this checks that a segment and not a form was found.
    ASSERT_GT(code, base.Nbart());
    const Tgen pole(&base, &code, 1, nullptr);
    // Window 3: the occurrence at 0 ends at 1 and reaches dort2 (1), skips ".", then le3 and chat4
    // use up slots as pole positions. The occurrence at 3 reaches dort2 leftwards (1) and,
    // rightwards, mange5 (1), un6 (2) and chat7 (3). Hence dort has f 1 and n 2, chat has F 3 and
    // distance 3, and t is 4.
    const ResultatCooccurrences r = CalculeCooccurrences(base, pole, tout(3));
    EXPECT_EQ(r.nbOccurrencesPole, 2);
    EXPECT_EQ(r.t, 4);
    EXPECT_EQ(table(r), (Table{{"dort", {2, 1, 2, 1}},
                               {"mange", {1, 1, 1, 1}},
                               {"un", {1, 1, 1, 2}},
                               {"chat", {3, 1, 1, 3}}}));
    // The form "chat" as the pole: every one of its occurrences is out.
    auto chat = PoleDepuisForme(base, "chat");
    // With the form itself as pole, each occurrence of it is excluded, not only the ones inside a
    // segment.
    EXPECT_EQ(table(CalculeCooccurrences(base, *chat, tout(3))).count("chat"), 0u);
    // Detaches the local store before it goes out of scope.
    base.AssigneSR(nullptr);
}

// Rows: non-zero coefficients of co-frequency at least the minimum, each CoeffSpec of its
// counts; the positive block by coefficient, co-frequency and code, the negative block after
// it, most negative first.
TEST_F(CooccurrencesTest, RowsAndTheirOrder) {
    test::ScopedWorkDir sub;
    ASSERT_EQ(test::buildBase("s", test::readFile(MORVIX_SAMPLE)), "s.par");
    ASSERT_EQ(base.ChargeBase("s.par"), kChargeOk);
    auto pole = PoleDepuisForme(base, "roi");
    ASSERT_TRUE(pole);
    OptionsCooccurrences o;
    o.negatifs = true;
    const ResultatCooccurrences r = CalculeCooccurrences(base, *pole, o);
    ASSERT_GT(r.nbPremierBloc, 5);
    ASSERT_LT(r.nbPremierBloc, static_cast<int32_t>(r.lignes.size())) << "no negative row";
    for (size_t i = 0; i < r.lignes.size(); ++i) {
        const Cooccurrent &l = r.lignes[i];
        // Each coefficient must be the one recomputed from T, t, F and f at the 0.05 threshold.
        EXPECT_EQ(l.coeff, CoeffSpec(r.T, r.t, l.F, l.f, 0.05));
        EXPECT_NE(l.coeff, 0);
        // Under the default options no row has a co-frequency below 2.
        EXPECT_GE(l.f, 2);
        EXPECT_EQ(l.F, base.RetourneFrq(l.code));
        // Positive rows are exactly the first nbPremierBloc ones, and negative rows follow.
        EXPECT_EQ(l.coeff > 0, static_cast<int32_t>(i) < r.nbPremierBloc);
        // The first row of each block has no predecessor in its block to compare with.
        if (i == 0 || static_cast<int32_t>(i) == r.nbPremierBloc)
            continue;
        const Cooccurrent &p = r.lignes[i - 1];
        // `sens` flips the comparison so the negative block is checked as ascending, most negative
        // first. Ties go by higher f, then lower code.
        const int32_t sens = l.coeff > 0 ? 1 : -1;
        EXPECT_TRUE(sens * p.coeff > sens * l.coeff ||
                    (p.coeff == l.coeff && (p.f > l.f || (p.f == l.f && p.code < l.code))))
            << i;
    }
    // Without the blocks asked for: the positive rows alone; the minimum co-frequency.
    o.negatifs = false;
    o.cofrqMin = 5;
    // The filtered result must be the positive rows of `r` with f ≥ 5, in the same order, so
    // filtering never reorders rows.
    const ResultatCooccurrences p = CalculeCooccurrences(base, *pole, o);
    std::vector<int32_t> attendus;
    for (const Cooccurrent &l : r.lignes)
        if (l.coeff > 0 && l.f >= 5)
            attendus.push_back(l.code);
    std::vector<int32_t> codes;
    for (const Cooccurrent &l : p.lignes)
        codes.push_back(l.code);
    EXPECT_EQ(codes, attendus);
    EXPECT_EQ(p.nbPremierBloc, static_cast<int32_t>(p.lignes.size()));
}

namespace {

// The definition read literally: each occurrence's neighbourhood walked on its own into
// ordered maps.
Table parDefinition(const charg1 &base, const Tgen &pole, const OptionsCooccurrences &o) {
    // `formesPole` holds forms excluded wherever they occur; `positionsPole` holds only the
    // positions covered by segment occurrences.
    std::set<int32_t> formesPole, positionsPole;
    std::map<int32_t, int32_t> finDe; // occurrence start -> last item
    // A form and a segment of one mixed pole can start at the same position; such an occurrence is
    // kept once, ending at the later of the two ends.
    auto occurrence = [&](int32_t debut, int32_t fin) {
        auto [it, nouvelle] = finDe.emplace(debut, fin);
        if (!nouvelle)
            it->second = std::max(it->second, fin);
    };
    for (int32_t code : pole.Items) {
        // Codes below Nbart are single items whose occurrence starts and ends at the same
        // position. Codes below Nbart but not below Nbform add occurrences without being excluded
        // as forms.
        if (code < base.Nbart()) {
            if (code < base.Nbform())
                formesPole.insert(code);
            for (int32_t p : base.LocOccFor(code))
                occurrence(p, p);
            continue;
        }
        // Segment codes start at Nbart + 1, which gives the segment's index in the store and its
        // number of forms.
        const auto longueur = base.SegmentStoreAttache()->Formes(code - base.Nbart() - 1).size();
        for (int32_t p : base.LocOccFor(code)) {
            int32_t q = p;
            // The segment's forms are counted while non-form items in between are stepped over;
            // the occurrence ends at its last form.
            for (size_t lues = 0;; ++q)
                if (base.Tnum(q) < base.Nbform()) {
                    positionsPole.insert(q);
                    if (++lues == longueur)
                        break;
                }
            occurrence(p, q);
        }
    }
    // Boundary keys always stop a walk. Delimiters stop it only with `phrase` set, and only when
    // the delimiter's code is not a form, so a letter such as "b" stops nothing.
    std::set<int32_t> arret(o.clesFrontiere.begin(), o.clesFrontiere.end());
    if (o.phrase)
        for (char c : o.delimiteurs)
            if (base.LocFormDic(std::string(1, c), true) >= base.Nbform())
                arret.insert(base.LocFormDic(std::string(1, c), true));
    std::map<int32_t, int32_t> distance;       // position -> smallest distance
    std::map<int32_t, std::set<int32_t>> dans; // code -> occurrences holding it
    for (const auto &[debut, fin] : finDe) {
        for (int32_t sens : {-1, 1}) {
            int32_t k = 0;
            // Walks away from the occurrence on each side, up to `fenetre` forms or the text's
            // ends.
            for (int32_t q = sens < 0 ? debut - 1 : fin + 1;
                 q >= 0 && q < base.Nbitem() && k < o.fenetre; q += sens) {
                const int32_t c = base.Tnum(q);
                if (arret.count(c))
                    break;
                // Non-form items (punctuation, tags) are skipped without using a slot.
                if (c >= base.Nbform())
                    continue;
                // The slot is used before the pole check, so another pole occurrence or a segment
                // position takes a place in the window without being counted.
                ++k;
                if (formesPole.count(c) || positionsPole.count(q))
                    continue;
                // A position reached from several occurrences keeps its smallest distance. In "x a
                // a b x" with window 3, a1 gets min(1, 3) = 1 and a2 gets 2.
                distance[q] = distance.count(q) ? std::min(distance[q], k) : k;
                // `dans` gathers the occurrence starts per code, which gives n.
                dans[c].insert(debut);
            }
        }
    }
    Table t;
    // Positions are visited in order; each adds 1 to its form's f and folds its smallest distance
    // into a running mean. For "a" above: (1 + 2) / 2 = 1.5.
    for (const auto &[q, d] : distance) {
        Ligne &l = t[base.RetourneGraphie(base.Tnum(q), false)];
        l.F = base.RetourneFrq(base.Tnum(q));
        // `operator[]` value-initializes a new `Ligne`, so f and distance start at zero.
        l.n = static_cast<int32_t>(dans[base.Tnum(q)].size());
        l.distance = (l.distance * l.f + d) / (l.f + 1);
        ++l.f;
    }
    return t;
}

} // namespace

// The computation against the definition read literally, on the sample, for a frequent
// form, a group, a pattern, a segment and a group mixing forms and segments, with and
// without boundaries; a group and the pattern taking the same forms agree.
TEST_F(CooccurrencesTest, SampleAgainstTheDefinition) {
    ASSERT_EQ(test::buildBase("s", test::readFile(MORVIX_SAMPLE)), "s.par");
    ASSERT_EQ(base.ChargeBase("s.par"), kChargeOk);
    SegRep store(&base, DelimiteursDepuisTexte(base, kDelimiteursDefaut));
    // Repeated segments are computed and attached so that segment poles such as "de la" exist.
    ASSERT_TRUE(store.CalcSegRep(10, 10));
    base.AssigneSR(&store);
    std::string erreur;
    const int32_t deLa = CodeSegmentDeTexte(base, "de la");
    ASSERT_GT(deLa, base.Nbart());
    std::vector<int32_t> groupe = {base.LocFormDic("roi", true), base.LocFormDic("reine", true)};
    // Mixes "de la" with its own forms: their occurrences at the segment's start merge with the
    // segment occurrence in the reference.
    std::vector<int32_t> mixte = {deLa, base.LocFormDic("la", true), base.LocFormDic("de", true)};
    const Tgen roiReine(&base, groupe, nullptr);
    // The pattern selects the same two forms as `groupe`, so the two poles must agree at the end
    // of each setting.
    auto motif = PoleDepuisExpression(base, "^(roi|reine)$", erreur);
    ASSERT_TRUE(motif);
    const Tgen segment(&base, &deLa, 1, nullptr), avecSegment(&base, mixte, nullptr);
    auto de = PoleDepuisForme(base, "de");

    std::vector<int32_t> chapitre;
    std::string inconnue;
    ASSERT_TRUE(ClesDepuisNoms(base, "chapitre", chapitre, inconnue));
    // A failing call names the first unknown key in `inconnue`.
    EXPECT_FALSE(ClesDepuisNoms(base, "chapitre,nulle", chapitre, inconnue));
    EXPECT_EQ(inconnue, "nulle");
    // Rebuilt from the known name alone after the failing call.
    ASSERT_TRUE(ClesDepuisNoms(base, "chapitre", chapitre, inconnue));
    struct Reglage {
        int32_t fenetre;
        bool phrase;
        std::vector<int32_t> cles;
    } reglages[] = {{10, false, {}}, {4, true, chapitre}, {1, false, {}}};
    for (const Reglage &g : reglages) {
        OptionsCooccurrences o;
        o.fenetre = g.fenetre;
        o.phrase = g.phrase;
        o.clesFrontiere = g.cles;
        o.cofrqMin = 1;
        o.negatifs = o.nonSpecifiques = true;
        for (const Tgen *p :
             {static_cast<const Tgen *>(de.get()), &roiReine, &segment, &avecSegment}) {
            SCOPED_TRACE(p->Nom + " W=" + std::to_string(g.fenetre));
            const ResultatCooccurrences r = CalculeCooccurrences(base, *p, o);
            const Table attendu = parDefinition(base, *p, o);
            EXPECT_EQ(table(r), attendu);
            int32_t t = 0;
            // The reference's t is the sum of its co-frequencies.
            for (const auto &[g, l] : attendu)
                t += l.f;
            EXPECT_EQ(r.t, t);
        }
        const ResultatCooccurrences a = CalculeCooccurrences(base, roiReine, o);
        const ResultatCooccurrences b = CalculeCooccurrences(base, *motif, o);
        EXPECT_EQ(table(a), table(b));
        EXPECT_EQ(a.t, b.t);
        EXPECT_EQ(a.nbOccurrencesPole, b.nbOccurrencesPole);
    }
    base.AssigneSR(nullptr);
}

TEST_F(CooccurrencesTest, CancelledAndTexts) {
    load("a b x c x d");
    auto pole = PoleDepuisForme(base, "x");
    Annulation annulation;
    // Cancellation requested before the call yields a cancelled result without rows.
    annulation.Demande();
    OptionsCooccurrences o = tout(2);
    o.annulation = &annulation;
    const ResultatCooccurrences r = CalculeCooccurrences(base, *pole, o);
    EXPECT_TRUE(r.annule);
    EXPECT_TRUE(r.lignes.empty());

    struct {
        double d;
        const char *texte;
    } distances[] = {{1, "1.00"}, {1.5, "1.50"}, {2.0 / 3, "0.67"}, {10, "10.00"}};
    // Distances are written with two decimals.
    for (const auto &d : distances)
        EXPECT_EQ(TexteDistance(d.d), d.texte);

    // Column orders keep ties in row order, both ways.
    ResultatCooccurrences l;
    // The results are permutations of row indices; in each expected order, equal values keep their
    // row order.
    l.lignes = {{1, 5, 2, 1, 1.0, 3}, {0, 9, 2, 2, 2.0, 3}, {2, 1, 4, 1, 1.5, -2}};
    EXPECT_EQ(OrdreCooccurrents(base, l, ColonneCooc::f, true), (std::vector<int32_t>{2, 0, 1}));
    EXPECT_EQ(OrdreCooccurrents(base, l, ColonneCooc::f, false), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(OrdreCooccurrents(base, l, ColonneCooc::Distance, false),
              (std::vector<int32_t>{0, 2, 1}));
    EXPECT_EQ(OrdreCooccurrents(base, l, ColonneCooc::Coeff, true),
              (std::vector<int32_t>{0, 1, 2}));

    o.annulation = nullptr;
    // Delimiters are left at the options' default and are shown in the page header.
    o.phrase = true;
    o.clesFrontiere.clear();
    // The pole's name holds "<", which must appear escaped in the page.
    const std::string page =
        PageHtmlCooccurrences(base, CalculeCooccurrences(base, *pole, o), o, {"t", "x<y", 0});
    EXPECT_NE(page.find("Cooccurrences de : x&lt;y"), std::string::npos);
    EXPECT_NE(page.find("Fen\xEAtre : 2 ; D\xE9limiteurs de phrase : .!? ; Cofr\xE9quence "
                        "minimale : 1 ; Seuil : 5 % ; Formes non sp\xE9"
                        "cifiques ; Sp\xE9"
                        "cificit\xE9s n\xE9gatives"),
              std::string::npos);
    // Six forms; window 2 reaches a, b, c and d once each, the two x using slots as each other's
    // neighbours, so t is 4.
    EXPECT_NE(page.find("T = 6, t = 4, occurrences du p\xF4le : 2"), std::string::npos);
}
