// The per-part table as text and the computation behind it on several threads: the same
// results, progress and bytes for any number of threads, and every cell as the cell-by-cell
// look-ups give it.
#include "partitions/TableauSpecTot.h"
#include "partitions/CalcSpecTot.h"
#include "partitions/Partition.h"

#include "PartitionsTestSupport.h"

#include <string>
#include <vector>

using namespace morvix;

namespace {

// The table written one cell at a time from the partition's frequencies and CoeffPartie.
std::string tableAttendue(const CalcSpecTot &tot) {
    // Builds the expected text on its own. It writes a header row, then one row per form code from
    // 0 to Nbform()-1, then one row per segment. Each row holds the code's total F, followed by a
    // frequency and coefficient pair for each part, in NumParties() order.
    const Partition &p = tot.LaPartition();
    const charg1 &b = p.Base();
    std::string t = "graphie\tF";
    for (int32_t q : tot.NumParties())
        t += std::string("\t") + p.Libelle(q) + " f\t" + p.Libelle(q) + " coeff";
    t += '\n';
    // The frequency is looked up by part number NumParties()[i], but the coefficient is looked up
    // by column index i, so a match also checks that the two numberings agree.
    auto ligne = [&](int32_t code, int32_t F) {
        t += b.RetourneGraphie(code, false) + std::string("\t") + std::to_string(F);
        for (int32_t i = 0; i < tot.NbParties(); ++i)
            t += '\t' + std::to_string(p.FrqPartie(code, tot.NumParties()[size_t(i)])) + '\t' +
                 std::to_string(tot.CoeffPartie(code, i));
        t += '\n';
    };
    for (int32_t j = 0; j < b.Nbform(); ++j)
        ligne(j, b.RetourneFrq(j));
    // Segment rows come only when a store is attached, after all forms, with codes from Nbart()+1
    // up. For example, with Nbart() 1000, segment 0 has code 1001.
    if (const SegmentStore *s = b.SegmentStoreAttache())
        for (int32_t k = 0; k < s->NbSegments(); ++k)
            ligne(b.Nbart() + 1 + k, s->FrqSeg(k));
    return t;
}

// Writes the table with an identity text conversion and the given thread count, joining the
// blocks. Each block must be empty or end on a line end, so no row is split between blocks. When
// blocs is given, it counts the calls.
std::string ecrit(const CalcSpecTot &tot, size_t fils, size_t *blocs = nullptr) {
    std::string t;
    EXPECT_TRUE(EcritTableauSpecTot(
        tot, [](std::string_view s) { return std::string(s); },
        [&](std::string_view bloc) {
            EXPECT_TRUE(bloc.empty() || bloc.back() == '\n');
            t += bloc;
            if (blocs)
                ++*blocs;
            return true;
        },
        fils));
    return t;
}

} // namespace

TEST(TableauSpecTot, SameResultsProgressAndTextForAnyNumberOfThreads) {
    test::ScopedWorkDir dir;
    charg1 base;
    ASSERT_NO_FATAL_FAILURE(test::chargeEchantillon(base));
    // Segments present in some parts only, so that absent ones get coefficients too.
    test::StoreManuel store;
    // Every third segment (j % 3 == 1) keeps a fifth of its occurrences: 12 become 2, and 4 become
    // none. This leaves such segments absent from some parts.
    for (int32_t j = 0; j < 300; ++j) {
        std::vector<int32_t> occ = base.LocOccFor(j);
        if (j % 3 == 1)
            occ.resize(occ.size() / 5);
        store.segs.push_back({{j}, occ});
    }
    for (const bool segments : {false, true}) {
        base.AssigneSR(segments ? &store : nullptr);
        Partition p(base, Partition::CodeCle(base, "chapitre"));
        p.Cochee[4] = false; // neither a column nor in the reference
        p.FrqMin = 3;
        std::vector<int32_t> progres1;
        CalcSpecTot seul(
            p, [&](int32_t x) { progres1.push_back(x); }, nullptr, 1);
        size_t blocs = 0;
        const std::string texte1 = ecrit(seul, 1, &blocs);
        EXPECT_GT(blocs, 4u) << "several blocks of rows";
        EXPECT_EQ(texte1, tableAttendue(seul));
        for (size_t fils : {2, 7}) {
            std::vector<int32_t> progres;
            CalcSpecTot tot(
                p, [&](int32_t x) { progres.push_back(x); }, nullptr, fils);
            EXPECT_EQ(progres, progres1);
            ASSERT_EQ(tot.NumParties(), seul.NumParties());
            for (int32_t i = 0; i < tot.NbParties(); ++i) {
                const std::vector<ResSpec> &a = tot.Spec(i).Resultats(),
                                           &b = seul.Spec(i).Resultats();
                ASSERT_EQ(a.size(), b.size());
                // Coeff is compared with exact equality, so the thread count may not change even
                // the last bit of any result.
                for (size_t r = 0; r < a.size(); ++r)
                    ASSERT_TRUE(a[r].Code == b[r].Code && a[r].F == b[r].F && a[r].k == b[r].k &&
                                a[r].Coeff == b[r].Coeff);
            }
            EXPECT_TRUE(ecrit(tot, fils) == texte1) << fils << " threads";
        }
    }
    // The store is destroyed before base, so base must not keep its address past this point.
    base.AssigneSR(nullptr);
}

// The receiver accepts the first refus-1 blocks and refuses the next. The writer must then return
// false and call no more, so appels ends equal to refus. For example, with refus 3, calls 1 and 2
// are accepted and call 3 is refused.
TEST(TableauSpecTot, StopsAtTheFirstRefusedBlock) {
    test::ScopedWorkDir dir;
    charg1 base;
    ASSERT_NO_FATAL_FAILURE(test::chargeEchantillon(base));
    Partition p(base, Partition::CodeCle(base, "chapitre"));
    CalcSpecTot tot(p, nullptr);
    for (size_t fils : {1, 2, 7})
        for (int refus : {1, 3}) {
            int appels = 0;
            EXPECT_FALSE(EcritTableauSpecTot(
                tot, [](std::string_view s) { return std::string(s); },
                [&](std::string_view) { return ++appels < refus; }, fils));
            EXPECT_EQ(appels, refus);
        }
}
