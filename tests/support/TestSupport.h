// Helpers shared by the tests: temporary working folders, small files, running programs.
#pragma once

#include "segmentation/SegmPrinc.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace morvix::test {

// Creates a fresh folder, makes it current, and goes back and removes it at destruction.
class ScopedWorkDir {
  public:
    ScopedWorkDir();
    ~ScopedWorkDir();
    ScopedWorkDir(const ScopedWorkDir &) = delete;
    ScopedWorkDir &operator=(const ScopedWorkDir &) = delete;
    const std::string &path() const { return m_path; }

  private:
    std::string m_path;
    std::string m_previous;
};

void writeFile(const std::string &path, const std::string &bytes);
std::string readFile(const std::string &path);
std::vector<int32_t> readInt32File(const std::string &path);
bool fileExists(const std::string &path);
// Calls `read` `rounds` times while another thread keeps replacing `path` (by renames) with a
// regular file holding `bytes`, then with a FIFO nobody writes: a reader that checks the name
// and then opens it again would sooner or later wait on the FIFO for ever.
void readWhileSwappingInAFifo(const std::string &path, const std::string &bytes, int rounds,
                              const std::function<void()> &read);

// Runs a shell command; returns its exit status and fills its output.
int runCommand(const std::string &command, std::string *stdoutText = nullptr,
               std::string *stderrText = nullptr);

std::string dataPath(const std::string &name);

// Writes a zip archive holding `members` (name, bytes), deflated.
void writeZip(const std::string &path,
              const std::vector<std::pair<std::string, std::string>> &members);
// A .docx whose body holds `body` (w: elements), and an .odt whose text holds `text`
// (text: elements).
void writeDocx(const std::string &path, const std::string &body);
void writeOdt(const std::string &path, const std::string &text);

// Runs a bash command line (process substitution, background jobs); its exit status.
int runBash(const std::string &line, std::string *stdoutText = nullptr,
            std::string *stderrText = nullptr);

// Runs build/bin/morvix-cli with `args` (shell words); returns its exit status.
int runCli(const std::string &args, std::string *stdoutText = nullptr,
           std::string *stderrText = nullptr);

} // namespace morvix::test

namespace morvix::test {

// Writes `text` (Windows-1252 bytes) to NAME.txt in the current folder, verifies and
// segments it with `delimiters`; returns the path of the .par ("" when either step failed).
std::string buildBase(const std::string &name, const std::string &text,
                      const std::string &delimiters = kDelimiteursDefaut);

} // namespace morvix::test
