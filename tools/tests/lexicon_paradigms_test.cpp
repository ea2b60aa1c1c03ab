// lexicon-paradigms as a program: the forms it declines from a lemma list, what it takes from
// a hunspell dictionary, and its errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/test_support.h"

namespace {

namespace fs = std::filesystem;
using Ondrix::Testing::ReadFileBytes;
using Ondrix::Testing::RunProgram;
using Ondrix::Testing::TempDir;

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Line(const std::string& surface, const std::string& lemma, std::string tag) {
  tag.resize(28, '0');
  tag[25] = 'k';
  return surface + "\t" + lemma + "\t" + tag + "\n";
}

TEST(LexiconParadigms, DeclinesTheListsAndTheDictionary) {
  TempDir dir;
  Write(dir.Path() / "list.txt",
        "# comment\nnf mergaitė naktis\nnm žodis dėdė viršila\na gražus šviesus\n"
        "v matyti mato matė\nv nešti neša nešė\nv turėti turi turėjo\nv baigti baigia baigė\n"
        "t m0000000c du - - - - - - du dviejų dviem du dviem dviejuose - - - - - - dvi dviejų "
        "dviem dvi dviem dviejose\n");
  // ISO 8859-13: "mat\xEB" is "matė", a noun there and a verb form of the list: the list
  // wins over the dictionary for that form.
  // "matytas" is a dictionary adjective and a participle of the list: both stay. A noun of
  // the dictionary stays beside an adjective of the list spelt like it: "šviesų".
  Write(dir.Path() / "lt.dic",
        "6\nnamas/D\nsavas/B\ngeras/BNQ\nmat\xEB/D\nmatytas/BN\n\xF0viesa/D\n");
  std::string out;
  ASSERT_EQ(RunProgram("lexicon-paradigms",
                       {"--hunspell", (dir.Path() / "lt.dic").string(), "--out",
                        (dir.Path() / "words.tsv").string(), (dir.Path() / "list.txt").string()},
                       &out),
            0)
      << out;
  const std::string words = ReadFileBytes(dir.Path() / "words.tsv");
  for (const std::string& line :
       {Line("mergaičių", "mergaitė", "n0fpg"), Line("nakčiai", "naktis", "n0fsd"),
        Line("naktyse", "naktis", "n0fpl"), Line("žodžio", "žodis", "n0msg"),
        Line("dėdžių", "dėdė", "n0mpg"), Line("viršilai", "viršila", "n0msd"),
        Line("graži", "gražus", "a0fsnp0n"), Line("gražaus", "gražus", "a0msgp0n"),
        Line("gražių", "gražus", "a0fpgp0n"), Line("mačiau", "matyti", "vs0s00100i"),
        Line("matysime", "matyti", "vf0p00100i"), Line("dvi", "du", "m0fpn000c"),
        Line("namo", "namas", "n0msg"), Line("gero", "geras", "a0msgp0n"),
        Line("matytas", "matytas", "a0msnp0n"), Line("šviesų", "šviesa", "n0fpg"),
        Line("šviesų", "šviesus", "a0msap0n")}) {
    EXPECT_NE(words.find(line), std::string::npos) << line;
  }
  // Participles, with the verb as their lemma: passive past and present, active past and
  // present; "surface tag" pairs.
  const struct {
    const char* lemma;
    const char* forms;
  } participles[] = {
      {"matyti",
       "matytas gsmsn000000p0l matytoje gsfsl000000p0l matomi gpmpn000000p0l "
       "matęs gsmsn000000a0l mačiusi gsfsn000000a0l mačiusių gsmpg000000a0l "
       "matantis gpmsn000000a0l matančią gpfsa000000a0l"},
      {"nešti", "nešusi gsfsn000000a0l neštas gsmsn000000p0l nešamos gpfsg000000p0l"},
      {"turėti",
       "turintys gpmpn000000a0l turimą gpmsa000000p0l turėjęs gsmsn000000a0l "
       "turėjusiam gsmsd000000a0l"},
      {"baigti", "baigiantis gpmsn000000a0l baigusi gsfsn000000a0l baigę gsmpn000000a0l"},
  };
  for (const auto& p : participles) {
    std::istringstream forms(p.forms);
    for (std::string surface, tag; forms >> surface >> tag;) {
      EXPECT_NE(words.find(Line(surface, p.lemma, tag)), std::string::npos) << surface;
    }
  }
  EXPECT_EQ(words.find("\tsavas\t"), std::string::npos) << "B alone is not an adjective";
  EXPECT_EQ(words.find("matė\tmatė\t"), std::string::npos) << "the list holds \"matė\"";
}

// The dictionary's bytes in ISO 8859-13 from UTF-8 text with Lithuanian letters.
std::string Latin7(const std::string& utf8) {
  static const std::pair<const char*, char> kLetters[] = {
      {"ą", '\xE0'}, {"č", '\xE8'}, {"ę", '\xE6'}, {"ė", '\xEB'}, {"į", '\xE1'},
      {"š", '\xF0'}, {"ų", '\xF8'}, {"ū", '\xFB'}, {"ž", '\xFE'}};
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    bool replaced = false;
    for (const auto& [letter, byte] : kLetters) {
      if (utf8.compare(i, std::strlen(letter), letter) == 0) {
        out += byte;
        i += std::strlen(letter);
        replaced = true;
        break;
      }
    }
    if (!replaced) out += utf8[i++];
  }
  return out;
}

// The word list lexicon-paradigms writes from a list and a dictionary (UTF-8 text).
std::string WordsOf(const TempDir& dir, const std::string& list, const std::string& entries) {
  Write(dir.Path() / "lt.dic", Latin7(entries));
  Write(dir.Path() / "list.txt", list);
  std::string out;
  EXPECT_EQ(RunProgram("lexicon-paradigms",
                       {"--hunspell", (dir.Path() / "lt.dic").string(), "--out",
                        (dir.Path() / "words.tsv").string(), (dir.Path() / "list.txt").string()},
                       &out),
            0)
      << out;
  return ReadFileBytes(dir.Path() / "words.tsv");
}

// The word list lexicon-paradigms writes from a dictionary alone.
std::string WordsOfDictionary(const TempDir& dir, const std::string& entries) {
  return WordsOf(dir, "", entries);
}

// Each class of the dictionary's flags: the entries, forms they must give ("surface lemma
// tag-head" triples) and surfaces they must not give.
TEST(LexiconParadigms, ReadsEveryDictionaryClass) {
  const struct {
    const char* what;
    const char* entries;
    const char* forms;
    const char* absent;
  } cases[] = {
      {"D: masculine -is and -ys, -jis, feminine -ė",
       "4\nserveris/D\nįrankis/D\nvėjis/D\nužduotėlė/D\n",
       "serverio serveris n0msg įrankiui įrankis n0msd serveryje serveris n0msl "
       "įrankių įrankis n0mpg vėjo vėjis n0msg vėjų vėjis n0mpg užduotėlių užduotėlė n0fpg",
       "vėjio serveries"},
      {"D: plural-only nouns in -ai, -os, -ės", "3\nmarškiniai/D\nvaržybos/D\nkelnės/D\n",
       "marškinių marškiniai n0mpg marškiniuose marškiniai n0mpl varžyboms varžybos n0fpd "
       "kelnių kelnės n0fpg kelnėse kelnės n0fpl",
       "marškinis"},
      {"V and M: consonant stems, the genitive plural by I or K",
       "5\ndantis/KV\natitikmuo/NV\npadėtis/IM\nsesuo/M\nduktė/DM\n",
       "danties dantis n0msg dančiui dantis n0msd dantų dantis n0mpg atitikmens atitikmuo n0msg "
       "atitikmenys atitikmuo n0mpn padėčiai padėtis n0fsd padėčių padėtis n0fpg "
       "padėtyje padėtis n0fsl sesers sesuo n0fsg seserimi sesuo n0fsi seserų sesuo n0fpg "
       "dukters duktė n0fsg dukterys duktė n0fpn",
       "dančių padėtų"},
      {"B N Q: definite forms, degrees, the adverb, negation",
       "3\ngeras/BNQ\ngražus/BNQ\nžalias/BNQ\n",
       "gerasis geras a0msnp0y gerojo geras a0msgp0y gerųjų geras a0mpgp0y "
       "gerosios geras a0fsgp0y gražusis gražus a0msnp0y gražiosios gražus a0fpnp0y "
       "žaliasis žalias a0msnp0y žalieji žalias a0mpnp0y geresnis geras a0msnc0n "
       "geresnės geras a0fsgc0n geriausias geras a0msns0n gražiausia gražus a0fsns0n "
       "gerai geras r0000p gražiai gražus r0000p negeras negeras a0msnp0n00000000y "
       "negražios negražus a0fsgp0n00000000y negerai negeras r0000p0000000000y",
       "negerasis"},
      {"a definite adjective listed by itself", "2\nkairysis/N\ndidysis/N\n",
       "kairiojo kairysis a0msgp0y kairįjį kairysis a0msap0y kairiosios kairysis a0fsgp0y "
       "didžiojo didysis a0msgp0y didžiųjų didysis a0mpgp0y",
       ""},
      {"T E P/Y: a verb, its prefixes (e: nu), negation, participles, nouns, moods",
       "3\nstatyti/NRTXe\nstato/ENRXe\nstatė/NPRXYe\n",
       "statyti statyti v00000000n nustatyti nustatyti v00000000n "
       "stato statyti vp0s00300i nustato nustatyti vp0s00300i nustatė nustatyti vs0s00300i "
       "nustatysime nustatyti vf0p00100i nustatykite nustatyti v00p00200m "
       "nustatyčiau nustatyti v00s00100c nustatytų nustatyti v00s00300c "
       "nustatydamas nustatyti g0ms000000000d "
       "nustatytas nustatyti gsmsn000000p0l nustatytosios nustatyti gsfsg00y000p0l "
       "nustatomas nustatyti gpmsn000000p0l nustatomoji nustatyti gpfsn00y000p0l "
       "nustatantis nustatyti gpmsn000000a0l nustačiusi nustatyti gsfsn000000a0l "
       "nustatant nustatyti gp00000000000p nustačius nustatyti gs00000000000p "
       "nenustato nenustatyti vp0s00300i000000y nenustatyta nenustatyti gsfsn000000p0l00y "
       "nenustatykite nenustatyti v00p00200m000000y nenustatytų nenustatyti v00s00300c000000y "
       "nustatymas nustatymas n0msn nustatymų nustatymas n0mpg statymo statymas n0msg "
       "statimas statimas n0msn statytis statytis v00000000n statosi statytis vp0s00300i "
       "statymasis statymasis n0msn statymosi statymasis n0msg statymąsi statymasis n0msa "
       "statymusi statymasis n0msi statymųsi statymasis n0mpg "
       "statėsi statytis vs0s00300i statomės statytis vp0p00100i",
       "nunestato nestatymas nenustatytasis nustatytas|nustatyti|gsmsv nustatymasis "
       "nenustatyčiau"},
      {"links across vowel changes: ablaut, nasals, a past in ė-",
       "9\nrinkti/NTXr\nrenka/ENXr\nrinko/NPXr\nspręsti/NTX\nsprendžia/ENX\n"
       "sprendė/NPX\nimti/NTXa\nima/ENXa\nėmė/NPXa\n",
       "pasirinkite pasirinkti v00p00200m pasirenka pasirinkti vp0s00300i "
       "pasirinko pasirinkti vs0s00300i sprendžia spręsti vp0s00300i "
       "sprendė spręsti vs0s00300i apima apimti vp0s00300i apėmė apimti vs0s00300i "
       "apėmusi apimti gsfsn000000a0l",
       ""},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string words = WordsOfDictionary(dir, c.entries);
    std::istringstream forms(c.forms);
    for (std::string surface, lemma, head; forms >> surface >> lemma >> head;) {
      EXPECT_NE(words.find(Line(surface, lemma, head)), std::string::npos)
          << c.what << ": " << surface << " " << lemma << " " << head;
    }
    std::istringstream absent(c.absent);
    // A word, or "surface|lemma|tag-head" for one reading.
    for (std::string text; absent >> text;) {
      std::replace(text.begin(), text.end(), '|', '\t');
      EXPECT_EQ(words.find(text.find('\t') == std::string::npos ? text + "\t" : text),
                std::string::npos)
          << c.what << ": " << text;
    }
  }
}

// The dictionary's capitalised nouns are names, declined with their capital and marked 'v'
// where the lexicon's words have 'k'; a form that the lists hold as another word than a
// participle is no name ("Yra" beside "yra").
TEST(LexiconParadigms, NamesKeepTheirCapital) {
  TempDir dir;
  const std::string words = WordsOf(dir, "x būti vp0s00300i yra\nv kristi krenta krito\n",
                                    "4\nMalta/D\nNeris/IM\nYra/D\nKristus/D\n");
  const auto name = [](const std::string& surface, const std::string& lemma, std::string tag) {
    std::string line = Line(surface, lemma, std::move(tag));
    line[line.size() - 4] = 'v';
    return line;
  };
  for (const std::string& line :
       {name("Maltos", "Malta", "n0fsg"), name("Maltoje", "Malta", "n0fsl"),
        name("Neries", "Neris", "n0fsg"), name("Nerimi", "Neris", "n0fsi"),
        name("Kristus", "Kristus", "n0msn"), name("Kristaus", "Kristus", "n0msg"),
        Line("kristus", "kristi", "gsmpa000000p0l"), Line("yra", "būti", "vp0s00300i")}) {
    EXPECT_NE(words.find(line), std::string::npos) << line;
  }
  // "kristų" is the list's conditional too, "yra" its verb: only those forms are left out.
  EXPECT_EQ(words.find("\nKristų\t"), std::string::npos);
  EXPECT_EQ(words.find("\nYra\t"), std::string::npos);
  EXPECT_NE(words.find(name("Yros", "Yra", "n0fsg")), std::string::npos);
}

// The installed dictionary, whose forms the classes below are held to.
const char kDictionary[] = "/usr/share/hunspell/lt_LT";
const char kUnmunch[] = "/usr/bin/unmunch";

// ISO 8859-13 bytes of lower-case Lithuanian text in UTF-8; false for any other byte above
// 0x7F.
bool FromLatin7(const std::string& bytes, std::string* utf8) {
  static const std::map<char, const char*> kLetters = {{'\xE0', "ą"}, {'\xE8', "č"}, {'\xE6', "ę"},
                                                       {'\xEB', "ė"}, {'\xE1', "į"}, {'\xF0', "š"},
                                                       {'\xF8', "ų"}, {'\xFB', "ū"}, {'\xFE', "ž"}};
  utf8->clear();
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) < 0x80) {
      *utf8 += c;
      continue;
    }
    const auto letter = kLetters.find(c);
    if (letter == kLetters.end()) return false;
    *utf8 += letter->second;
  }
  return true;
}

// Every form hunspell's own affix expansion gives one entry "word/flags" (UTF-8); empty when
// unmunch cannot run.
std::set<std::string> ExpandedByHunspell(const TempDir& dir, const std::string& entry) {
  const fs::path dic = dir.Path() / "one.dic";
  Write(dic, "1\n" + Latin7(entry) + "\n");
  const std::string command =
      std::string(kUnmunch) + " '" + dic.string() + "' " + kDictionary + ".aff 2>/dev/null";
  std::set<std::string> forms;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return forms;
  std::string bytes;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) bytes.append(buffer, n);
  pclose(pipe);
  std::istringstream in(bytes);
  for (std::string word, utf8; in >> word;) {
    if (FromLatin7(word, &utf8)) forms.insert(utf8);
  }
  return forms;
}

bool EndsWith(const std::string& text, const std::string& ending) {
  return text.size() >= ending.size() &&
         text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// The declension of each class against the dictionary's own: for a spread of its entries, the
// positive, indefinite forms we write for the lemma are exactly the forms hunspell expands from
// the entry's declension flags, less its short and alternative forms that we leave out.
TEST(LexiconParadigms, ParadigmsMatchTheInstalledDictionary) {
  ASSERT_TRUE(fs::exists(std::string(kDictionary) + ".dic") &&
              fs::exists(std::string(kDictionary) + ".aff"))
      << kDictionary << ".dic/.aff missing: install hunspell-lt (scripts/install-deps)";
  ASSERT_TRUE(fs::exists(kUnmunch)) << kUnmunch << " missing: install hunspell-tools "
                                    << "(scripts/install-deps)";
  const struct {
    const char* what;
    const char* ending;     // of the entry's word
    const char* notEnding;  // an ending the word must not have ("" for none)
    const char* flags;      // that the entry has, all of them
    const char* absent;     // that it has none of
    const char* expand;     // the declension flags unmunch expands (those the entry has)
    char partOfSpeech;      // of our forms compared
    const char* leftOut;    // endings of hunspell's forms we do not write
  } classes[] = {
      {"-inis adjectives (U)", "inis", "", "BNU", "", "BU", 'a', "ėj"},
      {"-tis adjectives (U), softened", "tis", "", "BNU", "", "BU", 'a', "ėj"},
      {"-dis adjectives (U), softened", "dis", "", "BNU", "", "BU", 'a', "ėj"},
      {"-jis adjectives (U), without i", "jis", "", "BNU", "", "BU", 'a', "ėj"},
      {"-is adjectives with the plural in -i (W)", "is", "", "BNW", "", "BW", 'a', "ėj iem iai"},
      {"-as adjectives", "as", "ias", "BNQ", "", "B", 'a', "oj om iem"},
      {"-ias adjectives", "ias", "", "BNQ", "", "B", 'a', "oj om iem"},
      {"-čias adjectives", "čias", "", "BNQ", "", "B", 'a', "oj om iem"},
      {"-us adjectives", "us", "", "BNQ", "", "B", 'a', "oj om iem"},
      {"-tus adjectives", "tus", "", "BN", "", "B", 'a', "oj om iem"},
      {"-as nouns", "as", "ias", "D", "", "D", 'n', "yje"},
      {"-jas nouns", "jas", "", "D", "", "D", 'n', "yje"},
      {"-is nouns", "is", "", "D", "VM", "D", 'n', "uj"},
      {"-ys nouns", "ys", "", "D", "VM", "D", 'n', "uj"},
      {"-us nouns", "us", "ius", "D", "", "D", 'n', "uj"},
      {"-ius nouns", "ius", "", "D", "", "D", 'n', "uj"},
      {"-a nouns", "a", "ia", "D", "", "D", 'n', "oj om"},
      {"-ia nouns", "ia", "", "D", "", "D", 'n', "oj om"},
      {"-ė nouns", "ė", "", "D", "M", "D", 'n', "ėj ėm"},
      {"plural -os nouns", "os", "", "D", "", "D", 'n', "om"},
      {"masculine -uo nouns (V)", "uo", "", "V", "D", "V", 'n', "eny"},
      {"feminine -is nouns (M), genitive plural in -ių", "is", "", "MI", "D", "MI", 'n', "y"},
  };
  constexpr size_t kPerClass = 6;

  std::string dictionary = ReadFileBytes(std::string(kDictionary) + ".dic");
  struct Entry {
    std::string word, flags;
  };
  std::vector<Entry> entries;
  std::istringstream lines(dictionary);
  for (std::string line, utf8; std::getline(lines, line);) {
    const size_t slash = line.find('/');
    if (slash == std::string::npos || !FromLatin7(line.substr(0, slash), &utf8)) continue;
    if (utf8.empty() || static_cast<unsigned char>(utf8[0]) < 'a') continue;
    entries.push_back({utf8, line.substr(slash + 1)});
  }
  // Entries of each class, spread over the dictionary.
  std::vector<std::vector<Entry>> samples;
  std::string sampled;
  size_t count = 0;
  for (const auto& c : classes) {
    std::vector<const Entry*> all;
    for (const Entry& e : entries) {
      const auto hasAll = [&](const char* flags) {
        return std::all_of(flags, flags + std::strlen(flags),
                           [&](char f) { return e.flags.find(f) != std::string::npos; });
      };
      if (EndsWith(e.word, c.ending) && !(*c.notEnding && EndsWith(e.word, c.notEnding)) &&
          e.word.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos &&
          hasAll(c.flags) && e.flags.find_first_of(c.absent) == std::string::npos) {
        all.push_back(&e);
      }
    }
    ASSERT_FALSE(all.empty()) << c.what;
    samples.emplace_back();
    for (size_t i = 0; i < std::min(kPerClass, all.size()); ++i) {
      const Entry& e = *all[i * all.size() / std::min(kPerClass, all.size())];
      samples.back().push_back(e);
      sampled += e.word + "/" + e.flags + "\n";
      ++count;
    }
  }
  TempDir dir;
  std::istringstream words(WordsOfDictionary(dir, std::to_string(count) + "\n" + sampled));
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> ours;  // by lemma
  for (std::string line; std::getline(words, line);) {
    std::istringstream fields(line);
    std::string surface, lemma, tag;
    if (line[0] != '#' && fields >> surface >> lemma >> tag) ours[lemma].push_back({surface, tag});
  }
  for (size_t i = 0; i < std::size(classes); ++i) {
    const auto& c = classes[i];
    std::istringstream leftOutText(c.leftOut);
    const std::vector<std::string> leftOut{std::istream_iterator<std::string>(leftOutText), {}};
    for (const Entry& e : samples[i]) {
      std::string expand;
      for (const char* f = c.expand; *f; ++f) {
        if (e.flags.find(*f) != std::string::npos) expand += *f;
      }
      std::set<std::string> theirs;
      for (const std::string& form : ExpandedByHunspell(dir, e.word + "/" + expand)) {
        if (std::none_of(leftOut.begin(), leftOut.end(),
                         [&](const std::string& end) { return EndsWith(form, end); })) {
          theirs.insert(form);
        }
      }
      ASSERT_FALSE(theirs.empty()) << c.what << ": unmunch gave nothing for " << e.word;
      // Positive degree (position 5 'p') and indefinite (7 'n') for adjectives.
      std::set<std::string> mine;
      for (const auto& [surface, tag] : ours[e.word]) {
        if (tag[0] == c.partOfSpeech && (tag[0] != 'a' || (tag[5] == 'p' && tag[7] == 'n'))) {
          mine.insert(surface);
        }
      }
      std::string onlyOurs, onlyTheirs;
      for (const std::string& f : mine) {
        if (!theirs.count(f)) onlyOurs += " " + f;
      }
      for (const std::string& f : theirs) {
        if (!mine.count(f)) onlyTheirs += " " + f;
      }
      EXPECT_TRUE(onlyOurs.empty() && onlyTheirs.empty())
          << c.what << ": " << e.word << "/" << e.flags << "\n  ours only:" << onlyOurs
          << "\n  the dictionary's only:" << onlyTheirs;
      // The definite forms and the degrees (with Q) are forms of the entry too; the dictionary
      // has more of them (definite comparatives, -ėlesnis) than we write.
      if (c.partOfSpeech != 'a') continue;
      const std::set<std::string> all = ExpandedByHunspell(dir, e.word + "/" + e.flags);
      std::string notTheirs;
      for (const auto& [surface, tag] : ours[e.word]) {
        if (tag[0] == 'a' && !all.count(surface)) notTheirs += " " + surface;
      }
      EXPECT_EQ(notTheirs, "") << c.what << ": " << e.word << "/" << e.flags;
    }
  }
}

TEST(LexiconParadigms, ErrorsNameTheLineAndWriteNothing) {
  const struct {
    const char* list;
    const char* message;
  } cases[] = {
      {"nm namas\nnm namo\n", "list.txt:2: no paradigm for the ending of namo"},
      {"v eiti\n", "list.txt:1: a verb needs"},
      {"t n0 x a b\n", "list.txt:1: a table needs"},
      {"q word\n", "list.txt:1: unknown statement q"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    Write(dir.Path() / "list.txt", c.list);
    std::string out;
    EXPECT_EQ(RunProgram("lexicon-paradigms",
                         {"--out", (dir.Path() / "words.tsv").string(),
                          (dir.Path() / "list.txt").string()},
                         &out),
              1)
        << c.list;
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(dir.Path() / "words.tsv")) << c.list;
  }
  std::string out;
  EXPECT_EQ(RunProgram("lexicon-paradigms", {"--out"}, &out), 2);
}

}  // namespace
