/*
 * Turns a subcommand's argument list into positionals and named options, and converts text between
 * the terminal and the base's Windows-1252 bytes. It also holds the process-wide command registry,
 * which each command file's static CommandRegistration fills during static initialization. A
 * command first calls parseOrUsage, which runs CliArgs::parse and the positional count check. On
 * failure it prints the synopsis found by name in commands(). The command then reads options
 * through value and intValue and reports errors through fail, whose return value becomes the exit
 * status.
 */
#include "CliCommand.h"

#include "util/Encoding.h"
#include "util/EntreeTexte.h"

#include <charconv>
#include <cstdio>
#include <iostream>

namespace morvix::cli {

bool CliArgs::parse(const std::vector<std::string> &argv, const std::set<std::string> &valued,
                    const std::set<std::string> &flags, std::string &error) {
    bool options = true;
    for (size_t i = 0; i < argv.size(); ++i) {
        const std::string &a = argv[i];
        if (options && a == "--") { // what follows is positional, "--x.txt" included
            options = false;
        } else if (options && a.size() > 2 && a.compare(0, 2, "--") == 0) {
            std::string name = a;
            std::optional<std::string> inlineValue;
            // Only the first '=' splits the argument, so "--delims=a=b" gives the name "--delims"
            // and the value "a=b".
            if (size_t eq = a.find('='); eq != std::string::npos) {
                name = a.substr(0, eq);
                inlineValue = a.substr(eq + 1);
            }
            // A valued option without '=' takes the next argument whatever it is, even one
            // starting with "--". A repeated option keeps its last value.
            if (valued.count(name)) {
                if (inlineValue) {
                    m_values[name] = *inlineValue;
                } else if (i + 1 < argv.size()) {
                    m_values[name] = argv[++i];
                } else {
                    error = "l'option " + name + " attend une valeur";
                    return false;
                }
            } else if (flags.count(name) && !inlineValue) {
                // A flag is stored with an empty value so that has() sees it. A flag written with
                // "=value" does not match this branch and falls to the unknown-option error.
                m_values[name] = "";
            } else {
                error = "option inconnue : " + a;
                return false;
            }
        } else {
            // Anything that does not start with "--" lands here, including "-" for standard input.
            m_positionals.push_back(a);
        }
    }
    return true;
}

std::optional<std::string> CliArgs::value(const std::string &name) const {
    auto it = m_values.find(name);
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

bool CliArgs::intValue(const std::string &name, int64_t fallback, int64_t &out, std::string &error,
                       int64_t min, int64_t max) const {
    auto v = value(name);
    // An absent option is not an error: out gets the fallback even when the fallback lies outside
    // [min, max].
    if (!v) {
        out = fallback;
        return true;
    }
    int64_t parsed = 0;
    // from_chars accepts no leading '+' or spaces, and ptr must reach the end of the string, so
    // "12k" or " 12" are refused. The bounds are inclusive: with min 2, the value 2 passes.
    auto [ptr, ec] = std::from_chars(v->data(), v->data() + v->size(), parsed);
    if (ec != std::errc() || ptr != v->data() + v->size() || parsed < min || parsed > max) {
        error = "valeur incorrecte pour " + name + " : " + *v + " (entier de " +
                std::to_string(min) + " à " + std::to_string(max) + " attendu)";
        return false;
    }
    out = parsed;
    return true;
}

CliOutput &output() {
    // A function-local static is built on its first call, so the global options can set it before
    // any command reads it.
    static CliOutput o;
    return o;
}

std::string outText(std::string_view cp1252) {
    // With --encoding cp1252 the base's bytes go out unchanged; otherwise they are converted to
    // UTF-8.
    return output().rawCp1252 ? std::string(cp1252) : cp1252ToUtf8(cp1252);
}

std::string inText(std::string_view arg) {
    return output().rawCp1252 ? std::string(arg) : utf8ToCp1252(arg);
}

int fail(int code, const std::string &message) {
    // Flushing stdout first keeps results already printed ahead of the message when both streams
    // share a terminal or a file.
    std::cout.flush();
    std::cerr << "morvix-cli: " << message << '\n';
    return code;
}

int limiteEntree(const CliArgs &args, int64_t &limite) {
    limite = kLimiteEntreeDefaut;
    if (auto v = args.value("--limite-entree")) {
        limite = TailleOctets(*v);
        // Only a positive byte count is accepted; a zero or negative result from TailleOctets is a
        // usage error.
        if (limite <= 0)
            return fail(kExitUsage, "valeur incorrecte pour --limite-entree : " + *v +
                                        " (octets, ou nombre suivi de K, M ou G attendu)");
    }
    return kExitOk;
}

std::vector<CliCommand> &commands() {
    // This is a function-local static so that the CommandRegistration objects of other files,
    // built during static initialization in any order, find the vector already constructed.
    static std::vector<CliCommand> list;
    return list;
}

bool parseOrUsage(const char *command, const std::vector<std::string> &args,
                  const std::set<std::string> &valued, const std::set<std::string> &flags,
                  size_t minPositionals, size_t maxPositionals, CliArgs &out) {
    std::string error;
    bool ok = out.parse(args, valued, flags, error);
    // The count check runs only after a successful parse, so it never replaces a parse error's
    // message.
    if (ok &&
        (out.positionals().size() < minPositionals || out.positionals().size() > maxPositionals)) {
        error = "nombre d'arguments incorrect";
        ok = false;
    }
    if (!ok) {
        // If no registered command has this name, only the usage line is skipped; false is still
        // returned.
        for (const CliCommand &c : commands())
            if (std::string_view(c.name) == command)
                std::cerr << "morvix-cli: " << error << "\nusage : morvix-cli " << c.synopsis
                          << '\n';
        return false;
    }
    return true;
}

} // namespace morvix::cli
