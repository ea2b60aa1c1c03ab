// The profile manager: one translation profile with the readers of all its dictionaries,
// answering as one reader for the whole profile.
#include <mutex>
#include <new>
#include <set>
#include <thread>

#include "common/dictionary_id.h"
#include "common/xml_text.h"
#include "platform/com_ptr.h"
#include "platform/registry_cache.h"
#include "platform/stop_request.h"
#include "vocatree/managers.h"
#include "vocatree/profile_lists.h"
#include "vocatree/profile_text.h"

using Ondrix::BStr;
using Ondrix::BstrView;
using Ondrix::ComPtr;
using Ondrix::GuardedComCall;

namespace {

constexpr char16_t kLineFeed = u'\n';
constexpr char16_t kLemmaEnd = u' ';

// A new BSTR for an out argument, or E_OUTOFMEMORY with the argument untouched.
using Ondrix::ReturnText;

// The threads that load an opposite profile now. Not thread-local storage: the server may be
// unloaded while a thread that used it goes on, and its storage would go with it.
std::mutex loadingOppositeLock;
std::set<std::thread::id> loadingOpposite;  // guarded by loadingOppositeLock

// False when this thread loads an opposite profile already.
bool BeginLoadingOpposite() {
  const std::lock_guard<std::mutex> lock(loadingOppositeLock);
  return loadingOpposite.insert(std::this_thread::get_id()).second;
}

void EndLoadingOpposite() {
  const std::lock_guard<std::mutex> lock(loadingOppositeLock);
  loadingOpposite.erase(std::this_thread::get_id());
}

}  // namespace

COXDictionaryProfileManager::~COXDictionaryProfileManager() { ReleaseDictionaries(); }

void COXDictionaryProfileManager::ReleaseDictionaries() {
  dictionaries_.clear();
  morphology_.Reset();
  if (spellerSession_) {
    spellerSession_->Close();
    spellerSession_.reset();
  }
}

// IDictionaryReader2 over the loaded profile

HRESULT COXDictionaryProfileManager::Init(BSTR, VARIANT_BOOL*) { return S_OK; }

HRESULT COXDictionaryProfileManager::SetProfileManager(IUnknown*) { return S_OK; }

HRESULT COXDictionaryProfileManager::GetSecurityKey(BSTR* key) {
  return handshake_.GetSecurityKey(key);
}

HRESULT COXDictionaryProfileManager::Enable(BSTR answer, VARIANT_BOOL* success) {
  return handshake_.Enable(answer, success);
}

std::u16string COXDictionaryProfileManager::DescriptionDocument() const {
  std::u16string document = u"<description>";
  document += profileDescription_;
  document += UnavailableDescriptions();
  document += u"<states>";
  const auto state = [&](const CDictionaryRegKey& key) {
    document += u"<resource id=\"";
    // Ids are key names chosen by whoever installed the dictionary.
    Ondrix::AppendXmlEscaped(&document, key.name);
    document += key.IsEnabled() ? u"\" enabled=\"1\"/>" : u"\" enabled=\"0\"/>";
  };
  for (const LoadedDictionary& dictionary : dictionaries_) state(dictionary.key);
  for (const UnavailableDictionary& dictionary : unavailable_) state(dictionary.key);
  document += u"</states></description>";
  return document;
}

HRESULT COXDictionaryProfileManager::GetDescription(BSTR* description) {
  if (!handshake_.Enabled()) return S_OK;
  if (!description) return E_INVALIDARG;
  return GuardedComCall([&] {
    // The description is what shows the dictionaries: one whose file is back is shown loaded.
    RetryUnavailable();
    return ReturnText(DescriptionDocument(), description);
  });
}

HRESULT COXDictionaryProfileManager::GetTitles(BSTR startsWith, LONG maxCount, LONG* position,
                                               BSTR* titles) {
  if (!handshake_.Enabled()) return S_OK;
  if (!startsWith || !titles) return E_INVALIDARG;
  return GuardedComCall([&] {
    const Ondrix::RegistryReadScope registryReads;
    const std::u16string_view query = BstrView(startsWith);
    Vocatree::TitleMerge merge(sourceLanguage_, query);
    for (const LoadedDictionary& dictionary : dictionaries_) {
      if (!dictionary.key.IsEnabled() || dictionary.key.IsNotInTitleList()) continue;
      BStr reply;
      LONG readerPosition = 0;
      const HRESULT hr =
          dictionary.reader->GetTitles(startsWith, maxCount, &readerPosition, reply.Put());
      if (hr != S_OK) return hr;
      merge.AddReply(reply.View());
      if (Ondrix::StopRequested()) return E_ABORT;
    }
    LONG found = 0;
    std::u16string list = merge.Build(maxCount, &found);
    // Stopped part of the way: the list is not whole.
    if (Ondrix::StopRequested()) return E_ABORT;
    const HRESULT hr = ReturnText(list, titles);
    if (hr == S_OK && position) *position = found;
    return hr;
  });
}

HRESULT COXDictionaryProfileManager::Search(BSTR searchFor, LONG maxCount, BSTR* results) {
  if (!handshake_.Enabled()) return S_OK;
  if (!searchFor || !results) return E_INVALIDARG;
  return GuardedComCall([&] {
    const Ondrix::RegistryReadScope registryReads;
    Vocatree::SearchMerge merge(sourceLanguage_);
    for (const LoadedDictionary& dictionary : dictionaries_) {
      if (dictionary.reverse || !dictionary.key.IsEnabled()) continue;
      BStr reply;
      if (SUCCEEDED(dictionary.reader->Search(searchFor, maxCount, reply.Put())))
        merge.AddReply(reply.View());
    }
    const size_t forward = merge.Size();
    // The reverse dictionaries are asked only when the forward ones found something other
    // than the query itself as their lowest result.
    if (forward >= 1 && *merge.FirstText() != BstrView(searchFor)) {
      for (const LoadedDictionary& dictionary : dictionaries_) {
        if (!dictionary.reverse || !dictionary.key.IsEnabled()) continue;
        BStr reply;
        const HRESULT hr = dictionary.reader->Search(searchFor, maxCount, reply.Put());
        if (hr != S_OK) return hr;
        merge.AddReply(reply.View());
      }
    }
    LONG limit = forward > static_cast<size_t>(INT32_MAX) ? INT32_MAX : static_cast<LONG>(forward);
    if (maxCount != -1 && maxCount < limit) limit = maxCount;
    return ReturnText(merge.Text(limit), results);
  });
}

HRESULT COXDictionaryProfileManager::LookupQdic(BSTR lookFor, LONG domain, BSTR* result) {
  if (!lookFor || !result) return E_INVALIDARG;
  return GuardedComCall([&] {
    std::u16string text;
    for (const LoadedDictionary& dictionary : dictionaries_) {
      if (!dictionary.key.IsEnabled()) continue;
      BStr reply;
      const HRESULT hr = dictionary.reader->LookupQdic(lookFor, domain, reply.Put());
      if (hr != S_OK) return hr;
      text += reply.View();
    }
    return ReturnText(text, result);
  });
}

// IProfileManager2

bool COXDictionaryProfileManager::LoadDictionary(const CDictionaryRegKey& key) {
  const std::u16string url = key.GetURL();
  const std::u16string handler = key.GetHandlerGUID();
  CLSID clsid;
  if (handler.empty() || CLSIDFromString(handler.c_str(), &clsid) != S_OK) return false;
  // Readers come only from the registry, never from this library itself.
  ComPtr<IDictionaryReader2> reader;
  if (CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDictionaryReader2, reader.PutVoid()) !=
          S_OK ||
      !reader)
    return false;
  if (!Ondrix::PassHandshake(reader.Get())) return false;

  VARIANT_BOOL ready = VARIANT_FALSE;
  const HRESULT initResult = reader->Init(BStr(url).Get(), &ready);
  // Told whatever Init said; its own answer does not matter.
  reader->SetProfileManager(static_cast<IProfileManager2*>(this));
  if (initResult != S_OK || ready != VARIANT_TRUE) return false;

  BStr description;
  if (FAILED(reader->GetDescription(description.Put()))) return false;
  profileDescription_ += description.View();
  dictionaries_.push_back({std::move(reader), key, Vocatree::DictionaryTypeOf(description.View()),
                           Vocatree::IsReverseLocation(url)});
  return true;
}

HRESULT COXDictionaryProfileManager::LoadProfile(BSTR name, VARIANT_BOOL* success) {
  if (!name) return E_INVALIDARG;
  return GuardedComCall([&] {
    dictionaries_.clear();
    unavailable_.clear();
    profileDescription_.clear();
    hashPrefixRead_ = false;
    profileName_ = BstrView(name);
    const CDictionaryRegKey profile(profileName_);
    sourceLanguage_ = profile.GetFromLanguage();
    targetLanguage_ = profile.GetToLanguage();
    // Disabled dictionaries load too: Enabled is read again at every use.
    for (const CDictionaryRegKey& key : profile.EnumDictionaries())
      if (!LoadDictionary(key)) NoteUnavailable(key);
    // Every lookup and title list reads these; read once now, later reads are served from the
    // registry cache while the registry is unchanged.
    for (const LoadedDictionary& dictionary : dictionaries_) {
      dictionary.key.IsEnabled();
      dictionary.key.IsNotInTitleList();
    }
    // The reverse check of the first lookup that finds nothing would load the opposite
    // profile; it is loaded now instead, unless this is that profile loading (its own opposite
    // is this one, loaded at its first such lookup).
    opposite_.reset();
    if (BeginLoadingOpposite()) {
      const struct Done {
        ~Done() { EndLoadingOpposite(); }
      } done;
      OppositeReader();
    }
    if (success) *success = VARIANT_TRUE;
    return S_OK;
  });
}

HRESULT COXDictionaryProfileManager::SetDictionaryState(BSTR id, LONG state) {
  return GuardedComCall([&] {
    const std::u16string_view wanted = BstrView(id);
    // Only a dictionary of the loaded profile: any other id would leave a stray key behind.
    if (!Ondrix::IsValidDictionaryId(wanted)) return S_OK;
    for (const LoadedDictionary& dictionary : dictionaries_) {
      if (dictionary.key.name == wanted) {
        dictionary.key.SetEnabled(state != 0);
        return S_OK;
      }
    }
    for (const UnavailableDictionary& dictionary : unavailable_) {
      if (dictionary.key.name == wanted) {
        dictionary.key.SetEnabled(state != 0);
        break;
      }
    }
    return S_OK;
  });
}

HRESULT COXDictionaryProfileManager::SetReverseProfile(IUnknown* reverse) {
  reverseProfile_ = reverse;
  return S_OK;
}

HRESULT COXDictionaryProfileManager::SetDictionaryManager(IUnknown* dictionaryManager) {
  if (!dictionaryManager) return E_INVALIDARG;
  dictionaryManager_ = dictionaryManager;
  return S_OK;
}

HRESULT COXDictionaryProfileManager::ParseQueryString(BSTR lookFor, BSTR* searchItems) {
  if (!searchItems) return E_INVALIDARG;
  return GuardedComCall([&] {
    const std::u16string query(BstrView(lookFor));
    auto cached = queryItemCache_.find(query);
    if (cached == queryItemCache_.end()) {
      std::u16string items = Vocatree::QueryItemsText(
          query, sourceLanguage_,
          [this](const std::u16string& word) { return GetBaseForms(word); });
      cached = queryItemCache_.emplace(query, std::move(items)).first;
    }
    return ReturnText(cached->second, searchItems);
  });
}

void COXDictionaryProfileManager::ObtainMorphology() {
  if (morphologyObtained_ || !dictionaryManager_) return;
  ComPtr<IDictionaryManager2> manager;
  IUnknown* found = nullptr;  // owned by the dictionary manager's cache
  if (SUCCEEDED(dictionaryManager_->QueryInterface(IID_IDictionaryManager2, manager.PutVoid())) &&
      manager && SUCCEEDED(manager->GetMorphForLang(sourceLanguage_, &found)) && found &&
      SUCCEEDED(found->QueryInterface(IID_IMorphology, morphology_.PutVoid())) && morphology_)
    morphologyObtained_ = true;
}

std::set<std::u16string> COXDictionaryProfileManager::GetBaseForms(const std::u16string& word) {
  std::set<std::u16string> forms;
  if (word.empty()) return forms;
  ObtainMorphology();
  if (!morphology_) return {word};

  BStr lines;
  if (FAILED(morphology_->Analyze(BStr(word).Get(), lines.Put())) || lines.Empty()) return {word};
  // Each result line starts with its lemma, ended by a space.
  for (const std::u16string& line :
       Vocatree::SplitAtDelimiters(lines.View(), std::u16string_view(&kLineFeed, 1))) {
    forms.emplace(line.substr(0, line.find(kLemmaEnd)));
  }
  return forms;
}
