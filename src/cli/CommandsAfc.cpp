// morvix-cli command on correspondence analysis: afc.
#include "CliCommand.h"

#include "afc/LanceAfc.h"
#include "afc/LimitesAfc.h"
#include "base/charg1.h"
#include "partitions/Partition.h"
#include "util/Annulation.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <numeric>
#include <sys/stat.h>

namespace morvix::cli {

namespace {

// This is 128 plus SIGINT's number 2, the status shells give a process ended by Ctrl-C.
constexpr int kExitInterrompu = 130;

// Ctrl-C or a termination request during the analysis cancels it, so that the program is
// stopped and the exchange folder removed; the handlers are restored afterwards.
Annulation g_interruption;

// Installs handlers for one scope: the constructor saves the previous SIGINT and SIGTERM actions
// into m_int and m_term and installs one that only requests cancellation. The destructor puts the
// saved actions back.
class Interruptions {
  public:
    Interruptions() {
        struct sigaction sa {};
        // A captureless lambda converts to the plain function pointer that sa_handler needs;
        // sa_flags stays zero.
        sa.sa_handler = [](int) { g_interruption.Demande(); };
        sigemptyset(&sa.sa_mask);
        ::sigaction(SIGINT, &sa, &m_int);
        ::sigaction(SIGTERM, &sa, &m_term);
    }
    ~Interruptions() {
        ::sigaction(SIGINT, &m_int, nullptr);
        ::sigaction(SIGTERM, &m_term, nullptr);
    }
    // Copying is forbidden because a copy's destructor would restore the saved actions a second
    // time.
    Interruptions(const Interruptions &) = delete;
    Interruptions &operator=(const Interruptions &) = delete;

  private:
    struct sigaction m_int {
    }, m_term{};
};

// The folder named by --garder: created (0700) when missing, refused when it is not a
// folder.
bool dossierGarde(const std::string &chemin, std::string &erreur) {
    // EEXIST is tolerated so that an existing folder is reused. mkdir creates only the last
    // component, so a missing parent folder fails here.
    if (::mkdir(chemin.c_str(), 0700) != 0 && errno != EEXIST) {
        erreur = chemin + " ne peut être créé : " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // The stat check also catches an existing file of that name, which mkdir reported only as
    // EEXIST.
    if (::stat(chemin.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        erreur = chemin + " n'est pas un dossier";
        return false;
    }
    return true;
}

int afc(const std::vector<std::string> &argv) {
    CliArgs args;
    // Exactly two positionals are required: the base and the key.
    if (!parseOrUsage("afc", argv, {"--frqmin", "--garder", "--facteurs"}, {}, 2, 2, args))
        return kExitUsage;
    std::string error;
    int64_t frqMin = 10, nbFacteurs = 2;
    // Both calls share error, and the second runs only if the first succeeds. Values such as
    // --frqmin 0 or --facteurs 1 are refused.
    if (!args.intValue("--frqmin", 10, frqMin, error, 1) ||
        !args.intValue("--facteurs", 2, nbFacteurs, error, 2, kMaxFacteurs))
        return fail(kExitUsage, error);

    const std::string &path = args.positionals()[0];
    charg1 base;
    if (!chargeBase(base, path))
        return kExitInput;
    const std::string cle = inText(args.positionals()[1]);
    // The key is converted to the base's bytes first; a negative code means it is not in the base.
    int32_t code = Partition::CodeCle(base, cle);
    if (code < 0)
        return fail(kExitInput, "la clé " + args.positionals()[1] + " n'existe pas dans la base");
    Partition partition(base, code);
    // A partition with fewer than three parts is refused before any analysis starts.
    if (partition.NbParties < 3)
        return fail(kExitInput, "la partition sur " + args.positionals()[1] + " a " +
                                    std::to_string(partition.NbParties) +
                                    " partie(s) : il en faut au moins 3");
    partition.FrqMin = static_cast<int32_t>(frqMin);
    ParamAfc param = ParamAfcInitiaux(partition);
    // The factors printed, not every factor of the table (thousands for thousands of parts).
    param.NF = static_cast<int32_t>(std::min<int64_t>(param.NF, nbFacteurs));
    // An NI below one is reported as no form reaching frqMin.
    if (param.NI < 1)
        return fail(kExitInput, "aucune forme n'atteint la fréquence " + std::to_string(frqMin));

    // Each analysis in a folder of its own, unless the exchange files are to be kept.
    std::unique_ptr<DossierPrive> prive;
    std::string dossier;
    // With --garder the given folder is used and nothing here removes it. Otherwise prive owns a
    // private folder that lives until afc returns.
    if (auto garder = args.value("--garder")) {
        if (!dossierGarde(*garder, error))
            return fail(kExitInput, error);
        dossier = *garder;
    } else {
        prive = std::make_unique<DossierPrive>();
        // An empty path means the private folder could not be made, and its own error is reported.
        if (prive->Chemin().empty())
            return fail(kExitInput, prive->Erreur());
        dossier = prive->Chemin();
    }
    ResultatLanceAfc r;
    {
        // The flag is reset before each run so that a request left over from earlier does not
        // cancel this one.
        g_interruption.Reinitialise();
        // Handlers are installed only around the call to LanceAfc and are restored when the block
        // ends, before any output is printed.
        Interruptions interruptions;
        r = LanceAfc(partition, param, dossier, std::string(), &g_interruption);
    }
    // Cancellation is tested before ok() so that it gets its own status, 130.
    if (r.Code == CodeAfc::Annule)
        return fail(kExitInterrompu, "analyse interrompue");
    if (!r.ok())
        return fail(kExitInput, r.Message + (r.Detail.empty() ? "" : " : " + r.Detail));

    const TListePoints &p = *r.Points;
    std::cout << "lignes actives\t" << param.NI << "\nparties\t" << partition.NbParties
              << "\nfacteurs\t" << p.NbFact << "\n\nfacteur\tvaleur propre\tpourcentage\n";
    // Percentages are shares of the sum of r.ValeursPropres. Example: values 3e6 and 1e6 print as
    // 3.000000 75.00 and 1.000000 25.00. A zero sum prints 0 instead of dividing.
    double somme = std::accumulate(r.ValeursPropres.begin(), r.ValeursPropres.end(), 0.0);
    char buf[64];
    for (size_t k = 0; k < r.ValeursPropres.size(); ++k) {
        double v = static_cast<double>(r.ValeursPropres[k]);
        std::snprintf(buf, sizeof buf, "%.6f\t%.2f", v / 1e6, somme > 0 ? 100 * v / somme : 0.0);
        std::cout << k + 1 << '\t' << buf << '\n';
    }
    std::cout << "\npartie\tlibelle";
    // The column headers F1 to Fn follow p.NbFact, the factor count the analysis actually
    // returned.
    for (int32_t k = 0; k < p.NbFact; ++k)
        std::cout << "\tF" << k + 1;
    std::cout << '\n';
    for (int32_t j = 0; j < p.NbPoints; ++j) {
        std::cout << j << '\t' << outText(partition.Libelle(j));
        for (int32_t k = 0; k < p.NbFact; ++k) {
            // Fact is indexed by factor first, then by part.
            std::snprintf(buf, sizeof buf, "\t%.2f",
                          p.Fact[static_cast<size_t>(k)][static_cast<size_t>(j)]);
            std::cout << buf;
        }
        std::cout << '\n';
    }
    return kExitOk;
}

// Built during static initialization, this object adds afc to commands().
const CommandRegistration kAfc({"afc",
                                "afc BASE.par KEY [--frqmin N] [--facteurs F] [--garder DOSSIER]",
                                "analyse factorielle des correspondances des formes (fréquence "
                                "au moins N, 10 par défaut) par les parties de la clé KEY : "
                                "valeurs propres et coordonnées des parties sur les F premiers "
                                "facteurs (2 par défaut) ; les fichiers d'échange sont gardés "
                                "dans DOSSIER",
                                afc});

} // namespace

} // namespace morvix::cli
