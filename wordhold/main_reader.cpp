// The reader of an enciphered dictionary file set: description values, title lists, scored
// searches and lookups, each call on the set as it stands on disk.
#include <algorithm>
#include <limits>
#include <optional>

#include "common/log_text.h"
#include "common/secrets.h"
#include "common/xml_text.h"
#include "platform/com_ptr.h"
#include "platform/eventlog.h"
#include "platform/locale.h"
#include "platform/stop_request.h"
#include "wordhold/description_check.h"
#include "wordhold/dictionary/dictionary.h"
#include "wordhold/dictionary/entry_attributes.h"
#include "wordhold/readers.h"

using Ondrix::BstrText;
using Ondrix::GuardedComCall;

namespace {

// A location ending in this names the reverse direction of the set before it.
constexpr std::u16string_view kReverseMarker = u"*Rev";
constexpr std::u16string_view kReverseTypeSuffix = u"_reverse";
// Title lists start this many titles before the first match.
constexpr uint32_t kTitleContext = 5;
constexpr auto kSetCheckInterval = std::chrono::milliseconds(500);
using Wordhold::kEventId;
using Wordhold::kEventSource;
using Wordhold::kMaxReportedText;
constexpr uint64_t kMaxScore = 100;
constexpr char16_t kItemSeparator = u'\t';
constexpr char16_t kResultSeparator = u'\t';

// The value of the first ` name="...` in text.
bool AttributeValue(std::u16string_view text, std::u16string_view name, std::u16string* value) {
  return Ondrix::QuotedValueAfter(text, u" " + std::u16string(name) + u"=\"", value);
}

bool IsCSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// The number at the start of text as the C library's wcstol reads it in base 10: leading
// white space and a sign allowed, reading stops at the first other character, no digits read
// 0; the result saturates at the 32-bit range of the interface's long.
int64_t LeadingNumber(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  constexpr int64_t kLongMin = std::numeric_limits<LONG>::min();
  constexpr int64_t kLongMax = std::numeric_limits<LONG>::max();
  int64_t value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
    value = std::min(value * 10 + (text[i] - u'0'), kLongMax + 1);
  return std::clamp(negative ? -value : value, kLongMin, kLongMax);
}

// Splits a query text at TAB, dropping empty pieces. A leading number of 1 or more is the
// count N and is not an item; otherwise N is the number of pieces.
std::vector<std::u16string> ParseItems(std::u16string_view text, uint32_t* count) {
  std::vector<std::u16string> pieces;
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find(kItemSeparator, start);
    if (end == std::u16string_view::npos) end = text.size();
    if (end > start) pieces.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (pieces.empty()) {
    *count = 0;
    return pieces;
  }
  const int64_t leading = LeadingNumber(pieces.front());
  if (leading >= 1) {
    *count = static_cast<uint32_t>(leading);
    pieces.erase(pieces.begin());
  } else {
    *count = static_cast<uint32_t>(pieces.size());
  }
  return pieces;
}

struct Hit {
  std::u16string text;
  uint32_t score = 0;
};

// One hit per group of records (equal group key). A group's runs of equal member key weigh
// their largest weight; score = floor(sum * min(runs, N) / N), at most 100; the text is that
// of the group's last record. Hits are then merged by text (keeping the larger score) and
// ordered by score, highest first, ties in text order.
// Cost: O(r log r) for r records.
std::vector<Hit> ScoreRecords(std::vector<Ondrix::IndexRecord> records, uint32_t count) {
  std::vector<Hit> hits;
  if (count == 0) return hits;
  std::stable_sort(records.begin(), records.end(),
                   [](const auto& a, const auto& b) { return a.searchKey < b.searchKey; });
  for (size_t i = 0; i < records.size();) {
    const uint64_t group = records[i].searchKey >> 32;
    uint64_t sum = 0;
    uint64_t runs = 0;
    size_t last = i;
    while (i < records.size() && records[i].searchKey >> 32 == group) {
      const uint64_t member = records[i].searchKey;
      uint8_t weight = 0;
      for (; i < records.size() && records[i].searchKey == member; ++i) {
        weight = std::max(weight, records[i].weight);
        last = i;
      }
      sum += weight;
      ++runs;
    }
    const uint64_t score = sum * std::min<uint64_t>(runs, count) / count;
    hits.push_back(
        {std::move(records[last].display), static_cast<uint32_t>(std::min(score, kMaxScore))});
  }

  std::stable_sort(hits.begin(), hits.end(),
                   [](const Hit& a, const Hit& b) { return a.text < b.text; });
  std::vector<Hit> merged;
  for (Hit& hit : hits) {
    if (!merged.empty() && merged.back().text == hit.text) {
      merged.back().score = std::max(merged.back().score, hit.score);
    } else {
      merged.push_back(std::move(hit));
    }
  }
  std::stable_sort(merged.begin(), merged.end(),
                   [](const Hit& a, const Hit& b) { return a.score > b.score; });
  return merged;
}

// A new BSTR for an out argument, or E_OUTOFMEMORY with the argument untouched.
using Ondrix::ReturnText;

}  // namespace

COXDictionaryDataHandlerMain::COXDictionaryDataHandlerMain() = default;
COXDictionaryDataHandlerMain::~COXDictionaryDataHandlerMain() = default;

Ondrix::Dictionary* COXDictionaryDataHandlerMain::OpenSet() {
  if (!location_) return nullptr;
  // A replaced file set is noticed within kSetCheckInterval; the calls in between, as the
  // many of one lookup or one title list are, cost no stat.
  const auto now = std::chrono::steady_clock::now();
  if (set_ && now - setCheckedAt_ < kSetCheckInterval) return set_.get();
  setCheckedAt_ = now;
  if (set_ && set_->FilesUnchanged()) return set_.get();
  set_.reset();
  auto set = std::make_unique<Ondrix::Dictionary>(fileCipher_);
  if (reverse_) set->SetReverse();
  if (!set->Open(*location_)) return nullptr;
  set_ = std::move(set);
  return set_.get();
}

std::vector<std::u16string> COXDictionaryDataHandlerMain::SearchItems(BSTR searchFor,
                                                                      uint32_t* count) const {
  if (profileManager_) {
    Ondrix::ComPtr<IProfileManager2> manager;
    Ondrix::BStr reply;
    if (SUCCEEDED(profileManager_->QueryInterface(IID_IProfileManager2, manager.PutVoid())) &&
        manager && SUCCEEDED(manager->ParseQueryString(searchFor, reply.Put()))) {
      std::vector<std::u16string> items = ParseItems(BstrText(reply.Get()), count);
      if (*count != 0) return items;
    }
  }
  return ParseItems(BstrText(searchFor), count);
}

// IDictionaryReader2

HRESULT COXDictionaryDataHandlerMain::Init(BSTR location, VARIANT_BOOL* success) {
  if (!handshake_.Enabled()) {
    if (success) *success = VARIANT_FALSE;
    return S_OK;
  }
  if (!location || !success) return E_INVALIDARG;
  *success = VARIANT_FALSE;
  location_.reset();
  fileCipher_.reset();
  set_.reset();
  return GuardedComCall([&] {
    std::u16string_view path = BstrText(location);
    reverse_ = path.ends_with(kReverseMarker);
    if (reverse_) path.remove_suffix(kReverseMarker.size());
    if (path.empty()) return S_OK;
    location_ = Ondrix::Utf16ToUtf8(path);
    // A missing key stays empty, which keys no cipher.
    std::vector<uint8_t> fileKey;
    Ondrix::ReadSecretBytes(Ondrix::kDictionaryFileKey, &fileKey);
    fileCipher_ = Ondrix::MakeFileCipher(fileKey);

    Ondrix::Dictionary* const set = OpenSet();
    if (!set) return S_OK;
    const std::u16string description = set->ReadDescription();
    AttributeValue(description, u"id", &id_);
    if (AttributeValue(description, u"type", &type_) && reverse_) type_ += kReverseTypeSuffix;
    AttributeValue(description, u"order", &order_);
    *success = VARIANT_TRUE;
    return S_OK;
  });
}

HRESULT COXDictionaryDataHandlerMain::GetDescription(BSTR* description) {
  if (!handshake_.Enabled()) return S_OK;
  if (!description) return E_INVALIDARG;
  return GuardedComCall([&] {
    Ondrix::Dictionary* const set = OpenSet();
    if (!set) return E_ABORT;
    // The stand-in names the stored kind, as a sound description does.
    std::u16string_view type = type_;
    if (reverse_ && type.ends_with(kReverseTypeSuffix))
      type.remove_suffix(kReverseTypeSuffix.size());
    return ReturnText(
        Wordhold::CheckedDescription(set->ReadDescription(), {id_, std::u16string(type), order_},
                                     &descriptionReported_),
        description);
  });
}

HRESULT COXDictionaryDataHandlerMain::GetTitles(BSTR startsWith, LONG maxCount, LONG* position,
                                                BSTR* titles) {
  if (!handshake_.Enabled()) return S_OK;
  if (!startsWith || !position || !titles) return E_INVALIDARG;
  return GuardedComCall([&] {
    Ondrix::Dictionary* const set = OpenSet();
    if (!set) return E_ABORT;
    std::vector<std::u16string> list;
    uint32_t first = 0;
    set->FindTitles(BstrText(startsWith), static_cast<uint32_t>(std::max<LONG>(maxCount, 0)),
                    kTitleContext, &list, &first);
    // Stopped part of the way: the list is not whole.
    if (Ondrix::StopRequested()) return E_ABORT;
    std::u16string reply;
    Ondrix::StopCheck stop;
    for (const std::u16string& title : list) {
      if (stop.Requested()) return E_ABORT;
      reply += title;
      reply.push_back(u'\0');
    }
    reply.push_back(u'\0');
    const HRESULT hr = ReturnText(reply, titles);
    if (SUCCEEDED(hr)) *position = list.empty() ? 0 : static_cast<LONG>(first);
    return hr;
  });
}

HRESULT COXDictionaryDataHandlerMain::Search(BSTR searchFor, LONG maxCount, BSTR* results) {
  if (!handshake_.Enabled()) return S_OK;
  if (!searchFor || !results) return E_POINTER;
  return GuardedComCall([&] {
    Ondrix::Dictionary* const set = OpenSet();
    if (!set) return E_ABORT;
    uint32_t count = 0;
    std::vector<Ondrix::IndexRecord> records;
    for (const std::u16string& item : SearchItems(searchFor, &count))
      set->CollectMatches(item, &records);
    const std::vector<Hit> hits = ScoreRecords(std::move(records), count);

    std::u16string reply;
    const size_t shown = std::min(hits.size(), static_cast<size_t>(std::max<LONG>(maxCount, 0)));
    for (size_t i = 0; i < shown; ++i) {
      if (i > 0) reply.push_back(kResultSeparator);
      reply.push_back(static_cast<char16_t>(hits[i].score));
      reply += hits[i].text;
    }
    return ReturnText(reply, results);
  });
}

HRESULT COXDictionaryDataHandlerMain::Lookup(BSTR lookFor, BSTR* result) {
  if (!handshake_.Enabled()) return S_OK;
  if (!lookFor || !result) return E_POINTER;
  return GuardedComCall([&] {
    Ondrix::Dictionary* const set = OpenSet();
    if (!set) return E_ABORT;
    const Ondrix::EntryAttributes attributes{id_, type_, order_};
    std::u16string reply;
    // Measured as stored, as the builder did: the highlights of the senses looked up are ours.
    std::vector<Ondrix::EntryCost> costs;
    // A word of thousands of entries is read only as far as the lookup shows.
    bool shortened = false;
    const std::vector<std::u16string> entries =
        set->LookupXml(BstrText(lookFor), &costs, &shortened);
    size_t lastShown = std::u16string::npos;
    for (size_t i = 0; i < entries.size(); ++i) {
      // A newer request takes over: what was read so far is not shown.
      if (Ondrix::StopRequested()) return E_ABORT;
      // One broken or costly entry must not make the whole lookup unreadable or slow.
      Ondrix::EntryForm form = Ondrix::EntryForm::kOverBudget;
      Ondrix::EntryCost cost = costs[i];
      if (cost == Ondrix::EntryCost::kWithin) {
        if (const std::optional<std::u16string> shown =
                Ondrix::SetEntryAttributes(entries[i], attributes, &form, &cost, true)) {
          lastShown = reply.size();
          reply += *shown;
          continue;
        }
      }
      Wordhold::ReportDroppedEntry(id_, BstrText(lookFor), form, cost);
    }
    // The page says so below the last entry shown, as it does for an entry cut.
    constexpr std::u16string_view kEntryStart = u"<entry ";
    if (shortened && lastShown != std::u16string::npos &&
        std::u16string_view(reply).substr(lastShown).starts_with(kEntryStart)) {
      const std::string_view name = Ondrix::kShortenedAttribute;
      reply.insert(lastShown + kEntryStart.size(),
                   std::u16string(name.begin(), name.end()) + u"=\"true\" ");
    }
    return ReturnText(reply, result);
  });
}

HRESULT COXDictionaryDataHandlerMain::LookupQdic(BSTR, LONG, BSTR* result) {
  return result ? S_OK : E_INVALIDARG;
}

HRESULT COXDictionaryDataHandlerMain::SetProfileManager(IUnknown* profileManager) {
  if (!profileManager) return E_INVALIDARG;
  profileManager_ = profileManager;
  return S_OK;
}

HRESULT COXDictionaryDataHandlerMain::GetSecurityKey(BSTR* key) {
  return handshake_.GetSecurityKey(key);
}

HRESULT COXDictionaryDataHandlerMain::Enable(BSTR answer, VARIANT_BOOL* success) {
  return handshake_.Enable(answer, success);
}
