#include "lexiscope/engine/translation_history.h"

#include <atomic>
#include <utility>

#include "common/json_text.h"
#include "lexiscope/engine/registry_settings.h"
#include "platform/locale.h"
#include "platform/registry.h"

namespace Lexiscope {
namespace {

// Only lookups that stood longer than this before the next one enter the history.
constexpr std::chrono::seconds kStandingTime{3};
const std::u16string kHistoryKey = std::u16string(kSettingsKey) + u"\\History";

std::u16string Number(size_t n) {
  return {static_cast<char16_t>(u'0' + n / 10), static_cast<char16_t>(u'0' + n % 10)};
}

std::u16string EntryKey(size_t n) { return kHistoryKey + u"\\" + Number(n); }

// The setting is read here because the history is loaded before the settings object exists.
bool SavingHistory() {
  DWORD saveHistory = 1;
  return ReadRegistryDwordUserFirst(kSettingsKey, u"SaveHistory", &saveHistory) != kRegistryOk ||
         saveHistory != 0;
}

std::atomic<CTranslationHistory*>& Installed() {
  static std::atomic<CTranslationHistory*> history{nullptr};
  return history;
}

}  // namespace

CTranslationHistory* TheTranslationHistory() { return Installed().load(); }
void SetTheTranslationHistory(CTranslationHistory* history) { Installed().store(history); }

CTranslationHistory::CTranslationHistory(Clock clock) : clock_(std::move(clock)) { Load(); }

void CTranslationHistory::AddEntry(std::u16string word, std::u16string profile,
                                   std::u16string shortProfile, std::u16string view) {
  HistoryEntry entry{std::move(word), {},      std::move(profile), std::move(shortProfile),
                     std::move(view), clock_()};
  std::lock_guard guard(lock_);
  pending_.push_back(std::move(entry));
}

void CTranslationHistory::CommitEntry(const HistoryEntry& entry) {
  if (!committed_.empty() &&
      Ondrix::ToLowerText(committed_.back().word) == Ondrix::ToLowerText(entry.word))
    return;
  if (committed_.size() >= kMaxEntries) committed_.erase(committed_.begin());
  committed_.push_back({entry.word, {}, entry.profile, entry.shortProfile, entry.view, {}});
}

void CTranslationHistory::FlushLocked() {
  size_t first = 0;
  for (; first + 1 < pending_.size(); ++first) {
    const auto gap = pending_[first + 1].time - pending_[first].time;
    if ((gap < gap.zero() ? -gap : gap) > kStandingTime) CommitEntry(pending_[first]);
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(first));
  if (!pending_.empty()) CommitEntry(pending_.front());
}

void CTranslationHistory::Flush() {
  std::lock_guard guard(lock_);
  FlushLocked();
}

std::u16string CTranslationHistory::GetJson() {
  std::lock_guard guard(lock_);
  FlushLocked();
  std::u16string json = u"[";
  for (size_t i = 0; i < committed_.size(); ++i) {
    const HistoryEntry& entry = committed_[i];
    if (i > 0) json += u',';
    json += u"{\"word\":";
    Ondrix::AppendJsonQuoted(&json, entry.word);
    json += u",\"translationText\":";
    Ondrix::AppendJsonQuoted(&json, entry.translationText);
    json += u",\"profileString\":";
    Ondrix::AppendJsonQuoted(&json, entry.profile);
    json += u",\"counter\":\"";
    json += Ondrix::Utf8ToUtf16(std::to_string(i));
    json += u"\",\"shortProfileString\":";
    Ondrix::AppendJsonQuoted(&json, entry.shortProfile);
    json += u",\"view\":";
    Ondrix::AppendJsonQuoted(&json, entry.view);
    json += u'}';
  }
  json += u']';
  return json;
}

void CTranslationHistory::Load() {
  if (!SavingHistory()) return;
  std::lock_guard guard(lock_);
  for (size_t n = 0; n < kMaxEntries; ++n) {
    const std::u16string key = EntryKey(n);
    HistoryEntry entry;
    if (ReadRegistryString(Ondrix::RegRoot::CurrentUser, key, u"Word", &entry.word) ==
            kRegistryOk &&
        ReadRegistryString(Ondrix::RegRoot::CurrentUser, key, u"Profile", &entry.profile) ==
            kRegistryOk &&
        ReadRegistryString(Ondrix::RegRoot::CurrentUser, key, u"View", &entry.view) ==
            kRegistryOk &&
        ReadRegistryString(Ondrix::RegRoot::CurrentUser, key, u"ShortProfile",
                           &entry.shortProfile) == kRegistryOk) {
      committed_.push_back(std::move(entry));
    }
  }
}

void CTranslationHistory::Save() {
  if (!SavingHistory()) return;
  std::lock_guard guard(lock_);
  // Write failures are ignored: the history is a convenience, and shutdown goes on.
  Ondrix::RegTransaction transaction(Ondrix::RegRoot::CurrentUser);
  const size_t first = committed_.size() > kMaxEntries ? committed_.size() - kMaxEntries : 0;
  size_t written = 0;
  for (size_t i = first; i < committed_.size(); ++i, ++written) {
    const HistoryEntry& entry = committed_[i];
    const std::u16string key = EntryKey(written);
    WriteRegistryString(key, u"Word", entry.word);
    WriteRegistryString(key, u"Profile", entry.profile);
    WriteRegistryString(key, u"View", entry.view);
    WriteRegistryString(key, u"ShortProfile", entry.shortProfile);
  }
  // Stale entries beyond the last one written would come back at the next start.
  Ondrix::RegKey history;
  if (Ondrix::RegKey::Open(Ondrix::RegRoot::CurrentUser, kHistoryKey, Ondrix::RegAccess::Write,
                           &history) == ERROR_SUCCESS) {
    for (size_t n = written; n < kMaxEntries; ++n) history.DeleteTree(Number(n));
  }
  if (transaction.Status() == ERROR_SUCCESS) transaction.Commit();
}

}  // namespace Lexiscope
