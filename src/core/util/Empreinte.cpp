/*
 * Computes SHA-256 fingerprints with nettle, either of bytes in memory or of a regular file read
 * in 1 MiB blocks. Both finish in hex, which turns the 32-byte digest into 64 lowercase
 * hexadecimal characters.
 */
#include "util/Empreinte.h"

#include "util/SafeFiles.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include <nettle/sha2.h>

namespace morvix {

namespace {

std::string hex(sha256_ctx &ctx) {
    uint8_t empreinte[SHA256_DIGEST_SIZE];
    sha256_digest(&ctx, SHA256_DIGEST_SIZE, empreinte);
    // Each byte gives two characters, high nibble first: 0xA7 gives "a7".
    static const char kHex[] = "0123456789abcdef";
    std::string s;
    for (uint8_t b : empreinte) {
        s += kHex[b >> 4];
        s += kHex[b & 15];
    }
    return s;
}

} // namespace

std::string Sha256Texte(std::string_view octets) {
    sha256_ctx ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, octets.size(), reinterpret_cast<const uint8_t *>(octets.data()));
    return hex(ctx);
}

std::string Sha256Fichier(const std::string &chemin, std::string &erreur) {
    struct Fermeture {
        void operator()(std::FILE *f) const { std::fclose(f); }
    };
    // A FIFO or a device is refused unread: a device never ends, a FIFO may never be written.
    std::unique_ptr<std::FILE, Fermeture> f(fopenRegular(chemin));
    if (!f) {
        erreur = "le fichier " + chemin + " ne peut être lu : " + causeOf(errno);
        return {};
    }
    sha256_ctx ctx;
    sha256_init(&ctx);
    // The loop ends on end of file or on error; ferror below tells them apart, so a read error
    // gives "" rather than the fingerprint of part of the file.
    std::vector<uint8_t> tampon(size_t{1} << 20);
    size_t n;
    while ((n = std::fread(tampon.data(), 1, tampon.size(), f.get())) > 0)
        sha256_update(&ctx, n, tampon.data());
    if (std::ferror(f.get())) {
        erreur = "le fichier " + chemin + " ne peut être lu : " + causeOf(errno);
        return {};
    }
    return hex(ctx);
}

} // namespace morvix
