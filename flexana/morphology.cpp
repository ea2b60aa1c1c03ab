#include "flexana/morphology.h"

#include <exception>
#include <new>
#include <string>

#include "common/morph_tag.h"
#include "flexana/estonian_word_forms.h"
#include "flexana/fst_word_forms.h"
#include "flexana/morph_speller.h"
#include "flexana/russian_word_forms.h"
#include "platform/com_ptr.h"
#include "platform/locale.h"

namespace Ondrix {
namespace {

constexpr std::string_view kNotInitialized = "WordForms are not initialized!";
constexpr std::string_view kOutOfMemory = "Out of memory";
constexpr std::string_view kUnexpected = "Unexpected failure in the morphology server";

constexpr LCID kTransducerLanguages[] = {1031, 1033, 1036, 1062, 1063};
constexpr LCID kRussian = 1049;
constexpr LCID kEstonian = 1061;
constexpr int kSucceeded = 1;
constexpr unsigned kHalfBits = 32;
// The tag of an unknown word, as it appears in the analysis text.
constexpr std::u16string_view kUnknownWordTag = u"-000000000000000000000000000";
static_assert(kUnknownWordTag.size() == MorphTag::kUnknownWordTag.size());

// Writes a result text to an out BSTR.
HRESULT GiveText(const std::u16string& text, BSTR* out) {
  *out = AllocBstr(text);
  return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

std::unique_ptr<CBaseWordForms> CreateWordForms(LCID lcid) {
  for (const LCID transducer : kTransducerLanguages) {
    if (lcid == transducer) return std::make_unique<CFSTWordForms>();
  }
  if (lcid == kEstonian) return std::make_unique<CEstonianWordForms>();
  if (lcid == kRussian) return std::make_unique<CRussianWordForms>();
  return nullptr;
}

CMorphology::~CMorphology() {
  try {
    DestroyEngine();
  } catch (...) {
    // A destructor lets nothing out.
  }
}

template <class Body>
HRESULT CMorphology::Guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return ReportError(kOutOfMemory);
  } catch (...) {
    return ReportError(kUnexpected);
  }
}

HRESULT CMorphology::ReportError(std::string_view message) {
  try {
    std::u16string description;
    if (!FromCodePage(CP_ACP, message, &description)) description.clear();
    return ReportComError(description, IID_IMorphology);
  } catch (...) {
    return E_FAIL;
  }
}

void CMorphology::DestroyEngine() {
  if (!engine_) return;
  engine_->Terminate();
  engine_.reset();
}

HRESULT CMorphology::ForwardText(BSTR in, BSTR* out, TextOperation operation) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  return Guarded([&] {
    if (!engine_) return ReportError(kNotInitialized);
    std::u16string result;
    if (((*engine_).*operation)(BstrView(in), &result) != kSucceeded) {
      return ReportError(engine_->LastError());
    }
    return GiveText(result, out);
  });
}

// ---- Language --------------------------------------------------------------------------

HRESULT CMorphology::Init(LONG lang, VARIANT_BOOL* result) {
  if (!result) return E_INVALIDARG;
  return Guarded([&]() -> HRESULT {
    const auto lcid = static_cast<LCID>(lang);
    if (engine_ && engine_->LanguageId() == lcid) {
      *result = initResult_;
      return S_OK;
    }
    DestroyEngine();
    initResult_ = 0;
    engine_ = CreateWordForms(lcid);
    if (!engine_) {
      *result = 0;
      return S_FALSE;
    }
    // The engine stays also when its Init reports 0.
    initResult_ = static_cast<VARIANT_BOOL>(engine_->Init(lcid));
    *result = initResult_;
    return S_OK;
  });
}

HRESULT CMorphology::Terminate() {
  return Guarded([&] {
    DestroyEngine();
    return S_OK;
  });
}

HRESULT CMorphology::get_ReturnFormat(unsigned char* pVal) {
  if (!pVal) return E_INVALIDARG;
  if (!engine_) return ReportError(kNotInitialized);
  *pVal = static_cast<unsigned char>(engine_->GetReturnFormat());
  return S_OK;
}

HRESULT CMorphology::put_ReturnFormat(unsigned char newVal) {
  if (!engine_) return ReportError(kNotInitialized);
  engine_->SetReturnFormat(newVal);
  return S_OK;
}

// ---- Forwarding ------------------------------------------------------------------------

HRESULT CMorphology::Analyze(BSTR intext, BSTR* morphan) {
  return ForwardText(intext, morphan, &CBaseWordForms::Analyze);
}

HRESULT CMorphology::Synthesize(BSTR intext, BSTR* outtext) {
  return ForwardText(intext, outtext, &CBaseWordForms::Synthesize);
}

HRESULT CMorphology::GetAllForms(BSTR intext, BSTR* outtext) {
  return ForwardText(intext, outtext, &CBaseWordForms::GetAllForms);
}

HRESULT CMorphology::GetAllFormsXML(BSTR intext, BSTR* outxml) {
  return ForwardText(intext, outxml, &CBaseWordForms::GetAllFormsXML);
}

HRESULT CMorphology::SynthesizeOtherPOS(BSTR inword, BSTR* outword) {
  return ForwardText(inword, outword, &CBaseWordForms::SynthesizeOtherPOS);
}

HRESULT CMorphology::AnalyzeXML(BSTR intext, BSTR* morphan) {
  return ForwardText(intext, morphan, &CBaseWordForms::AnalyzeXML);
}

HRESULT CMorphology::NormalformsForWord(BSTR inword, BSTR* morphan) {
  return ForwardText(inword, morphan, &CBaseWordForms::NormalformsForWord);
}

HRESULT CMorphology::ParseText(BSTR bstrInText, BSTR* bstrOutResult) {
  return ForwardText(bstrInText, bstrOutResult, &CBaseWordForms::ParseText);
}

HRESULT CMorphology::ConvertTagString2MorphProp(BSTR bstrInTagString, BSTR* bstrMorpProperties) {
  return ForwardText(bstrInTagString, bstrMorpProperties,
                     &CBaseWordForms::ConvertTagString2MorphProp);
}

HRESULT CMorphology::GetAllFormsXML2(BSTR intext, BSTR* outtext) {
  return ForwardText(intext, outtext, &CBaseWordForms::GetAllFormsXML2);
}

HRESULT CMorphology::AnalyzeXML2(BSTR intext, BSTR* outtext) {
  return ForwardText(intext, outtext, &CBaseWordForms::AnalyzeXML2);
}

HRESULT CMorphology::ConvertSGramInfo2MorphProp(int64_t pGramInfo, BSTR* bstrMorpProperties) {
  if (!bstrMorpProperties) return E_INVALIDARG;
  *bstrMorpProperties = nullptr;
  return Guarded([&] {
    if (!engine_) return ReportError(kNotInitialized);
    const auto bits = static_cast<uint64_t>(pGramInfo);
    std::u16string result;
    const int answer = engine_->ConvertSGramInfo2MorphProp(
        static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> kHalfBits), &result);
    if (answer == CRussianWordForms::kInvalidHandle) {
      const HRESULT reported = ReportError(engine_->LastError());
      return reported == E_FAIL ? E_INVALIDARG : reported;
    }
    if (answer != kSucceeded) return ReportError(engine_->LastError());
    return GiveText(result, bstrMorpProperties);
  });
}

// ---- Analysis with the speller check ---------------------------------------------------

HRESULT CMorphology::Analyze2(BSTR intext, LONG* cWordsFound, BSTR* morphan) {
  if (!cWordsFound || !morphan) return E_INVALIDARG;
  *morphan = nullptr;
  return Guarded([&] {
    if (!engine_) return ReportError(kNotInitialized);
    const std::u16string_view text = BstrView(intext);
    std::u16string out;
    LONG count = 0;
    int result = engine_->Analyze2(text, &out, &count);
    if (result != kSucceeded || out.find(kUnknownWordTag) != std::u16string::npos) {
      ConfirmBySpeller(text, &result, &out, &count);
    }
    if (result != kSucceeded) return ReportError(engine_->LastError());
    *cWordsFound = count;
    return GiveText(out, morphan);
  });
}

void CMorphology::ConfirmBySpeller(std::u16string_view text, int* result, std::u16string* out,
                                   LONG* count) {
  const CMorphSpeller speller(engine_->LanguageId());
  const std::unique_ptr<CMorphSpellerSession> session = speller.CreateSession();
  if (!session) return;
  session->Open();
  try {
    if (session->Check(text, 0)) {
      // A word the speller knows: the lexicons are loaded afresh and asked once more.
      const LCID lcid = engine_->LanguageId();
      engine_->Terminate();
      if (engine_->Init(lcid) != 0) *result = engine_->Analyze2(text, out, count);
    }
  } catch (...) {
    session->Close();
    throw;
  }
  session->Close();
}

HRESULT CMorphology::InterfaceSupportsErrorInfo(REFIID riid) {
  return riid == IID_IMorphology ? S_OK : S_FALSE;
}

}  // namespace Ondrix
