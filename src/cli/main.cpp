// morvix-cli: batch front end on the Morvix core.
#include "CliCommand.h"
#include "util/Versions.h"

#include "util/Provisoires.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

using namespace morvix::cli;
using morvix::VersionMorvix;
using morvix::VersionsBibliotheques;

namespace {

// morvix-cli uses no Qt; the version is that of the desktop program built beside it.
#ifdef MORVIX_QT_VERSION
const char *const kQt = MORVIX_QT_VERSION " (morvix)";
#else
// Without the macro the version text gets an empty Qt entry.
const char *const kQt = "";
#endif

void printHelp() {
    // The list is copied, then sorted by name for the help.
    auto list = commands();
    std::sort(list.begin(), list.end(), [](const CliCommand &a, const CliCommand &b) {
        return std::strcmp(a.name, b.name) < 0;
    });
    std::cout << "usage : morvix-cli [--encoding utf8|cp1252] COMMANDE [ARGUMENTS]\n\n"
                 "Lexicométrie d'un corpus balisé <clé=valeur> en Windows-1252.\n\n"
                 "Commandes :\n";
    for (const CliCommand &c : list)
        std::cout << "  " << c.synopsis << "\n      " << c.summary << '\n';
    std::cout << "\nOptions générales :\n"
                 "  --encoding utf8|cp1252  encodage des textes affichés et des arguments "
                 "(utf8 par défaut)\n"
                 "  --help                  cette aide\n"
                 "  --version               la version\n\n"
                 "Codes de sortie : 0 succès, 1 entrée incorrecte, 2 erreur d'usage.\n";
}

// Every write to standard output is checked once, at the end, as the GNU tools do: a full
// disk or a closed descriptor turns the command's result into an error.
int finishOutput(int rc) {
    // Cleared so that a stale errno is not reported as the cause.
    errno = 0;
    bool ok = static_cast<bool>(std::cout.flush());
    int cause = errno;
    // std::cout is not synced with stdio (see main), so the C stream is flushed and checked
    // separately.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        ok = false;
        cause = errno;
    }
    // EBADF means stdout was already closed, which is not treated as an error.
    if (std::fclose(stdout) != 0 && errno != EBADF) {
        ok = false;
        cause = errno;
    }
    if (ok)
        return rc;
    std::cerr << "morvix-cli: erreur d'écriture sur la sortie standard"
              << (cause != 0 ? std::string(" : ") + std::strerror(cause) : std::string()) << '\n';
    // A successful run becomes exit code 1; an earlier failure code is kept.
    return rc == kExitOk ? kExitInput : rc;
}

int run(std::vector<std::string> args);

} // namespace

int main(int argc, char **argv) {
    std::ios::sync_with_stdio(false);
    // A file being written under its temporary name goes with a stopped process.
    morvix::InstalleNettoyageSignaux();
    // argv[0] is dropped, so run sees only the arguments.
    return finishOutput(run(std::vector<std::string>(argv + 1, argv + argc)));
}

namespace {

int run(std::vector<std::string> args) {
    // Global options come before the command.
    size_t i = 0;
    // The loop stops at the first argument that is not a global option, leaving `i` on the command
    // name.
    for (; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "--help" || a == "-h") {
            printHelp();
            return kExitOk;
        }
        if (a == "--version") {
            std::cout << "morvix-cli " << VersionMorvix() << '\n' << VersionsBibliotheques(kQt);
            return kExitOk;
        }
        std::string enc;
        // "--encoding X" consumes the next argument, and "--encoding=X" is cut after its
        // 11-character prefix. A bare "--encoding" in last position is a usage error.
        if (a == "--encoding" && i + 1 < args.size())
            enc = args[++i];
        else if (a.rfind("--encoding=", 0) == 0)
            enc = a.substr(11);
        else if (a == "--encoding")
            return fail(kExitUsage, "l'option --encoding attend une valeur");
        else
            break;
        if (enc == "cp1252" || enc == "windows-1252")
            output().rawCp1252 = true;
        else if (enc == "utf8" || enc == "utf-8")
            output().rawCp1252 = false;
        else
            return fail(kExitUsage, "encodage inconnu : " + enc + " (utf8 ou cp1252)");
    }
    // Only global options, or none at all: help is printed and the exit code is 2.
    if (i >= args.size()) {
        printHelp();
        return kExitUsage;
    }
    const std::string name = args[i];
    std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
    for (const CliCommand &c : commands()) {
        if (name == c.name) {
            // --help is recognised only before "--", so in "cmd -- --help" it reaches the command
            // as an argument.
            const auto options = std::find(rest.begin(), rest.end(), "--");
            if (std::find(rest.begin(), options, "--help") != options) {
                std::cout << "usage : morvix-cli " << c.synopsis << "\n" << c.summary << '\n';
                return kExitOk;
            }
            return c.run(rest);
        }
    }
    return fail(kExitUsage, "commande inconnue : " + name + " (morvix-cli --help)");
}

} // namespace
