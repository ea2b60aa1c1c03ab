#include "grammar/morphology/ending_tables.h"

#include <span>
#include <string_view>

namespace Ondrix::Grammar {

namespace {

constexpr size_t kTagLength = 28;

struct Form {
  int32_t tag;
  std::u16string_view ending;
};

// ---- Latvian: listed as they are --------------------------------------------------------

struct LatvianEntry {
  std::u16string_view ending;
  bool continues;
  std::span<const Form> readings;
};

constexpr Form kLvA[] = {{389, u"a"}, {390, u"s"}, {407, u"a"}};
constexpr Form kLvALong[] = {{394, u"s"}, {412, u"a"}};
constexpr Form kLvELong[] = {{394, u"e"}, {412, u"e"}};
constexpr Form kLvILong[] = {{394, u"is"}, {412, u"s"}};
constexpr Form kLvE[] = {{389, u"e"}, {407, u"e"}};
constexpr Form kLvI[] = {{392, u"is"}, {400, u"s"}, {410, u"e"}};
constexpr Form kLvU[] = {{392, u"s"}, {401, u"s"}, {410, u"a"}, {415, u"a"}};
constexpr Form kLvS[] = {{389, u"s"}, {390, u"s"}, {407, u"s"}, {408, u"s"}};
constexpr Form kLvSh[] = {{389, u"š"}};
constexpr Form kLvAi[] = {{409, u"a"}};
constexpr Form kLvEi[] = {{409, u"e"}};
constexpr Form kLvIj[] = {{409, u"s"}};
constexpr Form kLvAm[] = {{391, u"s"}};
constexpr Form kLvEm[] = {{391, u"e"}};
constexpr Form kLvIm[] = {{391, u"is"}};
constexpr Form kLvAmLong[] = {{402, u"a"}, {416, u"a"}};
constexpr Form kLvEmLong[] = {{402, u"e"}, {416, u"e"}};
constexpr Form kLvImLong[] = {{416, u"s"}};
constexpr Form kLvAs[] = {{390, u"a"}, {400, u"a"}, {403, u"a"},
                          {408, u"a"}, {414, u"a"}, {417, u"a"}};
constexpr Form kLvEs[] = {{390, u"e"}, {400, u"e"}, {403, u"e"},
                          {408, u"e"}, {414, u"e"}, {417, u"e"}};
constexpr Form kLvAsLong[] = {{405, u"a"}, {419, u"a"}};
constexpr Form kLvEsLong[] = {{405, u"e"}, {419, u"e"}};
constexpr Form kLvIs[] = {{389, u"is"}, {414, u"s"}, {417, u"s"}};
constexpr Form kLvIsLong[] = {{389, u"is"}, {414, u"s"}, {417, u"s"}, {419, u"s"}};
constexpr Form kLvOs[] = {{405, u"s"}};
constexpr Form kLvUmus[] = {{403, u"ums"}};
constexpr Form kLvIem[] = {{402, u"s"}};
constexpr Form kLvTin[] = {{656, u"tin"}};
constexpr Form kLvUm[] = {{656, u"um"}};

constexpr LatvianEntry kLatvianEndings[] = {
    {u"a", false, kLvA},       {u"ā", false, kLvALong},   {u"ē", false, kLvELong},
    {u"ī", false, kLvILong},   {u"e", false, kLvE},       {u"i", true, kLvI},
    {u"j", true, {}},          {u"m", true, {}},          {u"u", false, kLvU},
    {u"s", true, kLvS},        {u"š", false, kLvSh},      {u"ai", false, kLvAi},
    {u"ei", false, kLvEi},     {u"ij", false, kLvIj},     {u"am", false, kLvAm},
    {u"em", true, kLvEm},      {u"im", false, kLvIm},     {u"ām", false, kLvAmLong},
    {u"ēm", false, kLvEmLong}, {u"īm", false, kLvImLong}, {u"as", false, kLvAs},
    {u"es", false, kLvEs},     {u"ās", false, kLvAsLong}, {u"ēs", false, kLvEsLong},
    {u"is", false, kLvIs},     {u"īs", false, kLvIsLong}, {u"os", false, kLvOs},
    {u"umus", false, kLvUmus}, {u"mus", true, {}},        {u"us", true, {}},
    {u"iem", false, kLvIem},   {u"n", true, {}},          {u"in", true, {}},
    {u"tin", false, kLvTin},   {u"um", false, kLvUm},
};

// ---- Lithuanian: tags by rule, endings derived from the paradigms --------------------------

// Tag ids from first, one per (gender, number, case) in order, each tag being
// head + G + N + C + tail, padded with '0'.
struct TagGroup {
  int32_t first;
  std::string_view head;
  std::string_view tail;
  std::span<const std::string_view> genderNumberCase;
};

constexpr std::string_view kNounGnc[] = {"msn", "msg", "msd", "msa", "msi", "msl", "msv",
                                         "mpn", "mpg", "mpd", "mpa", "mpi", "mpl", "fsn",
                                         "fsg", "fsd", "fsa", "fsi", "fsl", "fsv", "fpn",
                                         "fpg", "fpd", "fpa", "fpi", "fpl", "fpv", "mpv"};
constexpr std::string_view kAdjectiveGnc[] = {"msn", "msg", "msd", "msa", "msi", "msl", "msv",
                                              "mpn", "mpg", "mpd", "mpa", "mpi", "mpl", "mpv",
                                              "fsn", "fsg", "fsd", "fsa", "fsi", "fsl", "fsv",
                                              "fpn", "fpg", "fpd", "fpa", "fpi", "fpl", "fpv"};
constexpr std::string_view kDefiniteNumeralGnc[] = {
    "msn", "msg", "msd", "msa", "msi", "msl", "mpn", "mpg", "mpd", "mpa", "mpi", "mpl",
    "fsn", "fsg", "fsd", "fsa", "fsi", "fsl", "fpn", "fpg", "fpd", "fpa", "fpi", "fpl"};
constexpr std::string_view kPlainNumeralGnc[] = {
    "msn", "msd", "msa", "msg", "msi", "msl", "fsn", "fsd", "fsa", "fsi", "fsl", "mpg",
    "mpa", "mpi", "mpl", "fpn", "fpg", "fpd", "fpa", "fpi", "fpl", "fsg", "mpn", "mpd"};

constexpr TagGroup kLithuanianTagGroups[] = {
    {115, "n0", "", kNounGnc},
    {143, "a0", "p0n", kAdjectiveGnc},
    {375, "m0", "00yo", kDefiniteNumeralGnc},
    {1476, "m0", "00no", kPlainNumeralGnc},
};

// Verb tags: infinitive 519, then future, past and present, each (s,1) (s,2) (s,3) (p,1)
// (p,2) (p,3).
struct VerbTense {
  int32_t first;
  std::string_view head;
};
constexpr int32_t kInfinitiveTag = 519;
constexpr std::string_view kInfinitiveTagText = "v00000000n";
constexpr VerbTense kVerbTenses[] = {{520, "vf0"}, {563, "vs0"}, {575, "vp0"}};

std::string Padded(std::string tag) {
  tag.resize(kTagLength, '0');
  return tag;
}

void FillLithuanianTags(TagTable& tags) {
  for (const TagGroup& group : kLithuanianTagGroups) {
    int32_t id = group.first;
    for (std::string_view gnc : group.genderNumberCase) {
      tags[id++] = Padded(std::string(group.head) + std::string(gnc) + std::string(group.tail));
    }
  }
  tags[kInfinitiveTag] = Padded(std::string(kInfinitiveTagText));
  for (const VerbTense& tense : kVerbTenses) {
    int32_t id = tense.first;
    for (char number : {'s', 'p'}) {
      for (char person : {'1', '2', '3'}) {
        tags[id++] = Padded(std::string(tense.head) + number + "00" + person + "00i");
      }
    }
  }
}

// One paradigm per prefix: the lemma ending and every ending begin with the prefix.
struct Paradigm {
  std::span<const std::u16string_view> prefixes;
  std::u16string_view lemmaEnding;
  std::span<const Form> forms;
};

constexpr std::u16string_view kNoPrefix[] = {u""};
constexpr std::u16string_view kMasculineAsPrefixes[] = {u"", u"an", u"ik", u"oj", u"ov"};
constexpr std::u16string_view kFeminineAPrefixes[] = {u"b", u"j", u"k", u"r", u"v", u"rėj"};
constexpr std::u16string_view kFeminineEPrefixes[] = {u"k", u"l", u"r", u"t"};
constexpr std::u16string_view kNumeralPrefixes[] = {u"-", u"-m", u"-t"};

constexpr Form kNounAs[] = {{115, u"as"}, {116, u"o"},   {117, u"ui"},   {118, u"ą"}, {119, u"u"},
                            {120, u"e"},  {121, u"e"},   {122, u"ai"},   {123, u"ų"}, {124, u"ams"},
                            {125, u"us"}, {126, u"ais"}, {127, u"uose"}, {142, u"ai"}};
constexpr Form kNounIs[] = {{115, u"is"},    {116, u"io"},   {117, u"iui"}, {118, u"į"},
                            {119, u"iu"},    {120, u"yje"},  {121, u"i"},   {122, u"iai"},
                            {123, u"ių"},    {124, u"iams"}, {125, u"ius"}, {126, u"iais"},
                            {127, u"iuose"}, {142, u"iai"}};
constexpr Form kNounIus[] = {{115, u"ius"},   {116, u"iaus"}, {117, u"iui"}, {118, u"ių"},
                             {119, u"iumi"},  {120, u"iuje"}, {121, u"iau"}, {122, u"iai"},
                             {123, u"ių"},    {124, u"iams"}, {125, u"ius"}, {126, u"iais"},
                             {127, u"iuose"}, {142, u"iai"}};
constexpr Form kNounTis[] = {{115, u"tis"},    {116, u"čio"},   {117, u"čiui"}, {118, u"tį"},
                             {119, u"čiu"},    {120, u"tyje"},  {121, u"ti"},   {122, u"čiai"},
                             {123, u"čių"},    {124, u"čiams"}, {125, u"čius"}, {126, u"čiais"},
                             {127, u"čiuose"}, {142, u"čiai"}};
constexpr Form kNounA[] = {{128, u"a"},   {129, u"os"},   {130, u"ai"},  {131, u"ą"}, {132, u"a"},
                           {133, u"oje"}, {134, u"a"},    {135, u"os"},  {136, u"ų"}, {137, u"oms"},
                           {138, u"as"},  {139, u"omis"}, {140, u"ose"}, {141, u"os"}};
constexpr Form kNounE[] = {{128, u"ė"},   {129, u"ės"},  {130, u"ei"}, {131, u"ę"},
                           {132, u"e"},   {133, u"ėje"}, {134, u"e"},  {135, u"ės"},
                           {136, u"ių"},  {137, u"ėms"}, {138, u"es"}, {139, u"ėmis"},
                           {140, u"ėse"}, {141, u"ės"}};
constexpr Form kNounSuo[] = {{128, u"suo"},     {129, u"sers"},   {130, u"seriai"}, {131, u"serį"},
                             {132, u"seria"},   {132, u"serimi"}, {133, u"seryje"}, {134, u"serie"},
                             {135, u"serys"},   {136, u"serų"},   {137, u"serims"}, {138, u"seris"},
                             {139, u"serimis"}, {140, u"seryse"}, {141, u"serys"}};
constexpr Form kAdjectiveAvas[] = {
    {143, u"avas"},   {144, u"avo"},   {145, u"avam"},   {146, u"avą"},   {147, u"avu"},
    {148, u"avame"},  {149, u"avas"},  {150, u"avi"},    {151, u"avų"},   {152, u"aviems"},
    {153, u"avus"},   {154, u"avais"}, {155, u"avuose"}, {156, u"avi"},   {157, u"ava"},
    {158, u"avos"},   {159, u"avai"},  {160, u"avą"},    {161, u"ava"},   {162, u"avoje"},
    {163, u"ava"},    {164, u"avos"},  {165, u"avų"},    {166, u"avoms"}, {167, u"avas"},
    {168, u"avomis"}, {169, u"avose"}, {170, u"avos"}};
constexpr Form kAdjectiveInis[] = {
    {143, u"inis"},   {144, u"inio"},   {145, u"iniam"},   {146, u"inį"},   {147, u"iniu"},
    {148, u"iniame"}, {149, u"ini"},    {150, u"iniai"},   {151, u"inių"},  {152, u"iniams"},
    {153, u"inius"},  {154, u"iniais"}, {155, u"iniuose"}, {156, u"iniai"}, {157, u"inė"},
    {158, u"inės"},   {159, u"inei"},   {160, u"inę"},     {161, u"ine"},   {162, u"inėje"},
    {163, u"ine"},    {164, u"inės"},   {165, u"inių"},    {166, u"inėms"}, {167, u"ines"},
    {168, u"inėmis"}, {169, u"inėse"},  {170, u"inės"}};
constexpr Form kAdjectiveCias[] = {
    {143, u"čias"},   {144, u"čio"},   {145, u"čiam"},   {146, u"čią"},   {147, u"čiu"},
    {148, u"čiame"},  {149, u"čias"},  {150, u"či"},     {151, u"čių"},   {152, u"čiems"},
    {153, u"čius"},   {154, u"čiais"}, {155, u"čiuose"}, {156, u"či"},    {157, u"čia"},
    {158, u"čios"},   {159, u"čiai"},  {160, u"čią"},    {161, u"čia"},   {162, u"čioje"},
    {163, u"čia"},    {164, u"čios"},  {165, u"čių"},    {166, u"čioms"}, {167, u"čias"},
    {168, u"čiomis"}, {169, u"čiose"}, {170, u"čios"}};
constexpr Form kNumeral[] = {
    {375, u"asis"},    {376, u"ojo"},      {377, u"ajam"},    {378, u"ąjį"},     {379, u"uoju"},
    {380, u"ajame"},   {381, u"ieji"},     {382, u"ųjų"},     {383, u"iesiems"}, {384, u"uosius"},
    {385, u"aisiais"}, {386, u"uosiuose"}, {387, u"oji"},     {388, u"osios"},   {389, u"ajai"},
    {390, u"ąją"},     {391, u"ąja"},      {392, u"ojoje"},   {393, u"osios"},   {394, u"ųjų"},
    {395, u"osioms"},  {396, u"ąsias"},    {397, u"osiomis"}, {398, u"osiose"},  {1476, u"as"},
    {1477, u"am"},     {1478, u"ą"},       {1479, u"o"},      {1480, u"u"},      {1481, u"ame"},
    {1482, u"a"},      {1483, u"ai"},      {1484, u"ą"},      {1485, u"a"},      {1486, u"oje"},
    {1487, u"ų"},      {1488, u"us"},      {1489, u"ais"},    {1490, u"uose"},   {1491, u"os"},
    {1492, u"ų"},      {1493, u"oms"},     {1494, u"as"},     {1495, u"omis"},   {1496, u"ose"},
    {1497, u"os"},     {1498, u"i"},       {1499, u"iems"}};

constexpr Paradigm kNominalParadigms[] = {
    {kMasculineAsPrefixes, u"as", kNounAs}, {kNoPrefix, u"is", kNounIs},
    {kNoPrefix, u"ius", kNounIus},          {kNoPrefix, u"tis", kNounTis},
    {kFeminineAPrefixes, u"a", kNounA},     {kFeminineEPrefixes, u"ė", kNounE},
    {kNoPrefix, u"suo", kNounSuo},          {kNoPrefix, u"avas", kAdjectiveAvas},
    {kNoPrefix, u"inis", kAdjectiveInis},   {kNoPrefix, u"čias", kAdjectiveCias},
    {kNumeralPrefixes, u"as", kNumeral},
};

// A verb paradigm from its stems: the infinitive, the future stem (…siu, …si, …s, …sim,
// …sime, …sit, …site, …s), the past stem (…au, …ai, …o, …om, …ome, …ot, …ote, …o) and the
// present stem (…u, …i, …a, …ame, …at, …ate, …a). The 1st and 2nd plural have short forms.
struct VerbParadigm {
  std::u16string_view infinitive;
  std::u16string_view future;
  std::u16string_view past;
  std::u16string_view present;
};

constexpr VerbParadigm kVerbParadigms[] = {
    {u"auti", u"aus", u"av", u"aun"},
    {u"inti", u"ins", u"in", u"in"},
    {u"oti", u"os", u"oj", u"oj"},
    {u"ėti", u"ės", u"ėj", u"ėj"},
};

// Suffixes per person, in tag order; a second ending where the form has a short variant.
struct PersonEnding {
  std::u16string_view ending;
  std::u16string_view variant;
};
constexpr PersonEnding kFutureEndings[] = {{u"iu", u""},    {u"i", u""},     {u"", u""},
                                           {u"im", u"ime"}, {u"it", u"ite"}, {u"", u""}};
constexpr PersonEnding kPastEndings[] = {{u"au", u""},    {u"ai", u""},    {u"o", u""},
                                         {u"om", u"ome"}, {u"ot", u"ote"}, {u"o", u""}};
constexpr PersonEnding kPresentEndings[] = {{u"u", u""},   {u"i", u""},     {u"a", u""},
                                            {u"ame", u""}, {u"at", u"ate"}, {u"a", u""}};

void AddReading(EndingTable& endings, const std::u16string& ending, int32_t tag,
                const std::u16string& lemmaEnding) {
  endings[ending].readings.emplace(tag, lemmaEnding);
}

void AddVerbParadigm(EndingTable& endings, const VerbParadigm& verb) {
  const std::u16string lemma(verb.infinitive);
  AddReading(endings, lemma, kInfinitiveTag, lemma);
  const std::pair<std::u16string_view, std::span<const PersonEnding>> tenses[] = {
      {verb.future, kFutureEndings}, {verb.past, kPastEndings}, {verb.present, kPresentEndings}};
  for (size_t t = 0; t < std::size(tenses); ++t) {
    int32_t tag = kVerbTenses[t].first;
    for (const PersonEnding& person : tenses[t].second) {
      AddReading(endings, std::u16string(tenses[t].first) + std::u16string(person.ending), tag,
                 lemma);
      if (!person.variant.empty()) {
        AddReading(endings, std::u16string(tenses[t].first) + std::u16string(person.variant), tag,
                   lemma);
      }
      ++tag;
    }
  }
}

// Every proper suffix of a key becomes a key (a waypoint unless it has readings), and a key
// continues exactly when a longer key ends with it.
void AddSuffixKeys(EndingTable& endings) {
  std::vector<std::u16string> keys;
  for (const auto& [key, entry] : endings) keys.push_back(key);
  for (const std::u16string& key : keys) {
    for (size_t k = 1; k < key.size(); ++k) endings[key.substr(key.size() - k)].continues = true;
  }
}

}  // namespace

void FillLatvianTables(EndingTable& endings, TagTable& tags) {
  constexpr std::pair<int32_t, std::string_view> kTags[] = {
      {389, "n0msn"}, {390, "n0msg"}, {391, "n0msd"}, {392, "n0msa"}, {394, "n0msl"},
      {400, "n0mpn"}, {401, "n0mpg"}, {402, "n0mpd"}, {403, "n0mpa"}, {405, "n0mpl"},
      {407, "n0fsn"}, {408, "n0fsg"}, {409, "n0fsd"}, {410, "n0fsa"}, {412, "n0fsl"},
      {414, "n0fpn"}, {415, "n0fpg"}, {416, "n0fpd"}, {417, "n0fpa"}, {419, "n0fpl"}};
  for (const auto& [id, head] : kTags) tags[id] = Padded(std::string(head) + "000000000n");
  tags[656] = "r0000p00000000000000000000l0";
  for (const LatvianEntry& e : kLatvianEndings) {
    CEndingEntry& entry = endings[std::u16string(e.ending)];
    entry.continues = e.continues;
    for (const Form& f : e.readings) entry.readings.emplace(f.tag, std::u16string(f.ending));
  }
}

void FillLithuanianTables(EndingTable& endings, TagTable& tags) {
  FillLithuanianTags(tags);
  for (const Paradigm& paradigm : kNominalParadigms) {
    for (std::u16string_view prefix : paradigm.prefixes) {
      const std::u16string lemmaEnding =
          std::u16string(prefix) + std::u16string(paradigm.lemmaEnding);
      for (const Form& form : paradigm.forms) {
        AddReading(endings, std::u16string(prefix) + std::u16string(form.ending), form.tag,
                   lemmaEnding);
      }
    }
  }
  for (const VerbParadigm& verb : kVerbParadigms) AddVerbParadigm(endings, verb);
  AddSuffixKeys(endings);
}

}  // namespace Ondrix::Grammar
