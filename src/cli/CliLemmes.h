// The options of the commands that lemmatise a base: --langue fr|en and --dictionnaire FR.dic
// for the dictionary, --categories LIST for the categories counted as forms.
#pragma once

#include "CliCommand.h"

#include "lemmes/Lemmes.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace morvix::cli {

inline const std::set<std::string> kOptionsLemmes{"--langue", "--dictionnaire"};

// The dictionary options; false with `rc` set after printing why.
bool optionsLemmes(const CliArgs &args, OptionsLemmes &options, int &rc);
// --categories (empty when absent: every category); false with `rc` set after printing why.
bool categoriesDesArguments(const CliArgs &args, std::vector<Categorie> &categories, int &rc);
// The lemmas of a loaded base; null with `rc` set after printing why.
std::unique_ptr<Lemmatisation> lemmatiseBase(const charg1 &base, const OptionsLemmes &options,
                                             int &rc);

} // namespace morvix::cli
