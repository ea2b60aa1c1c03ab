// The last words looked up, for the history page, kept in the registry between runs when the
// setting SaveHistory is on.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Lexiscope {

struct HistoryEntry {
  std::u16string word;
  std::u16string translationText;  // always empty
  std::u16string profile;
  std::u16string shortProfile;
  std::u16string view;
  std::chrono::steady_clock::time_point time;  // while pending
};

// Lookups come while the user types: each enters a pending list, and only one that stood
// for more than 3 seconds before the next (or the newest) is committed. Created by start-up
// (which Loads it) and saved by shutdown's explicit Save; nothing is saved at process exit.
// AddEntry runs on the engine thread, GetJson on the renderer thread.
class CTranslationHistory {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr size_t kMaxEntries = 20;

  // Empty lists, then Load.
  explicit CTranslationHistory(Clock clock = std::chrono::steady_clock::now);

  // Mind the order: word, profile id, short profile title, view.
  void AddEntry(std::u16string word, std::u16string profile, std::u16string shortProfile,
                std::u16string view);
  // Commits what stood long enough; the newest pending entry is committed and stays pending.
  void Flush();
  // Flushes, then the history document:
  // [{"word":…,"translationText":"","profileString":…,"counter":"0","shortProfileString":…,
  //   "view":…},…], oldest first, every value JSON-quoted; "[]" when empty.
  std::u16string GetJson();

  // Unless "SaveHistory" is 0, appends the entries of the numbered History subkeys "00" to
  // "19" of HKCU that hold all four values.
  void Load();
  // Unless "SaveHistory" is 0 (then the registry is not touched), writes the committed
  // entries as "00", "01", … and deletes the numbered subkeys beyond them, in one transaction.
  void Save();

 private:
  void CommitEntry(const HistoryEntry& entry);  // under lock_
  void FlushLocked();

  Clock clock_;
  std::mutex lock_;
  std::vector<HistoryEntry> pending_;
  std::vector<HistoryEntry> committed_;  // oldest first
};

// The program's one history, installed by start-up (null before and after).
CTranslationHistory* TheTranslationHistory();
void SetTheTranslationHistory(CTranslationHistory* history);

}  // namespace Lexiscope
