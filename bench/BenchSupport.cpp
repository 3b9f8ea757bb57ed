/*
 * Implements the benchmark helpers: memory readings from getrusage and /proc, where the large
 * corpus is found, a temporary working folder made current, and forked children that give each run
 * its own peak RSS and exit status. inChild sends a phase's six doubles back to the parent through
 * a pipe, while runProgram execs an outside program with its stdout sent to /dev/null and reads
 * its wall time, peak and processor time. File, XML and tool-path helpers and base loading
 * complete it. segmenteEtCharge loads the base by a relative name, so it relies on the current
 * folder, usually the one BenchDir made.
 */
#include "BenchSupport.h"

#include "base/charg1.h"
#include "segmentation/SegmPrinc.h"
#include "util/Programme.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace morvix::bench {

int64_t peakRss() {
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    // On Linux ru_maxrss is in kilobytes, hence the factor 1024.
    return static_cast<int64_t>(u.ru_maxrss) * 1024;
}

int64_t currentRss() {
    std::ifstream in("/proc/self/statm");
    int64_t size = 0, resident = 0;
    in >> size >> resident;
    // The second field of statm is the count of resident pages, turned into bytes here at 4096
    // bytes a page.
    return resident * 4096;
}

std::string largeCorpus() {
    if (const char *env = std::getenv("MORVIX_LARGE_CORPUS"))
        return env;
    // The environment variable wins; otherwise the path hangs off the build-time
    // MORVIX_SOURCE_DIR.
    return std::string(MORVIX_SOURCE_DIR) + "/../shared/corpora/large/eltec_fra_100_romans.txt";
}

} // namespace morvix::bench

namespace morvix::bench {

std::string requireLargeCorpus() {
    std::string corpus = largeCorpus();
    if (!std::filesystem::exists(corpus)) {
        std::fprintf(stderr, "corpus not found: %s\n", corpus.c_str());
        return "";
    }
    return corpus;
}

BenchDir::BenchDir(const std::string &tag)
    : m_path(std::filesystem::temp_directory_path() /
             ("morvix-bench-" + tag + "-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(m_path);
    // Becoming current makes every relative path the benchmarks write land in this folder.
    std::filesystem::current_path(m_path);
}

BenchDir::~BenchDir() {
    std::error_code ec;
    // The folder is left before it is removed, and the error_code overloads keep the destructor
    // from throwing.
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
    std::filesystem::remove_all(m_path, ec);
}

bool inChild(const std::function<bool(Figures &)> &phase, Figures &figures, int64_t &peak) {
    int fd[2];
    if (pipe(fd) != 0)
        return false;
    // Flushing before fork keeps buffered output from being printed twice, once by each process.
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        Figures f{};
        // The figures are written only when the phase succeeds, and a short write counts as
        // failure, so the parent's read of sizeof figures bytes fails too.
        const bool ok = phase(f) && write(fd[1], f.data(), sizeof f) == sizeof f;
        std::fflush(stdout);
        // _exit skips the destructors and atexit handlers the child copied from the parent.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    struct rusage u {};
    wait4(pid, &status, 0, &u);
    // The rusage from wait4 covers this child alone, so the peak is the phase's and not the
    // parent's.
    peak = static_cast<int64_t>(u.ru_maxrss) * 1024;
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                    read(fd[0], figures.data(), sizeof figures) == sizeof figures;
    close(fd[0]);
    close(fd[1]);
    return ok;
}

bool runProgram(const std::string &program, const std::vector<std::string> &args, double &seconds,
                int64_t &peak, double *cpu) {
    Stopwatch w;
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        // Only stdout is discarded; stderr still reaches the terminal.
        const int nul = open("/dev/null", O_WRONLY);
        dup2(nul, 1);
        std::vector<char *> argv{const_cast<char *>(program.c_str())};
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execvp(program.c_str(), argv.data());
        // Reached only when execvp fails; the nonzero status makes the parent return false.
        _exit(127);
    }
    int status = 0;
    struct rusage u {};
    wait4(pid, &status, 0, &u);
    // The wall time includes fork, exec and the wait.
    seconds = w.seconds();
    peak = static_cast<int64_t>(u.ru_maxrss) * 1024;
    if (cpu)
        *cpu = static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
               static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string litFichier(const std::string &chemin) {
    std::ifstream in(chemin, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void ecritFichier(const std::string &chemin, const std::string &octets) {
    std::ofstream(chemin, std::ios::binary) << octets;
}

std::string echappeXml(std::string_view texte) {
    std::string s;
    for (char c : texte) {
        if (c == '<')
            s += "&lt;";
        else if (c == '&')
            s += "&amp;";
        else if (static_cast<unsigned char>(c) >= 0x20 || c == '\t')
            s += c;
    }
    return s;
}

std::string cli() { return outil("morvix-cli"); }

std::string outil(const std::string &nom) { return DossierProgramme() + "../bin/" + nom; }

bool charge(charg1 &base, const std::string &par) {
    if (base.ChargeBase(par) == kChargeOk)
        return true;
    std::fprintf(stderr, "loading failed: %s\n", base.Erreur().c_str());
    return false;
}

bool segmenteEtCharge(const std::string &text, charg1 &base, SegmResult *result) {
    SegmOptions o;
    // maxart is raised to 400000 before segmenting.
    o.maxart = 400000;
    SegmResult r = SegmPrinc(text, kDelimiteursDefaut, o);
    // The result is copied before the check, so a caller also gets the message on failure.
    if (result)
        *result = r;
    if (!r.ok()) {
        std::fprintf(stderr, "segmentation failed: %s\n", r.message.c_str());
        return false;
    }
    // The .par name comes from the segmentation's baseName and is opened relative to the current
    // folder.
    if (base.ChargeBase(r.baseName + ".par") != kChargeOk) {
        std::fprintf(stderr, "loading failed: %s\n", base.Erreur().c_str());
        return false;
    }
    return true;
}

} // namespace morvix::bench
