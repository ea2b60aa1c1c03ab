// The profile's lookup: the readers' entries for a word or phrase wrapped in the lookup result
// document, with what was found out when they know nothing (a lower-case retry, the opposite
// direction, a machine-translation route, base forms and spelling suggestions) in its one
// info element.
#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/guids.h"
#include "common/handshake.h"
#include "common/md5.h"
#include "common/secrets.h"
#include "common/xml_text.h"
#include "platform/com_ptr.h"
#include "platform/registry_cache.h"
#include "vocatree/dictionary_registry.h"
#include "vocatree/managers.h"
#include "vocatree/profile_lookup.h"
#include "vocatree/profile_text.h"

using Ondrix::BStr;
using Ondrix::BstrView;
using Ondrix::ComPtr;

namespace {

// Bits of the lookup flags; the others are ignored.
constexpr ULONG kWithBaseForms = 1;
constexpr ULONG kWithSpeller = 2;

// The speller's suggestion buffer, in UTF-16 units.
constexpr size_t kSuggestionUnits = 1024;
constexpr std::u16string_view kSuggestionSeparator = u"\t";
// A suggestion text this short holds no suggestion.
constexpr size_t kMaxEmptySuggestionText = 1;

constexpr char16_t kSpace = u' ';
// A phrase with more spaces than this is long enough to offer machine translation.
constexpr size_t kMaxSpacesWithoutRoute = 3;

// The reverse check asks the opposite profile for the match and the five titles before it,
// and compares the beginning of the match with that of the query.
constexpr LONG kReverseTitleCount = 6;
constexpr size_t kReverseCompareUnits = 4;
constexpr LONG kNoPosition = -1;

constexpr std::u16string_view kEntriesEnd = u"</entries>";
// A retry document that does not end an element right before its end tag is kept as it is.
constexpr std::u16string_view kRetryDiscardMarker = u"></entries>";
constexpr std::u16string_view kRetryReverseMarker = u"havereversed";

constexpr std::u16string_view kMisspelled = u"misspelled";
constexpr std::u16string_view kBaseForm = u"baseform";

// Word elements of the word-form document start like this, the base form coming first.
constexpr std::u16string_view kWordStart = u"<word baseform=\"";
constexpr std::u16string_view kWordEnd = u"</word>";
constexpr std::u16string_view kLinkStart = u"<link";
constexpr std::u16string_view kLinkEnd = u"</link>";

std::u16string Decimal(DWORD value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

// Appends the reader's entries for word to *document (when given); true when it answers, that
// is its Lookup succeeds with a text that is not empty.
bool AskReader(IDictionaryReader2* reader, BSTR word, std::u16string* document) {
  BStr reply;
  if (FAILED(reader->Lookup(word, reply.Put())) || reply.Empty()) return false;
  if (document) *document += reply.View();
  return true;
}

// The attributes of the info element after original, each written only when set.
struct InfoAttributes {
  std::u16string_view type;
  const std::u16string* translated = nullptr;
  bool haveReversed = false;
  bool route = false;
};

}  // namespace

namespace Vocatree {

std::u16string LinkFromWordForms(std::u16string_view wordForms, std::u16string_view baseForm) {
  const std::u16string start = std::u16string(kWordStart) + Ondrix::XmlEscapeText(baseForm) + u'"';
  const size_t at = wordForms.find(start);
  if (at == std::u16string_view::npos) return {};
  const size_t rest = at + start.size();
  // Attribute values are escaped, so the first '>' ends the start tag. An empty word element
  // is the start tag alone: looking for "</word>" would take in the next word as well.
  const size_t tagEnd = wordForms.find(u'>', rest);
  if (tagEnd == std::u16string_view::npos) return {};
  std::u16string link(kLinkStart);
  if (wordForms[tagEnd - 1] == u'/') {
    link += wordForms.substr(rest, tagEnd + 1 - rest);
    return link;
  }
  const size_t end = wordForms.find(kWordEnd, at + 1);
  if (end == std::u16string_view::npos) return {};
  link += wordForms.substr(rest, end - rest);
  link += kLinkEnd;
  return link;
}

bool TitleBeginsLike(std::u16string_view titles, LONG position, std::u16string_view query) {
  if (position < 0 || static_cast<size_t>(position) >= titles.size()) return false;
  const size_t start = position == 0 ? 0 : static_cast<size_t>(position) + 1;
  const auto unitAt = [](std::u16string_view text, size_t i) {
    return i < text.size() ? text[i] : u'\0';
  };
  for (size_t i = 0; i < kReverseCompareUnits; ++i) {
    const char16_t a = unitAt(titles, start + i);
    if (a != unitAt(query, i)) return false;
    if (a == u'\0') break;
  }
  return true;
}

}  // namespace Vocatree

class COXDictionaryProfileManager::LookupRun {
 public:
  LookupRun(COXDictionaryProfileManager& manager, std::u16string_view query, ULONG flags)
      : manager_(manager), query_(query), flags_(flags) {}

  // The lookup result document. With mayRetry a query without entries is tried once more in
  // lower case.
  std::u16string Document(bool mayRetry);

 private:
  using LoadedDictionary = COXDictionaryProfileManager::LoadedDictionary;

  bool Wants(ULONG flag) const { return (flags_ & flag) != 0; }
  void WriteRootStart();
  // Asks the readers for the query, forward dictionaries first; notes found.
  void AskForQuery();
  void WritePhraseInfo(size_t spaces);
  void WriteSingleWordInfo();
  // Writes the info element (and a corrected word's entries) from base forms or suggestions.
  void FinalSelection(const std::set<std::u16string>& candidates);
  void WriteInfo(const InfoAttributes& attributes, std::u16string_view content = {});
  // Every enabled dictionary's entries for word whose Lookup returns exactly S_OK.
  void AppendEntriesOf(const std::u16string& word);
  void StartSpeller();
  std::set<std::u16string> BaseCandidates();
  // The word element of baseForm in the word-form document of the query, renamed to link;
  // empty when the document has none.
  std::u16string WordFormLink(const std::u16string& baseForm);

  COXDictionaryProfileManager& manager_;
  const std::u16string query_;
  const ULONG flags_;
  std::u16string upper_;
  std::u16string escaped_;
  std::u16string document_;
  bool found_ = false;
  bool retryReverse_ = false;
  bool reverse_ = false;
  bool misspelled_ = false;
  std::optional<std::u16string> wordForms_;  // asked once per lookup
};

// Whether the opposite direction knows the query: the opposite profile, loaded by a profile
// manager of its own authenticated as the browser does, lists a title that begins like it. Any
// failure is no. The manager is kept while the registry is unchanged; its readers check their
// files at every call.
IDictionaryReader2* COXDictionaryProfileManager::OppositeReader() {
  const BStr name(Decimal(targetLanguage_) + u"-" + Decimal(sourceLanguage_));
  const Ondrix::RegistryStamp stamp = Ondrix::CurrentRegistryStamp();
  if (!opposite_ || !(opposite_->stamp == stamp) || opposite_->name != name.View()) {
    opposite_.reset();
    OppositeProfile opposite{{}, {}, std::u16string(name.View()), stamp};
    ComPtr<IProfileManager2> profile;
    ComPtr<IDictionaryReader2> reader;
    VARIANT_BOOL loaded = VARIANT_FALSE;
    if (SUCCEEDED(CoCreateInstance(CLSID_OXDictionaryProfileManager, nullptr, CLSCTX_ALL,
                                   IID_IProfileManager2, profile.PutVoid())) &&
        profile && SUCCEEDED(profile.As(IID_IDictionaryReader2, &reader)) && reader &&
        Ondrix::PassHandshake(reader.Get()) &&
        SUCCEEDED(profile->LoadProfile(name.Get(), &loaded)) && loaded == VARIANT_TRUE) {
      opposite.manager = std::move(profile);
      opposite.reader = std::move(reader);
    }
    opposite_ = std::move(opposite);
  }
  return opposite_->reader.Get();
}

bool COXDictionaryProfileManager::OppositeProfileKnows(std::u16string_view query) {
  IDictionaryReader2* const reader = OppositeReader();
  if (!reader) return false;
  BStr titles;
  LONG position = kNoPosition;
  const BStr startsWith(query);
  if (FAILED(reader->GetTitles(startsWith.Get(), kReverseTitleCount, &position, titles.Put())) ||
      !titles.Get() || position == kNoPosition)
    return false;
  // The query as a terminated string sees it.
  return Vocatree::TitleBeginsLike(titles.View(), position, query.substr(0, query.find(u'\0')));
}

std::u16string COXDictionaryProfileManager::LookupRun::Document(bool mayRetry) {
  const DWORD source = manager_.sourceLanguage_;
  const std::u16string lower = Vocatree::LowerCaseForLanguage(query_, source);
  upper_ = Vocatree::UpperCaseForLanguage(query_, source);
  WriteRootStart();
  AskForQuery();

  if (!found_ && mayRetry && query_ != lower) {
    std::u16string retry = LookupRun(manager_, lower, flags_).Document(false);
    if (!retry.empty()) {
      if (retry.find(kRetryDiscardMarker) == std::u16string::npos) return retry;
      retryReverse_ = retry.find(kRetryReverseMarker) != std::u16string::npos;
    }
  }

  escaped_ = Ondrix::XmlEscapeText(query_);
  const auto spaces = static_cast<size_t>(std::count(query_.begin(), query_.end(), kSpace));
  if (spaces > 0)
    WritePhraseInfo(spaces);
  else
    WriteSingleWordInfo();
  document_ += kEntriesEnd;
  return std::move(document_);
}

const std::optional<std::u16string>& COXDictionaryProfileManager::HashPrefix() {
  if (!hashPrefixRead_) {
    std::u16string prefix;
    hashPrefix_.reset();
    if (Ondrix::ReadSecretText(Ondrix::kLookupHashPrefix, &prefix)) hashPrefix_ = std::move(prefix);
    hashPrefixRead_ = true;
  }
  return hashPrefix_;
}

void COXDictionaryProfileManager::LookupRun::WriteRootStart() {
  document_ = u"<entries from=\"" + Decimal(manager_.sourceLanguage_) + u"\" to=\"" +
              Decimal(manager_.targetLanguage_) + u"\"";
  // Without the prefix setting the document goes without its digest.
  if (const std::optional<std::u16string>& prefix = manager_.HashPrefix()) {
    if (const std::optional<std::string> hash =
            Ondrix::MD5HexForLocale(manager_.sourceLanguage_, *prefix + query_)) {
      document_ += u" hash=\"";
      document_.append(hash->begin(), hash->end());
      document_ += u'"';
    }
  }
  document_ += u'>';
}

void COXDictionaryProfileManager::LookupRun::AskForQuery() {
  const BStr word(query_);
  bool mainFound = false;
  for (const LoadedDictionary& dictionary : manager_.dictionaries_) {
    if (dictionary.reverse || !dictionary.key.IsEnabled()) continue;
    if (AskReader(dictionary.reader.Get(), word.Get(), &document_)) {
      found_ = true;
      if (dictionary.type == Vocatree::kDictionaryTypeMain) mainFound = true;
    }
  }
  for (const LoadedDictionary& dictionary : manager_.dictionaries_) {
    if (!dictionary.reverse || (mainFound && dictionary.type == Vocatree::kDictionaryTypeMain) ||
        !dictionary.key.IsEnabled())
      continue;
    if (AskReader(dictionary.reader.Get(), word.Get(), &document_)) found_ = true;
  }
}

void COXDictionaryProfileManager::LookupRun::WritePhraseInfo(size_t spaces) {
  const bool reverseHit = manager_.OppositeProfileKnows(query_);
  InfoAttributes info;
  if (reverseHit || retryReverse_) {
    info.type = kMisspelled;
    info.haveReversed = true;
  }
  info.route = spaces > kMaxSpacesWithoutRoute && !found_ &&
               HasTranslationRoute(manager_.sourceLanguage_, manager_.targetLanguage_);
  WriteInfo(info);
}

void COXDictionaryProfileManager::LookupRun::StartSpeller() {
  if (manager_.spellerSession_) return;
  // Looked for again at the next such lookup while there is none.
  manager_.spellerLibrary_.Load(manager_.sourceLanguage_);
  manager_.spellerSession_ = manager_.spellerLibrary_.CreateSession();
  if (!manager_.spellerSession_) return;
  manager_.spellerSession_->Open();
  manager_.spellerObtained_ = true;
}

void COXDictionaryProfileManager::LookupRun::WriteSingleWordInfo() {
  if (Wants(kWithBaseForms)) manager_.ObtainMorphology();
  if (Wants(kWithSpeller)) StartSpeller();
  if (found_) return FinalSelection(BaseCandidates());

  reverse_ = manager_.OppositeProfileKnows(query_) || retryReverse_;
  if (!Wants(kWithSpeller) || !manager_.spellerObtained_ || !manager_.spellerSession_)
    return FinalSelection(BaseCandidates());
  CSpellerSession& speller = *manager_.spellerSession_;
  if (speller.Check(query_, 0)) return FinalSelection(BaseCandidates());

  misspelled_ = true;
  std::array<char16_t, kSuggestionUnits> buffer{};
  speller.Suggest(query_, buffer.data(), buffer.size());
  buffer.back() = u'\0';
  const std::u16string_view text(buffer.data());
  if (text.size() <= kMaxEmptySuggestionText) {
    return WriteInfo({kMisspelled, nullptr, reverse_});
  }

  const std::vector<std::u16string> pieces =
      Vocatree::SplitAtDelimiters(text, kSuggestionSeparator);
  const std::set<std::u16string> suggestions(pieces.begin(), pieces.end());
  std::vector<const std::u16string*> withEntries;
  for (const std::u16string& suggestion : suggestions) {
    if (manager_.HasEntries(suggestion)) withEntries.push_back(&suggestion);
  }
  if (Wants(kWithBaseForms) && withEntries.empty()) {
    std::set<std::u16string> candidates;
    for (const std::u16string& suggestion : suggestions) {
      if (suggestion.find(kSpace) == std::u16string::npos)
        candidates.merge(manager_.GetBaseForms(suggestion));
    }
    return FinalSelection(candidates);
  }
  if (withEntries.size() == 1) {
    WriteInfo({kMisspelled, withEntries.front(), reverse_});
    return AppendEntriesOf(*withEntries.front());
  }
  std::u16string links;
  for (const std::u16string* suggestion : withEntries) {
    links += u"<link txt=\"";
    Ondrix::AppendXmlEscaped(&links, *suggestion);
    links += u"\"/>";
  }
  WriteInfo({kMisspelled, nullptr, reverse_}, links);
}

std::set<std::u16string> COXDictionaryProfileManager::LookupRun::BaseCandidates() {
  if (!Wants(kWithBaseForms) || !manager_.morphologyObtained_) return {};
  return manager_.GetBaseForms(upper_);
}

void COXDictionaryProfileManager::LookupRun::FinalSelection(
    const std::set<std::u16string>& candidates) {
  std::vector<const std::u16string*> chosen;
  for (const std::u16string& candidate : candidates) {
    if (candidate != query_ && manager_.HasEntries(candidate)) chosen.push_back(&candidate);
  }

  if (chosen.empty()) {
    InfoAttributes info;
    if (misspelled_ || reverse_) info.type = kMisspelled;
    info.haveReversed = reverse_;
    return WriteInfo(info);
  }
  if (chosen.size() == 1 && !found_) {
    if (misspelled_)
      WriteInfo({kMisspelled, chosen.front(), reverse_});
    else
      WriteInfo({kBaseForm, chosen.front()});
    return AppendEntriesOf(*chosen.front());
  }
  std::u16string links;
  for (const std::u16string* form : chosen) {
    if (misspelled_) {
      links += u"<link txt=\"";
      Ondrix::AppendXmlEscaped(&links, *form);
      links += u"\"/>";
    } else {
      links += WordFormLink(*form);
    }
  }
  if (misspelled_)
    WriteInfo({kMisspelled, nullptr, reverse_}, links);
  else
    WriteInfo({kBaseForm}, links);
}

void COXDictionaryProfileManager::LookupRun::WriteInfo(const InfoAttributes& attributes,
                                                       std::u16string_view content) {
  document_ += u"<info original=\"";
  document_ += escaped_;
  document_ += u'"';
  if (!attributes.type.empty()) {
    document_ += u" type=\"";
    document_ += attributes.type;
    document_ += u'"';
  }
  if (attributes.translated) {
    document_ += u" translated=\"";
    Ondrix::AppendXmlEscaped(&document_, *attributes.translated);
    document_ += u'"';
  }
  if (attributes.haveReversed) document_ += u" havereversed=\"1\"";
  if (attributes.route) document_ += u" MTS=\"1\"";
  if (content.empty()) {
    document_ += u"/>";
    return;
  }
  document_ += u'>';
  document_ += content;
  document_ += u"</info>";
}

void COXDictionaryProfileManager::LookupRun::AppendEntriesOf(const std::u16string& word) {
  const BStr text(word);
  for (const LoadedDictionary& dictionary : manager_.dictionaries_) {
    if (!dictionary.key.IsEnabled()) continue;
    BStr reply;
    if (dictionary.reader->Lookup(text.Get(), reply.Put()) == S_OK) document_ += reply.View();
  }
}

std::u16string COXDictionaryProfileManager::LookupRun::WordFormLink(
    const std::u16string& baseForm) {
  if (!wordForms_) {
    BStr document;
    // A failed analysis reads as an empty one.
    if (manager_.morphology_ &&
        SUCCEEDED(manager_.morphology_->AnalyzeXML2(BStr(upper_).Get(), document.Put())))
      wordForms_ = document.Str();
    else
      wordForms_.emplace();
  }
  return Vocatree::LinkFromWordForms(*wordForms_, baseForm);
}

// COXDictionaryProfileManager

bool COXDictionaryProfileManager::HasEntries(const std::u16string& word) {
  const BStr text(word);
  for (const LoadedDictionary& dictionary : dictionaries_) {
    if (dictionary.key.IsEnabled() && AskReader(dictionary.reader.Get(), text.Get(), nullptr))
      return true;
  }
  return false;
}

HRESULT COXDictionaryProfileManager::LookupEx(BSTR lookFor, ULONG flags, BSTR* result) {
  if (!lookFor || !result) return E_INVALIDARG;
  return Ondrix::GuardedComCall([&] {
    const Ondrix::RegistryReadScope registryReads;
    return Ondrix::ReturnText(LookupRun(*this, BstrView(lookFor), flags).Document(true), result);
  });
}

HRESULT COXDictionaryProfileManager::Lookup(BSTR lookFor, BSTR* result) {
  if (!handshake_.Enabled()) return S_OK;
  if (!lookFor || !result) return E_INVALIDARG;
  return LookupEx(lookFor, 0, result);
}
