// The two XML shapes of the word-forms engine: the MORPHOLOGY document, built as text, and
// the word-form document, built in a libxml2 DOM.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/morph_tag.h"
#include "common/xml_text.h"
#include "flexana/base_word_forms.h"
#include "flexana/morph_tags.h"
#include "flexana/narrow_text.h"
#include "platform/locale.h"

namespace Ondrix {
namespace {

constexpr LCID kGerman = 1031;
constexpr LCID kLithuanian = 1063;

constexpr std::u16string_view kMorphologyHead =
    u"<?xml version=\"1.0\" encoding=\"windows-1257\"?>"
    u"<document type=\"MORPHOLOGY\" version=\"1.2\"><paragraph>";
constexpr std::u16string_view kMorphologyTail = u"</paragraph></document>";
constexpr std::string_view kNoDocument = "Error co-creating IXMLDOMDocument";

// ---- Names of the tag's values in the MORPHOLOGY document ------------------------------

enum class Scope { kAll, kLithuanian, kOthers };

struct PropertyValue {
  size_t position;
  char letter;
  Scope scope;
  std::string_view name;
  std::string_view value;
};

constexpr size_t kFirstProperty = 1;
constexpr size_t kLastProperty = 19;

constexpr PropertyValue kPropertyValues[] = {
    {1, 'p', Scope::kAll, "TENSE", "PRES"},
    {1, 's', Scope::kAll, "TENSE", "PAST"},
    {1, 'f', Scope::kAll, "TENSE", "FUTURE"},
    {1, 'i', Scope::kAll, "TENSE", "ITER. PAST"},
    {2, 'm', Scope::kAll, "GEND", "MASC"},
    {2, 'f', Scope::kAll, "GEND", "FEM"},
    {2, 'c', Scope::kAll, "GEND", "COMMON"},
    {2, 'b', Scope::kAll, "GEND", "BEVARDE"},
    {3, 's', Scope::kAll, "NUMBER", "SG"},
    {3, 'p', Scope::kAll, "NUMBER", "PL"},
    {3, 'd', Scope::kAll, "NUMBER", "DVI"},
    {4, 'n', Scope::kAll, "CASE", "NOM"},
    {4, 'g', Scope::kAll, "CASE", "GEN"},
    {4, 'd', Scope::kAll, "CASE", "DAT"},
    {4, 'a', Scope::kAll, "CASE", "ACC"},
    {4, 'i', Scope::kAll, "CASE", "INSTR"},
    {4, 'l', Scope::kAll, "CASE", "LOC"},
    {4, 'v', Scope::kAll, "CASE", "VOC"},
    {5, 'p', Scope::kAll, "DEGR", "BASE"},
    {5, 'c', Scope::kAll, "DEGR", "COMP"},
    {5, 's', Scope::kAll, "DEGR", "SUPER"},
    {5, 'e', Scope::kAll, "DEGR", "COMP ELIAU"},
    {6, '1', Scope::kAll, "PERS", "I"},
    {6, '2', Scope::kAll, "PERS", "II"},
    {6, '3', Scope::kAll, "PERS", "III"},
    {7, 'y', Scope::kAll, "ADJEND", "DEFINIT"},
    {7, 'n', Scope::kAll, "ADJEND", "INDEFINIT"},
    {8, 'c', Scope::kAll, "NUMTYPE", "CARD"},
    {8, 'o', Scope::kAll, "NUMTYPE", "ORD"},
    {9, 'i', Scope::kLithuanian, "MODE", "IND"},
    {9, 'm', Scope::kLithuanian, "MODE", "IMP"},
    {9, 's', Scope::kLithuanian, "MODE", "OPT"},
    {9, 'n', Scope::kLithuanian, "MODE", "INF"},
    {9, 'c', Scope::kOthers, "MODE", "VAJ"},
    {9, 'i', Scope::kOthers, "MODE", "ISTEN"},
    {9, 'm', Scope::kOthers, "MODE", "PAV"},
    {9, 'n', Scope::kOthers, "MODE", "INF"},
    {9, 'q', Scope::kOthers, "MODE", "ATST"},
    {9, 's', Scope::kOthers, "MODE", "VEL"},
    {10, 'y', Scope::kLithuanian, "PCLOK", "DECL"},
    {10, 'n', Scope::kLithuanian, "PCLOK", "INDECL"},
    {10, 'y', Scope::kOthers, "PCLOK", "LOK"},
    {10, 'n', Scope::kOthers, "PCLOK", "NELOK"},
    {11, 'a', Scope::kLithuanian, "VOICE", "ACT"},
    {11, 'p', Scope::kLithuanian, "VOICE", "PASS"},
    {11, 'a', Scope::kOthers, "VOICE", "DAR"},
    {11, 'p', Scope::kOthers, "VOICE", "CIES"},
    {12, 'a', Scope::kLithuanian, "PRON", "PATS"},
    {12, 'd', Scope::kLithuanian, "PRON", "DEMONS"},
    {12, 'g', Scope::kLithuanian, "PRON", "GPOS"},
    {12, 'i', Scope::kLithuanian, "PRON", "INDEF"},
    {12, 'p', Scope::kLithuanian, "PRON", "PERS"},
    {12, 'r', Scope::kLithuanian, "PRON", "RELAT"},
    {12, 's', Scope::kLithuanian, "PRON", "POSSES"},
    {12, 't', Scope::kLithuanian, "PRON", "ATSKIR"},
    {12, 'x', Scope::kLithuanian, "PRON", "REFL"},
    {12, 'z', Scope::kLithuanian, "PRON", "GNEG"},
    {12, 'd', Scope::kOthers, "PRON", "NORAD"},
    {12, 'g', Scope::kOthers, "PRON", "VISP"},
    {12, 'i', Scope::kOthers, "PRON", "NENOT"},
    {12, 'm', Scope::kOthers, "PRON", "NOTEIC"},
    {12, 'p', Scope::kOthers, "PRON", "PERS"},
    {12, 'q', Scope::kOthers, "PRON", "JAUT"},
    {12, 'r', Scope::kOthers, "PRON", "ATT"},
    {12, 's', Scope::kOthers, "PRON", "PIED"},
    {12, 'x', Scope::kOthers, "PRON", "ATGR"},
    {12, 'z', Scope::kOthers, "PRON", "NOLIEDZ"},
    {13, 'a', Scope::kAll, "PCLV", "AM"},
    {13, 'c', Scope::kAll, "PCTYPE", "NECESS"},
    {13, 'd', Scope::kAll, "PCLV", "DAMS"},
    {13, 'e', Scope::kAll, "PCENG", "PAEN"},
    {13, 'i', Scope::kAll, "PCENG", "PRING"},
    {13, 'l', Scope::kAll, "PCTYPE", "PDECL"},
    {13, 'n', Scope::kAll, "PCTYPE", "UNDECL"},
    {13, 'o', Scope::kAll, "PCLV", "OT"},
    {14, 'y', Scope::kAll, "DEMINUTIVE", "DEMIN"},
    {14, 'n', Scope::kAll, "DEMINUTIVE", "NODEMIN"},
    {14, 's', Scope::kAll, "FORM", "SHORT"},
    {15, 'n', Scope::kAll, "VFORM", "DIRECT"},
    {15, 'y', Scope::kAll, "VFORM", "REFL"},
    {16, 'y', Scope::kAll, "NEG", "NEG"},
    {17, 's', Scope::kAll, "NUMBER", "SG"},
    {17, 'p', Scope::kAll, "NUMBER", "PL"},
    {18, 'g', Scope::kLithuanian, "GOVCASE", "GEN"},
    {18, 'd', Scope::kLithuanian, "GOVCASE", "DAT"},
    {18, 'a', Scope::kLithuanian, "GOVCASE", "ACC"},
    {18, 'i', Scope::kLithuanian, "GOVCASE", "INSTR"},
    {18, 'g', Scope::kOthers, "CASE", "GEN"},
    {18, 'd', Scope::kOthers, "CASE", "DAT"},
    {18, 'a', Scope::kOthers, "CASE", "ACC"},
    {18, 'i', Scope::kOthers, "CASE", "INSTR"},
    {19, 'p', Scope::kLithuanian, "GOV", "PREP"},
    {19, 't', Scope::kLithuanian, "GOV", "POSPOS"},
    {19, 'p', Scope::kOthers, "PPTYPE", "PRE"},
    {19, 't', Scope::kOthers, "PPTYPE", "POST"},
};

constexpr size_t kAsciiLetters = 128;
using PropertyIndex =
    std::array<std::array<const PropertyValue*, kAsciiLetters>, kLastProperty + 1>;

PropertyIndex BuildPropertyIndex(bool lithuanian) {
  PropertyIndex index{};
  const Scope excluded = lithuanian ? Scope::kOthers : Scope::kLithuanian;
  for (const PropertyValue& value : kPropertyValues) {
    if (value.scope != excluded) {
      index[value.position][static_cast<unsigned char>(value.letter)] = &value;
    }
  }
  return index;
}

// The name and value of a tag position's letter, or null when the letter has none.
const PropertyValue* FindProperty(size_t position, char16_t letter, bool lithuanian) {
  static const PropertyIndex lithuanianIndex = BuildPropertyIndex(true);
  static const PropertyIndex othersIndex = BuildPropertyIndex(false);
  if (position > kLastProperty || letter >= kAsciiLetters) return nullptr;
  return (lithuanian ? lithuanianIndex : othersIndex)[position][letter];
}

std::u16string Ascii(std::string_view text) { return std::u16string(text.begin(), text.end()); }

char AsciiLetter(char16_t c) { return c < kAsciiLetters ? static_cast<char>(c) : '\0'; }

// The fields of a line between single spaces; empty fields are kept.
std::vector<std::u16string_view> SplitAtSpaces(std::u16string_view line) {
  std::vector<std::u16string_view> fields;
  for (;;) {
    const size_t space = line.find(u' ');
    fields.push_back(line.substr(0, space));
    if (space == std::u16string_view::npos) return fields;
    line.remove_prefix(space + 1);
  }
}

bool IsWhiteSpace16(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

std::u16string_view TrimWhiteSpace(std::u16string_view text) {
  while (!text.empty() && IsWhiteSpace16(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhiteSpace16(text.back())) text.remove_suffix(1);
  return text;
}

// The rank of a reading among a token's readings: singular before plural, masculine before
// feminine, cases in paradigm order (msn … fpv); any other key ranks first.
int ParadigmRank(std::string_view line) {
  static constexpr std::string_view kParadigmOrder[] = {
      "msn", "msg", "msd", "msa", "msi", "msl", "msv", "mpn", "mpg", "mpd",
      "mpa", "mpi", "mpl", "mpv", "fsn", "fsg", "fsd", "fsa", "fsi", "fsl",
      "fsv", "fpn", "fpg", "fpd", "fpa", "fpi", "fpl", "fpv"};
  constexpr size_t kKeyLength = 3;
  constexpr size_t kShortestKeyedTag = MorphTag::kCase + 1;
  const std::string_view tag = NarrowText::TagOf(line);
  if (tag.size() < kShortestKeyedTag) return 0;
  const std::string_view key = tag.substr(MorphTag::kGender, kKeyLength);
  const auto found = std::find(std::begin(kParadigmOrder), std::end(kParadigmOrder), key);
  return found == std::end(kParadigmOrder) ? 0
                                           : static_cast<int>(found - std::begin(kParadigmOrder));
}

const xmlChar* XmlName(const char* name) { return reinterpret_cast<const xmlChar*>(name); }

}  // namespace

// ---- The word-form document ------------------------------------------------------------

// A DOM document with a root "document" whose "word" elements go under the current parent
// (the root, or "source_info"). Words are found by their baseform and pos attributes through
// an index kept beside the DOM, never through an XPath built from data.
class WordFormDocument {
 public:
  // False when the document cannot be made.
  bool Create() {
    static const bool initialized = (xmlInitParser(), true);
    (void)initialized;
    doc_.reset(xmlNewDoc(XmlName("1.0")));
    if (!doc_) return false;
    // With an encoding the serializer writes characters as they are, not as references.
    doc_->encoding = xmlStrdup(XmlName("UTF-8"));
    root_ = xmlNewDocNode(doc_.get(), nullptr, XmlName("document"), nullptr);
    if (!doc_->encoding || !root_) return false;
    xmlDocSetRootElement(doc_.get(), root_);
    parent_ = root_;
    return true;
  }

  // Appends "source_info" to the root and makes it the parent of the words.
  bool AddSourceInfo(LCID lcid, std::u16string_view original) {
    xmlNodePtr info = AppendElement(root_, "source_info");
    if (!info || !SetXmlAttribute(info, "lcid", Ascii(std::to_string(lcid))) ||
        !SetXmlAttribute(info, "original", original)) {
      return false;
    }
    parent_ = info;
    return true;
  }

  // The word element of a baseform and pos, or null.
  xmlNodePtr FindWord(std::u16string_view baseform, std::u16string_view pos) const {
    const auto found = words_.find(WordKey(baseform, pos));
    return found == words_.end() ? nullptr : found->second;
  }

  // A new word element under the parent, or null after a DOM error.
  xmlNodePtr AddWord(std::u16string_view baseform, std::u16string_view pos,
                     std::u16string_view txt) {
    // The attributes are set before the element joins the document, so a failure leaves none.
    std::unique_ptr<xmlNode, decltype(&xmlFreeNode)> word(
        xmlNewDocNode(doc_.get(), nullptr, XmlName("word"), nullptr), &xmlFreeNode);
    if (!word || !SetXmlAttribute(word.get(), "baseform", baseform) ||
        !SetXmlAttribute(word.get(), "pos", pos) || !SetXmlAttribute(word.get(), "txt", txt) ||
        !xmlAddChild(parent_, word.get())) {
      return nullptr;
    }
    xmlNodePtr added = word.release();
    words_.emplace(WordKey(baseform, pos), added);
    return added;
  }

  bool AddForm(xmlNodePtr word, std::u16string_view spelling, std::u16string_view descr) {
    std::unique_ptr<xmlNode, decltype(&xmlFreeNode)> form(
        xmlNewDocNode(doc_.get(), nullptr, XmlName("form"), nullptr), &xmlFreeNode);
    if (!form || !SetXmlAttribute(form.get(), "spelling", spelling) ||
        !SetXmlAttribute(form.get(), "descr", descr) || !xmlAddChild(word, form.get())) {
      return false;
    }
    form.release();
    return true;
  }

  // The root element serialised without declaration or line breaks; nothing on failure.
  std::optional<std::u16string> Text() const {
    const std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(),
                                                                      &xmlBufferFree);
    if (!buffer || xmlNodeDump(buffer.get(), doc_.get(), root_, 0, 0) < 0) return std::nullopt;
    return Utf8ToUtf16(
        std::string_view(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                         static_cast<size_t>(xmlBufferLength(buffer.get()))));
  }

 private:
  using Key = std::pair<std::u16string, std::u16string>;

  static Key WordKey(std::u16string_view baseform, std::u16string_view pos) {
    return {ReplaceNonXmlCharacters(baseform), ReplaceNonXmlCharacters(pos)};
  }

  xmlNodePtr AppendElement(xmlNodePtr parent, const char* name) {
    xmlNodePtr element = xmlNewDocNode(doc_.get(), nullptr, XmlName(name), nullptr);
    if (!element) return nullptr;
    if (!xmlAddChild(parent, element)) {
      xmlFreeNode(element);
      return nullptr;
    }
    return element;
  }

  // Sets a text attribute on an element; any other node is left alone. The DOM escapes the
  // markup; characters XML cannot carry become U+FFFD.
  static bool SetXmlAttribute(xmlNodePtr node, const char* name, std::u16string_view value) {
    if (!node || node->type != XML_ELEMENT_NODE) return false;
    const std::string utf8 = Utf16ToUtf8(ReplaceNonXmlCharacters(value));
    return xmlSetProp(node, XmlName(name), reinterpret_cast<const xmlChar*>(utf8.c_str())) !=
           nullptr;
  }

  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc_{nullptr, &xmlFreeDoc};
  xmlNodePtr root_ = nullptr;
  xmlNodePtr parent_ = nullptr;
  std::map<Key, xmlNodePtr> words_;
};

void CBaseWordForms::AddFormToDom(WordFormDocument& document, std::u16string_view line,
                                  LineMode mode, std::u16string_view surface) const {
  const bool analysis = mode == LineMode::kAnalysis;
  const auto fields = SplitAtSpaces(line);
  const size_t tagField = analysis ? 4 : 3;
  if (fields.size() <= tagField) return;
  const std::u16string_view baseform = fields[0];
  const std::u16string_view tag = fields[tagField];
  if (analysis && !tag.empty() && tag[0] == MorphTag::kPunctuationPos) return;
  std::u16string spelling(analysis ? surface : fields[1]);
  if (!analysis) std::replace(spelling.begin(), spelling.end(), u'_', u' ');
  const std::u16string_view pos = tag.substr(0, 1);

  xmlNodePtr word = document.FindWord(baseform, pos);
  if (!word) {
    std::u16string txt(baseform);
    if (lcid_ == kGerman && pos == u"n" && !txt.empty()) {
      txt[0] = ToUpperChar(txt[0]);
    } else if ((returnFormat_ & kNumberedHomonyms) && pos != u"d" && pos != u"-") {
      // The homonym number is not shown; a leading digit is part of the word.
      const size_t digit = txt.find_first_of(u"123");
      if (digit != std::u16string::npos && digit > 0) txt.erase(digit, 1);
    }
    word = document.AddWord(baseform, pos, txt);
    if (!word) return;
  }
  document.AddForm(word, spelling, TrimWhiteSpace(tag));
}

int CBaseWordForms::GetAllFormsXML2(std::u16string_view text, std::u16string* out) {
  ClearMaps();
  ParseLemmaLines(text);
  WordFormDocument document;
  if (!document.Create()) {
    ClearMaps();
    lastError_ = kNoDocument;
    return 0;
  }
  for (const OrderedStringMap::Entry& entry : results_) {
    AddFormToDom(document, FromCodePageText(entry.key), LineMode::kForm,
                 FromCodePageText(entry.value));
  }
  ClearMaps();
  auto xml = document.Text();
  if (!xml) {
    lastError_ = kNoDocument;
    return 0;
  }
  *out = std::move(*xml);
  return 1;
}

int CBaseWordForms::AnalyzeXML2(std::u16string_view text, std::u16string* out) {
  ClearMaps();
  AnalyzeText(text);
  WordFormDocument document;
  if (!document.Create() || !document.AddSourceInfo(lcid_, text)) {
    ClearMaps();
    lastError_ = kNoDocument;
    return 0;
  }
  LineGroups groups = GroupByStart();
  const auto atStart = groups.find("000");
  const bool wholeInput =
      groups.size() > 1 && text.find(u' ') == std::u16string_view::npos &&
      atStart != groups.end() &&
      !NarrowText::TagOf(atStart->second.front()->key).starts_with(MorphTag::kPunctuationPos);
  if (wholeInput) {
    // A single word that the pipeline cut into pieces is shown as one unknown word.
    std::string length = std::to_string(text.size());
    if (length.size() < 3) length.insert(0, 3 - length.size(), '0');
    std::u16string line(text);
    line.append(u" 000 ").append(Ascii(length)).append(u" 0000 ");
    line.append(Ascii(MorphTag::kUnknownWordTag)).push_back(u'\n');
    AddFormToDom(document, line, LineMode::kAnalysis, text);
  } else {
    for (auto& [start, lines] : groups) {
      std::stable_sort(lines.begin(), lines.end(), [](const auto* a, const auto* b) {
        return ParadigmRank(a->key) < ParadigmRank(b->key);
      });
      for (const OrderedStringMap::Entry* entry : lines) {
        AddFormToDom(document, FromCodePageText(entry->key), LineMode::kAnalysis,
                     FromCodePageText(entry->value));
      }
    }
  }
  ClearMaps();
  auto xml = document.Text();
  if (!xml) {
    lastError_ = kNoDocument;
    return 0;
  }
  *out = std::move(*xml);
  return 1;
}

// ---- The MORPHOLOGY document -----------------------------------------------------------

std::u16string CBaseWordForms::FormatWordformXml(std::string_view line, LineMode mode,
                                                 std::string_view surface) const {
  const bool analysis = mode == LineMode::kAnalysis;
  std::u16string wide = FromCodePageText(line);
  if (!wide.empty() && wide.back() == u'\n') wide.pop_back();
  const size_t separators = analysis ? 4 : 3;
  std::vector<size_t> spaces;
  for (size_t at = wide.find(u' '); at != std::u16string::npos && spaces.size() < separators;
       at = wide.find(u' ', at + 1)) {
    spaces.push_back(at);
  }
  if (spaces.size() < separators) return {};
  const std::u16string_view text(wide);
  const auto field = [&](size_t number) {  // 1-based, as the lines are described
    const size_t begin = number == 1 ? 0 : spaces[number - 2] + 1;
    return text.substr(begin, spaces[number - 1] - begin);
  };
  const std::u16string_view tag = text.substr(spaces.back() + 1, MorphTag::kLength);

  std::u16string xml = u"<wordform w_id=\"w1\" form_id=\"";
  AppendXmlEscaped(&xml, analysis ? field(4) : field(3));
  if (analysis) {
    xml += u"\" start=\"";
    AppendXmlEscaped(&xml, field(2));
    xml += u"\" end=\"";
    AppendXmlEscaped(&xml, field(3));
  }
  xml += u"\"><spelling>";
  AppendXmlEscaped(&xml, analysis ? FromCodePageText(surface) : std::u16string(field(2)));
  xml += u"</spelling><baseform>";
  AppendXmlEscaped(&xml, field(1));
  const std::u16string code = Ascii(
      PartOfSpeechCode(tag.empty() ? '\0' : AsciiLetter(tag[MorphTag::kPartOfSpeech]), lcid_));
  xml.append(u"</baseform><part_of_speech>").append(code).append(u"</part_of_speech>");
  xml.append(u"<mt_property name=\"POS\" value=\"").append(code).append(u"\"/>");
  const bool lithuanian = lcid_ == kLithuanian;
  for (size_t position = kFirstProperty; position <= kLastProperty && position < tag.size();
       ++position) {
    const PropertyValue* property = FindProperty(position, tag[position], lithuanian);
    if (!property) continue;
    xml.append(u"<mt_property name=\"").append(Ascii(property->name));
    xml.append(u"\" value=\"").append(Ascii(property->value)).append(u"\"/>");
  }
  xml += u"</wordform>";
  return xml;
}

std::u16string CBaseWordForms::TakeMorphologyDocument(LineMode mode) {
  std::u16string xml(kMorphologyHead);
  for (const OrderedStringMap::Entry& entry : results_) {
    xml += FormatWordformXml(entry.key, mode, entry.value);
  }
  xml += kMorphologyTail;
  ClearMaps();
  return xml;
}

int CBaseWordForms::AnalyzeXML(std::u16string_view text, std::u16string* out) {
  ClearMaps();
  AnalyzeText(text);
  *out = TakeMorphologyDocument(LineMode::kAnalysis);
  return 1;
}

int CBaseWordForms::GetAllFormsXML(std::u16string_view text, std::u16string* out) {
  ClearMaps();
  ParseLemmaLines(text);
  *out = TakeMorphologyDocument(LineMode::kForm);
  return 1;
}

}  // namespace Ondrix
