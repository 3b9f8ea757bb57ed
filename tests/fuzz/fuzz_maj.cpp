// The record of an interrupted base replacement ("NAME.maj"), tampered with: the roll-forward
// completes it or refuses it, and never renames anything but the base's own temporary files
// over its files: a planted link or a second name of another file stays where it is.
#include "util/FileCommit.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace morvix;
namespace fs = std::filesystem;

namespace {

void ecrit(const std::string &chemin, const std::string &octets) {
    if (std::FILE *f = std::fopen(chemin.c_str(), "wb")) {
        std::fwrite(octets.data(), 1, octets.size(), f);
        std::fclose(f);
    }
}

std::string lit(const std::string &chemin) {
    std::string s;
    if (std::FILE *f = std::fopen(chemin.c_str(), "rb")) {
        char tampon[256];
        size_t n;
        while ((n = std::fread(tampon, 1, sizeof tampon, f)) > 0)
            s.append(tampon, n);
        std::fclose(f);
    }
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::error_code ec;
    fs::remove_all("m", ec);
    fs::create_directory("m");
    ecrit("m/victime", "victime");
    for (const char *f : {"m/t.par", "m/t.dic", "m/t.num", "m/t.par.tmp-abcdef"})
        ecrit(f, f);
    fs::create_symlink("victime", "m/t.dic.tmp-abcdef", ec);
    fs::create_hard_link("m/victime", "m/t.num.tmp-abcdef", ec);
    ecrit("m/t.maj", std::string(reinterpret_cast<const char *>(data), size));
    std::string erreur;
    rollForward("m/", "t", erreur);
    // The planted names were never renamed over a base file.
    if (lit("m/victime") != "victime" || fs::is_symlink("m/t.dic") || fs::is_symlink("m/t.par") ||
        fs::is_symlink("m/t.num") || lit("m/t.dic") != "m/t.dic" || lit("m/t.num") != "m/t.num")
        __builtin_trap();
    return 0;
}
