// Damaged bases: the input replaces one of the three files of a sound base, or overwrites
// part of the occurrence index kept beside it.
#include "FuzzQueries.h"

#include "base/IndexOccurrences.h"
#include "base/charg1.h"
#include "segmentation/SegmPrinc.h"

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

using namespace morvix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // The sound base is segmented once per process from a two-line text; its three files are held
    // in memory so each run can put them back before damaging one.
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
    // The index of the sound base, built once its files are written again, as if long after.
    static std::string index;
    // The first byte picks the damage: 0 to 2 replace the .par, .dic or .num with the remaining
    // bytes, and 3 damages the index; for example, data[0] = 7 gives choix 3.
    const int choix = data[0] % 4;
    // In the index case the files are restored only while no index is held, since clearing it
    // forces a rebuild from sound files.
    if (choix < 3 || index.empty()) {
        fuzzEcrit("sain.par", par.data(), par.size());
        fuzzEcrit("sain.dic", dic.data(), dic.size());
        fuzzEcrit("sain.num", num.data(), num.size());
        index.clear();
    }
    charg1 b;
    if (choix < 3) {
        static const char *names[3] = {"sain.par", "sain.dic", "sain.num"};
        fuzzEcrit(names[choix], data + 1, size - 1);
        b.AttribIndexDisque(false);
    } else {
        if (index.empty()) {
            std::remove("sain.idx");
            // A throwaway load after removing the old sain.idx leaves the index whose header is
            // read next.
            charg1().ChargeBase("sain.par");
            const int fd = ::open("sain.idx", O_RDONLY);
            EnteteIndex entete;
            if (lisEnteteIndex(fd, entete)) {
                // The header's construitNs moves 60 seconds forward, counted in nanoseconds: 60 ×
                // 1 000 000 000.
                entete.construitNs += int64_t{60} * 1'000'000'000;
                reecritEnteteIndex("sain.idx", fd, entete);
            }
            ::close(fd);
            index = fuzzLit("sain.idx");
        }
        std::string abime = index;
        if (size > 3 && !abime.empty()) {
            // Bytes 1 and 2 form a 16-bit offset, times 4, wrapped into the index; with 0x01 0x02
            // and a 1000-byte index, 258 × 4 = 1032 gives 32. Never more than size - 3 bytes are
            // overwritten, and never past the end, so the length stays.
            const size_t at = (size_t{data[1]} << 8 | data[2]) * 4 % abime.size();
            abime.replace(at, std::min(size - 3, abime.size() - at),
                          reinterpret_cast<const char *>(data + 3),
                          std::min(size - 3, abime.size() - at));
        }
        fuzzEcrit("sain.idx", abime.data(), abime.size());
    }
    // A refused load is an accepted outcome; only a base that loads is queried.
    if (b.ChargeBase("sain.par") == kChargeOk)
        fuzzQueries(b);
    return 0;
}
