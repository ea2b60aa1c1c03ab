// The ending guesser's data for Latvian and Lithuanian.
#pragma once

#include "grammar/morphology/ending_guesser.h"

namespace Ondrix::Grammar {

void FillLatvianTables(EndingTable& endings, TagTable& tags);
void FillLithuanianTables(EndingTable& endings, TagTable& tags);

}  // namespace Ondrix::Grammar
