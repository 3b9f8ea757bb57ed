// Helpers of the lemma tests: a base from a text, its lemmatisation with a cache shared by the
// test programs, and the (form, lemma, category) of every form occurrence.
#pragma once

#include "TestSupport.h"

#include "base/charg1.h"
#include "lemmes/Lemmes.h"
#include "util/Encoding.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace morvix::test {

// One cache for every test program: the sample is analysed by Hunspell once per build.
inline std::string cacheLemmes() { return std::string(MORVIX_BIN_DIR) + "/../cache-lemmes-tests"; }

inline OptionsLemmes optionsTest() {
    OptionsLemmes o;
    o.cache = cacheLemmes();
    return o;
}

struct Occurrence {
    std::string forme, lemme, categorie; // UTF-8
    bool operator==(const Occurrence &) const = default;
};

inline std::vector<Occurrence> occurrences(const charg1 &base, const Lemmatisation &l) {
    std::vector<Occurrence> out;
    for (int32_t p = 0; p < base.Nbitem(); ++p)
        if (l.LemmeOcc(p) >= 0)
            out.push_back({cp1252ToUtf8(base.RetourneGraphieAtPos(p, true)),
                           cp1252ToUtf8(l.Lemme(l.LemmeOcc(p))), NomCategorie(l.CategorieOcc(p))});
    return out;
}

// Segments `utf8` (converted to Windows-1252) as NAME and loads it into `base`.
inline void chargeTexte(charg1 &base, const std::string &nom, const std::string &utf8) {
    ASSERT_EQ(buildBase(nom, utf8ToCp1252(utf8)), nom + ".par");
    ASSERT_EQ(base.ChargeBase(nom + ".par"), kChargeOk);
}

inline std::unique_ptr<Lemmatisation> lemmatiseTest(const charg1 &base,
                                                    OptionsLemmes o = optionsTest()) {
    ResultatLemmes r = Lemmatise(base, o);
    EXPECT_TRUE(r.ok()) << r.message;
    return std::move(r.lemmes);
}

} // namespace morvix::test
