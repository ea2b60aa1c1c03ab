// The binary interface of the outside Estonian morphology engine (libfslinget.so), shared by
// the morphology server and our stand-in. Objects are reached through their virtual slots
// only; neither side deletes the other's objects.
#pragma once

#if defined(__GNUC__)
#define FSLINGET_EXPORT extern "C" __attribute__((visibility("default")))
#else
#define FSLINGET_EXPORT extern "C"
#endif

// One word record: five NUL-terminated strings, valid until the engine's next operation.
class IFSWord {
 public:
  virtual const char16_t* Lemma() const = 0;         // lemma (analysis, with marks) or stem
  virtual const char16_t* Ending() const = 0;        // "0" for none
  virtual const char16_t* Clitic() const = 0;        // "" or "gi"
  virtual const char16_t* PartOfSpeech() const = 0;  // one letter
  virtual const char16_t* FormCodes() const = 0;     // comma-separated

 protected:
  ~IFSWord() = default;
};

class IFSLinguistic {
 public:
  // The object is gone afterwards.
  virtual void Destroy() = 0;
  // 0 when the word was analysed.
  virtual int Analyse(const char16_t* word) = 0;
  // Record index of the last analysis, or null past the last.
  virtual const IFSWord* GetAnalysis(int index) = 0;
  // 0 when at least one form was made.
  virtual int Synthesise(const IFSWord* request) = 0;
  virtual const IFSWord* GetSynthesis(int index) = 0;

 protected:
  ~IFSLinguistic() = default;
};

// The engine over the lexicon at the full path, or null.
using CreateFSLinguisticFunction = IFSLinguistic* (*)(const char16_t* lexiconPath);
inline constexpr const char* kCreateFSLinguisticName = "CreateFSLinguistic";
FSLINGET_EXPORT IFSLinguistic* CreateFSLinguistic(const char16_t* lexiconPath);
