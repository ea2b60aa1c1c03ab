// Shared pieces of the user dictionary tests: files written by the tests themselves, a fresh
// reader object, and a way to make file writes fail.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com_ptr.h"
#include "platform/locale.h"
#include "platform/testing/test_support.h"
#include "wordhold/readers.h"

namespace UserCsvTesting {

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  return Ondrix::Testing::ReadFileBytes(path);
}

inline std::u16string U16(const std::filesystem::path& path) {
  return Ondrix::Utf8ToUtf16(path.string());
}

// The description the profile manager writes for a user dictionary.
inline std::string Description(LCID langFrom, std::string_view id = "ID") {
  return "\xEF\xBB\xBF<resource id=\"" + std::string(id) + "\" lang_from=\"" +
         std::to_string(langFrom) +
         "\" lang_to=\"1033\" type=\"user\" name=\"mine\"><title>mine</title></resource>";
}

// A text with its code units spelled out where they are not printable ASCII, for messages.
inline std::string Shown(std::u16string_view text) {
  std::string out;
  for (const char16_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out.push_back(static_cast<char>(c));
    } else {
      char buf[12];
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
      out += buf;
    }
  }
  return out;
}

inline Ondrix::ComPtr<IDictionaryReader2> NewReader() {
  Ondrix::ComPtr<IDictionaryReader2> reader;
  EXPECT_EQ(Ondrix::CreateComObject<COXDictionaryDataHandlerUserCSV>(IID_IDictionaryReader2,
                                                                     reader.PutVoid()),
            S_OK);
  return reader;
}

inline Ondrix::ComPtr<IDictionaryEditor> NewEditor() {
  Ondrix::ComPtr<IDictionaryEditor> editor;
  EXPECT_EQ(Ondrix::CreateComObject<COXDictionaryDataHandlerUserCSV>(IID_IDictionaryEditor,
                                                                     editor.PutVoid()),
            S_OK);
  return editor;
}

// Lowers the size of files this process may write, so that writes fail part-way as on a
// full disk; permission bits cannot make them fail because the tests may run as root.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

// The names of the files in a folder, for checking that nothing was left behind.
inline std::vector<std::string> FileNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Reader calls that must answer as expected; they return what the reader gave.
inline std::u16string Lookup(IDictionaryReader2* reader, std::u16string_view word,
                             HRESULT expected = S_OK) {
  Ondrix::BStr result;
  EXPECT_EQ(reader->Lookup(Ondrix::BStr(word).Get(), result.Put()), expected) << Shown(word);
  return result.Str();
}

struct Titles {
  std::u16string text;
  LONG position;
};
inline Titles GetTitles(IDictionaryReader2* reader, std::u16string_view start, LONG max) {
  Ondrix::BStr text;
  LONG position = 99;
  EXPECT_EQ(reader->GetTitles(Ondrix::BStr(start).Get(), max, &position, text.Put()), S_OK);
  return {text.Str(), position};
}

inline std::u16string Search(IDictionaryReader2* reader, std::u16string_view query, LONG max) {
  Ondrix::BStr result;
  EXPECT_EQ(reader->Search(Ondrix::BStr(query).Get(), max, result.Put()), S_OK) << Shown(query);
  return result.Str();
}

}  // namespace UserCsvTesting
