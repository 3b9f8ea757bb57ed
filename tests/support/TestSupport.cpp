/*
 * Helpers for the tests: a temporary working folder, whole-file reads and writes, little-endian
 * int32 arrays, zip, .docx and .odt writers built on libzip, shell and CLI runners that capture
 * output through temporary files, a harness that swaps a FIFO under a reader, and buildBase, which
 * writes a text, then verifies and segments it. Relative paths land in whatever folder is current,
 * which ScopedWorkDir sets. runBash and runCli both go through runCommand.
 */
#include "TestSupport.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <zip.h>

namespace fs = std::filesystem;

namespace morvix::test {

void readWhileSwappingInAFifo(const std::string &path, const std::string &bytes, int rounds,
                              const std::function<void()> &read) {
    // Both the regular file and the FIFO are made under side names and then renamed over path, so
    // path always names one of the two, whole.
    const std::string regular = path + ".regular", fifo = path + ".fifo";
    writeFile(path, bytes);
    std::atomic<bool> done{false};
    std::atomic<int> swaps{0};
    std::thread swapper([&] {
        // swaps counts rounds, not successful swaps; when mkfifo fails, that round only puts the
        // regular file back.
        for (; !done.load(); ++swaps) {
            writeFile(regular, bytes);
            ::rename(regular.c_str(), path.c_str());
            if (::mkfifo(fifo.c_str(), 0600) == 0)
                ::rename(fifo.c_str(), path.c_str());
        }
    });
    // Reading begins only after one full round, so path has been replaced at least once.
    while (swaps.load() == 0)
        std::this_thread::yield();
    for (int i = 0; i < rounds; ++i)
        read();
    // Setting done ends the swapper's loop before join; path is left as whichever kind the last
    // round put there.
    done = true;
    swapper.join();
    ::unlink(fifo.c_str());
    ::unlink(regular.c_str());
}

ScopedWorkDir::ScopedWorkDir() {
    // mkdtemp fills in the XXXXXX in place, which is why tmpl is a writable string and its data()
    // is passed.
    std::string tmpl = (fs::temp_directory_path() / "morvix-test-XXXXXX").string();
    if (!::mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = tmpl;
    // The old folder is saved before moving into the new one so that the destructor can go back.
    m_previous = fs::current_path().string();
    fs::current_path(m_path);
}

ScopedWorkDir::~ScopedWorkDir() {
    std::error_code ec;
    // The error_code overloads keep the destructor from throwing; going back first means the
    // folder is no longer current when it is removed.
    fs::current_path(m_previous, ec);
    fs::remove_all(m_path, ec);
}

void writeFile(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<int32_t> readInt32File(const std::string &path) {
    std::string bytes = readFile(path);
    std::vector<int32_t> v(bytes.size() / 4);
    for (size_t i = 0; i < v.size(); ++i) {
        uint32_t x = 0;
        for (int k = 3; k >= 0; --k)
            x = (x << 8) | static_cast<unsigned char>(bytes[i * 4 + static_cast<size_t>(k)]);
        v[i] = static_cast<int32_t>(x);
    }
    return v;
}

bool fileExists(const std::string &path) { return fs::exists(path); }

int runCommand(const std::string &command, std::string *stdoutText, std::string *stderrText) {
    char outName[] = "/tmp/morvix-out-XXXXXX";
    char errName[] = "/tmp/morvix-err-XXXXXX";
    int outFd = ::mkstemp(outName);
    int errFd = ::mkstemp(errName);
    ::close(outFd);
    ::close(errFd);
    // The two mkstemp files are closed at once and then reopened by the shell through > and 2>;
    // afterwards they are read and removed.
    std::string full = command + " >" + outName + " 2>" + errName;
    int status = std::system(full.c_str());
    if (stdoutText)
        *stdoutText = readFile(outName);
    if (stderrText)
        *stderrText = readFile(errName);
    std::remove(outName);
    std::remove(errName);
    // A command that did not exit normally, for instance one killed by a signal, gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void writeZip(const std::string &path,
              const std::vector<std::pair<std::string, std::string>> &members) {
    int error = 0;
    zip_t *z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (z == nullptr)
        throw std::runtime_error("cannot create " + path);
    for (const auto &[name, bytes] : members) {
        // zip_source_buffer with freep 0 refers to the bytes without owning them; libzip reads
        // them at zip_close, while members is still alive.
        zip_source_t *src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        // ZIP_FL_OVERWRITE makes a repeated name replace the earlier member instead of failing.
        if (src == nullptr || zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE) < 0)
            throw std::runtime_error("cannot add " + name);
    }
    if (zip_close(z) != 0)
        throw std::runtime_error("cannot write " + path);
}

void writeDocx(const std::string &path, const std::string &body) {
    // Only two members are written: a [Content_Types].xml holding an empty Types element, and the
    // body part.
    writeZip(path, {{"[Content_Types].xml", "<Types/>"},
                    {"word/document.xml",
                     "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/"
                     "2006/main\"><w:body>" +
                         body + "</w:body></w:document>"}});
}

void writeOdt(const std::string &path, const std::string &text) {
    writeZip(path, {{"mimetype", "application/vnd.oasis.opendocument.text"},
                    {"content.xml",
                     "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:"
                     "xmlns:office:1.0\" xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:"
                     "text:1.0\"><office:body><office:text>" +
                         text + "</office:text></office:body></office:document-content>"}});
}

std::string dataPath(const std::string &name) { return std::string(MORVIX_TEST_DATA) + "/" + name; }

int runBash(const std::string &line, std::string *stdoutText, std::string *stderrText) {
    std::string quoted = "'";
    for (char c : line)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return runCommand("bash -c " + quoted + "'", stdoutText, stderrText);
}

int runCli(const std::string &args, std::string *stdoutText, std::string *stderrText) {
    // args is pasted in as shell words, so the caller must quote whatever has to stay one word.
    return runCommand(std::string(MORVIX_BIN_DIR) + "/morvix-cli " + args, stdoutText, stderrText);
}

} // namespace morvix::test

#include "segmentation/SegmPrinc.h"
#include "segmentation/VerifCles.h"

namespace morvix::test {

std::string buildBase(const std::string &name, const std::string &text,
                      const std::string &delimiters) {
    const std::string path = name + ".txt";
    writeFile(path, text);
    // A nonzero VerifCles result returns an empty path before any segmentation; otherwise the .par
    // path is returned only when SegmPrinc succeeds.
    if (VerifCles(path) != 0)
        return "";
    SegmResult r = SegmPrinc(path, delimiters);
    return r.ok() ? name + ".par" : "";
}

} // namespace morvix::test
