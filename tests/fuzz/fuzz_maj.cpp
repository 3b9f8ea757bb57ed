// The record of an interrupted base replacement ("NAME.maj"), tampered with: the roll-forward
// completes it or refuses it, and never renames anything but the base's own temporary files
// over its files: a planted link or a second name of another file stays where it is.
#include "FuzzQueries.h"

#include "util/FileCommit.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace morvix;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::error_code ec;
    fs::remove_all("m", ec);
    fs::create_directory("m");
    fuzzEcrit("m/victime", "victime", 7);
    for (const char *f : {"m/t.par", "m/t.dic", "m/t.num", "m/t.par.tmp-abcdef"})
        fuzzEcrit(f, f, std::string(f).size());
    fs::create_symlink("victime", "m/t.dic.tmp-abcdef", ec);
    fs::create_hard_link("m/victime", "m/t.num.tmp-abcdef", ec);
    fuzzEcrit("m/t.maj", data, size);
    std::string erreur;
    rollForward("m/", "t", erreur);
    // The planted names were never renamed over a base file.
    if (fuzzLit("m/victime") != "victime" || fs::is_symlink("m/t.dic") ||
        fs::is_symlink("m/t.par") || fs::is_symlink("m/t.num") || fuzzLit("m/t.dic") != "m/t.dic" ||
        fuzzLit("m/t.num") != "m/t.num")
        __builtin_trap();
    return 0;
}
