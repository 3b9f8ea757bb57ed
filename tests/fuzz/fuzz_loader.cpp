// Damaged bases: the input replaces one of the three files of a sound base.
#include "FuzzQueries.h"

#include "base/charg1.h"
#include "segmentation/SegmPrinc.h"

#include <cstdint>
#include <cstdio>
#include <string>

using namespace morvix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string par = [] {
        const char text[] = "<auteur=Hugo> Le chat, le chien.\nUn chat noir.\n";
        fuzzEcrit("sain.txt", text, sizeof text - 1);
        SegmOptions o;
        o.durable = false;
        SegmPrinc("sain.txt", kDelimiteursDefaut, o);
        return fuzzLit("sain.par");
    }();
    static const std::string dic = fuzzLit("sain.dic");
    static const std::string num = fuzzLit("sain.num");
    if (size == 0)
        return 0;
    fuzzEcrit("sain.par", par.data(), par.size());
    fuzzEcrit("sain.dic", dic.data(), dic.size());
    fuzzEcrit("sain.num", num.data(), num.size());
    static const char *names[3] = {"sain.par", "sain.dic", "sain.num"};
    fuzzEcrit(names[data[0] % 3], data + 1, size - 1);
    charg1 b;
    if (b.ChargeBase("sain.par") == kChargeOk)
        fuzzQueries(b);
    return 0;
}
