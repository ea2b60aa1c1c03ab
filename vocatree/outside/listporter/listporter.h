// The C interface of liblistporter.so, the converter of user-dictionary word lists into user
// CSV dictionaries; the profile manager loads it from its own folder when a list is imported.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Results of FromUDFiletoCSV.
enum {
  kListporterOk = 0,
  kListporterBadInput = 1,     // the word list cannot be read or is not UTF-16LE/UTF-8 text
  kListporterCannotWrite = 2,  // csvPath exists already, or writing it failed
  kListporterBadMode = 3,      // mode is not kListporterModeCsv
};

// The only conversion offered: word list to user CSV dictionary.
enum { kListporterModeCsv = 1 };

// Reads the word list at wordListPath (one word per line) and writes a new user CSV
// dictionary at csvPath holding each word with an empty translation and comment. Both paths
// are UTF-8. csvPath is never overwritten and never exists half-written.
int FromUDFiletoCSV(const char* wordListPath, const char* csvPath, int mode);
typedef int (*FromUDFiletoCSVFunction)(const char* wordListPath, const char* csvPath, int mode);

#ifdef __cplusplus
}
#endif
