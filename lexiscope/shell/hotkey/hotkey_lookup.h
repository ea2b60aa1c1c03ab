// The hot key's lookup of a text that the user selected in another program.
#pragma once

#include <string>

namespace Lexiscope {

// Every "/" becomes a blank; with "Detect language" chosen the page detects the text; else a
// text of 12 characters or fewer is looked up from LastSourceLanguage, a longer one in its
// detected language (the seven of ours; any other gives no script). The script runs in the current
// page (RunLookupScript); the text becomes the engine's current selection and CurrentPageText.
void RunHotKeyLookup(std::u16string text);

}  // namespace Lexiscope
