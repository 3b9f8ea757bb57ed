/*
 * Chooses a command's pole from its arguments. It is either the forms a --regex pattern selects or
 * the form given as the second positional. When that text is not a form, it falls back to the
 * stored segment with that text, wrapped as a one-element group.
 */
#include "CliPole.h"

#include "base/charg1.h"
#include "concordance/Concordance.h"
#include "util/RegexTables.h"

namespace morvix::cli {

std::unique_ptr<Tgen> poleDesArguments(const charg1 &base, const CliArgs &args, int &rc) {
    rc = kExitOk;
    const bool regex = args.has("--regex");
    // Equality means both or neither: --regex together with two positionals, or no --regex without
    // exactly two. Either case is a usage error.
    if (regex == (args.positionals().size() == 2)) {
        rc = fail(kExitUsage, "donnez soit une forme, soit --regex EXPR");
        return nullptr;
    }
    if (regex) {
        std::string error;
        auto group = PoleDepuisExpression(base, inText(*args.value("--regex")), error);
        // An expression that exceeds the engine's trial limit is an input error, a malformed one
        // is a usage error, and one that selects nothing is an input error.
        if (error == kExpressionTropCouteuse)
            rc = fail(kExitInput, error + " : une forme demande plus d'essais que la limite du "
                                          "moteur ; simplifiez l'expression");
        else if (!error.empty())
            rc = fail(kExitUsage, "expression rationnelle invalide : " + error);
        else if (!group)
            rc = fail(kExitInput, "l'expression ne sélectionne aucune forme");
        return group;
    }
    // The form is converted to the base's bytes before lookup, but messages show it as typed.
    const std::string form = inText(args.positionals()[1]);
    auto group = PoleDepuisForme(base, form);
    if (!group) {
        // This is consulted only when no form matches; a negative code means no segment has this
        // text either.
        const int32_t segment = CodeSegmentDeTexte(base, form);
        if (segment >= 0)
            return std::make_unique<Tgen>(&base, &segment, 1, nullptr);
    }
    if (!group)
        rc = fail(kExitInput, "la forme " + args.positionals()[1] + " n'est pas dans la base");
    return group;
}

} // namespace morvix::cli
