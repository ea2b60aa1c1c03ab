#include "lexiscope/engine/lookup_state.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace Lexiscope {
namespace {

TEST(CLookupState, StartValuesAndSlashesReadAsSpaces) {
  CLookupState state;
  EXPECT_EQ(state.GetSelection(), u"");
  EXPECT_EQ(state.GetLookupMode(), kLookupAutocomplete);
  EXPECT_FALSE(state.IsTitleListLoaded());
  EXPECT_EQ(state.GetMinMTWordCount(), 3);

  state.SetSelection(u"a/b/c");
  EXPECT_EQ(state.GetSelection(), u"a b c");
  EXPECT_EQ(state.GetSelection(), u"a b c");  // the stored text keeps its slashes
  state.SetSelection(state.GetSelection() + u"/d");
  EXPECT_EQ(state.GetSelection(), u"a b c d");
}

TEST(SharedText, ReadersSeeWholeTexts) {
  SharedText text;
  std::vector<std::thread> threads;
  int torn = 0;
  std::mutex tornLock;
  for (int w = 0; w < 2; ++w) {
    threads.emplace_back([&text, w] {
      for (int i = 0; i < 500; ++i) text.Set(std::u16string(2000, static_cast<char16_t>(u'a' + w)));
    });
  }
  for (int r = 0; r < 2; ++r) {
    threads.emplace_back([&] {
      for (int i = 0; i < 500; ++i) {
        const std::u16string seen = text.Get();
        if (!seen.empty() && seen.find_first_not_of(seen[0]) != std::u16string::npos) {
          std::lock_guard guard(tornLock);
          ++torn;
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(torn, 0);
}

}  // namespace
}  // namespace Lexiscope
