// The Morphology COM class: one word-forms engine, chosen by language id in Init, behind
// IMorphology.
#pragma once

#include <memory>
#include <string_view>

#include "common/com_server.h"
#include "flexana/base_word_forms.h"

namespace Ondrix {

// The dispatch ids of IMorphology; the ReturnFormat property's get and put share one.
enum MorphologyDispId : DISPID {
  kDispIdAnalyze = 1,
  kDispIdInit = 2,
  kDispIdTerminate = 3,
  kDispIdSynthesize = 4,
  kDispIdGetAllForms = 5,
  kDispIdGetAllFormsXML = 6,
  kDispIdSynthesizeOtherPOS = 7,
  kDispIdAnalyzeXML = 8,
  kDispIdAnalyze2 = 9,
  kDispIdNormalformsForWord = 10,
  kDispIdReturnFormat = 11,
  kDispIdParseText = 12,
  kDispIdConvertTagString2MorphProp = 13,
  kDispIdConvertSGramInfo2MorphProp = 14,
  kDispIdGetAllFormsXML2 = 15,
  kDispIdAnalyzeXML2 = 16,
};

// The engine of a language id: the transducer engine for 1031, 1033, 1036, 1062 and 1063, the
// engine without outside morphology for 1049 and 1061, null for any other.
std::unique_ptr<CBaseWordForms> CreateWordForms(LCID lcid);

// Apartment-threaded; call from the creating apartment only.
class CMorphology : public ComClass<IMorphology, ISupportErrorInfo> {
 public:
  CMorphology() = default;
  ~CMorphology() override;

  HRESULT Analyze(BSTR intext, BSTR* morphan) override;
  HRESULT Init(LONG lang, VARIANT_BOOL* result) override;
  HRESULT Terminate() override;
  HRESULT Synthesize(BSTR intext, BSTR* outtext) override;
  HRESULT GetAllForms(BSTR intext, BSTR* outtext) override;
  HRESULT GetAllFormsXML(BSTR intext, BSTR* outxml) override;
  HRESULT SynthesizeOtherPOS(BSTR inword, BSTR* outword) override;
  HRESULT AnalyzeXML(BSTR intext, BSTR* morphan) override;
  HRESULT Analyze2(BSTR intext, LONG* cWordsFound, BSTR* morphan) override;
  HRESULT NormalformsForWord(BSTR inword, BSTR* morphan) override;
  HRESULT get_ReturnFormat(unsigned char* pVal) override;
  HRESULT put_ReturnFormat(unsigned char newVal) override;
  HRESULT ParseText(BSTR bstrInText, BSTR* bstrOutResult) override;
  HRESULT ConvertTagString2MorphProp(BSTR bstrInTagString, BSTR* bstrMorpProperties) override;
  HRESULT ConvertSGramInfo2MorphProp(int64_t pGramInfo, BSTR* bstrMorpProperties) override;
  HRESULT GetAllFormsXML2(BSTR intext, BSTR* outtext) override;
  HRESULT AnalyzeXML2(BSTR intext, BSTR* outtext) override;

  HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;

 private:
  using TextOperation = int (CBaseWordForms::*)(std::u16string_view, std::u16string*);

  // The common pattern: no engine → "WordForms are not initialized!"; the engine's 1 → S_OK
  // with the text; anything else → the engine's last-error text. E_FAIL on failure.
  HRESULT ForwardText(BSTR in, BSTR* out, TextOperation operation);
  // Sets the thread's error info with a code-page message; E_FAIL.
  static HRESULT ReportError(std::string_view message);
  // Runs a method's body so that an exception becomes E_FAIL with a description.
  template <class Body>
  static HRESULT Guarded(Body&& body) noexcept;
  // When the speller of the engine's language accepts the whole text, restarts the engine
  // and analyses once more, replacing the first outcome.
  void ConfirmBySpeller(std::u16string_view text, int* result, std::u16string* out, LONG* count);
  void DestroyEngine();

  std::unique_ptr<CBaseWordForms> engine_;
  VARIANT_BOOL initResult_ = 0;  // what the engine's Init gave
};

}  // namespace Ondrix
