// Writes the headwords and entry texts of a dictionary source as a StarDict 2.4.2 dictionary,
// the input of the side-by-side lookup benchmark.
#pragma once

#include <string>

#include "tools/oxdic-build/dictionary_source.h"

namespace Ondrix::OxdicBuild {

// Writes folder/name.ifo, .idx and .dict: one article per forward lookup title, holding the
// XML of its entries in data-file order (sametypesequence=h).
bool WriteStarDict(const DictionarySource& source, const std::string& folder,
                   const std::string& name, std::string* error);

}  // namespace Ondrix::OxdicBuild
