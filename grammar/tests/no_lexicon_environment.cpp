// No test program of the grammar library reads the machine's registry: engines load no
// lexicon and write nothing, unless a test sets up its own registry.
#include "lexicon_fixture.h"

namespace {

const auto* const kNoLexicon =
    ::testing::AddGlobalTestEnvironment(new Ondrix::Grammar::Testing::NoLexiconEnvironment);

}  // namespace
