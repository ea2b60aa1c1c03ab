// The files of a user dictionary as the profile manager checks them: why the user CSV class
// could not load one, told by its files alone.
#pragma once

#include <filesystem>
#include <string_view>

namespace Vocatree {

// The reasons, as the settings page names them. Those of the description come first: the
// reader reads the word file only after it.
inline constexpr std::u16string_view kUnavailableMissing = u"missing";
inline constexpr std::u16string_view kUnavailableNoDescription = u"description-missing";
inline constexpr std::u16string_view kUnavailableLargeDescription = u"description-too-large";
inline constexpr std::u16string_view kUnavailableUtf16Description = u"description-utf16";
inline constexpr std::u16string_view kUnavailableBadDescription = u"description-bad";
inline constexpr std::u16string_view kUnavailableUnreadable = u"unreadable";

// The description file beside the dictionary's word file csv.
std::filesystem::path DescriptionOf(const std::filesystem::path& csv);

// Why the dictionary at csv did not load, one of the reasons above. Reads at most the
// description's first megabyte.
std::u16string_view UnavailableReason(const std::filesystem::path& csv);

}  // namespace Vocatree
