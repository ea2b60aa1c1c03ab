#include "tools/lexicon-paradigms/paradigms.h"

#include <array>

namespace Ondrix::LexiconParadigms {

namespace {

constexpr size_t kTagLength = 28;
constexpr char kCases[] = "ngdailv";

bool EndsWith(const std::string& text, const std::string& ending) {
  return text.size() > ending.size() &&
         text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

std::string Cut(const std::string& text, const std::string& ending) {
  return text.substr(0, text.size() - ending.size());
}

// A stem before an ending that begins with 'i' + vowel: t becomes č, d becomes dž.
std::string Softened(const std::string& stem) {
  if (EndsWith(stem, "t")) return Cut(stem, "t") + "č";
  if (EndsWith(stem, "d")) return Cut(stem, "d") + "dž";
  return stem;
}

// The reverse, before an ending that begins with 'i' or 'y' alone.
std::string Hardened(const std::string& stem) {
  if (EndsWith(stem, "č")) return Cut(stem, "č") + "t";
  if (EndsWith(stem, "dž")) return Cut(stem, "dž") + "d";
  return stem;
}

// Seven cases, singular then plural; empty where there is no form.
using Declension = std::array<std::string, 14>;

void AddDeclension(const std::string& head, char gender, const Declension& forms,
                   const std::string& tail, std::vector<Form>* out) {
  for (size_t i = 0; i < forms.size(); ++i) {
    if (forms[i].empty()) continue;
    const char number = i < 7 ? 's' : 'p';
    out->push_back({forms[i], PaddedTag(head + gender + number + kCases[i % 7] + tail)});
  }
}

Declension Stemmed(const std::string& stem, const std::array<const char*, 14>& endings) {
  Declension d;
  for (size_t i = 0; i < endings.size(); ++i) d[i] = stem + endings[i];
  return d;
}

}  // namespace

std::string PaddedTag(const std::string& head) {
  std::string tag = head;
  tag.resize(kTagLength, '0');
  return tag;
}

bool NounForms(const std::string& lemma, char gender, std::vector<Form>* out,
               bool plainGenitivePlural) {
  Declension d;
  // A man named by a noun in -a or -ė ("dėdė", "viršila") declines like the feminine ones.
  const bool feminineDeclension = gender == 'f' || EndsWith(lemma, "a") || EndsWith(lemma, "ė");
  if (!feminineDeclension) {
    if (EndsWith(lemma, "jas")) {
      d = Stemmed(Cut(lemma, "as"), {"as", "o", "ui", "ą", "u", "uje", "au", "ai", "ų", "ams", "us",
                                     "ais", "uose", "ai"});
    } else if (EndsWith(lemma, "ias")) {
      const std::string s = Cut(lemma, "ias");
      const std::string h = Hardened(s);
      d = {lemma,     s + "io", s + "iui",  s + "ią",  s + "iu",   h + "yje",   h + "y",
           s + "iai", s + "ių", s + "iams", s + "ius", s + "iais", s + "iuose", s + "iai"};
    } else if (EndsWith(lemma, "as")) {
      d = Stemmed(Cut(lemma, "as"), {"as", "o", "ui", "ą", "u", "e", "e", "ai", "ų", "ams", "us",
                                     "ais", "uose", "ai"});
    } else if (EndsWith(lemma, "jus")) {
      d = Stemmed(Cut(lemma, "us"), {"us", "aus", "ui", "ų", "umi", "uje", "au", "ai", "ų", "ams",
                                     "us", "ais", "uose", "ai"});
    } else if (EndsWith(lemma, "ius")) {
      d = Stemmed(Cut(lemma, "ius"), {"ius", "iaus", "iui", "ių", "iumi", "iuje", "iau", "iai",
                                      "ių", "iams", "ius", "iais", "iuose", "iai"});
    } else if (EndsWith(lemma, "us")) {
      d = Stemmed(Cut(lemma, "us"), {"us", "aus", "ui", "ų", "umi", "uje", "au", "ūs", "ų", "ums",
                                     "us", "umis", "uose", "ūs"});
    } else if (EndsWith(lemma, "jis") || EndsWith(lemma, "jys")) {
      const std::string b = lemma.substr(0, lemma.size() - 2);
      d = Stemmed(
          b, {"is", "o", "ui", "į", "u", "yje", "i", "ai", "ų", "ams", "us", "ais", "uose", "ai"});
      d[0] = lemma;
      if (EndsWith(lemma, "ys")) d[6] = b + "y";
    } else if (EndsWith(lemma, "is") || EndsWith(lemma, "ys")) {
      const std::string b = lemma.substr(0, lemma.size() - 2);
      const std::string s = Softened(b);
      d = {lemma,     s + "io", s + "iui",  b + "į",   s + "iu",   b + "yje",   b + "i",
           s + "iai", s + "ių", s + "iams", s + "ius", s + "iais", s + "iuose", s + "iai"};
      if (EndsWith(lemma, "ys")) d[6] = b + "y";
    } else if (EndsWith(lemma, "uo")) {
      d = Stemmed(Cut(lemma, "uo"), {"uo", "ens", "eniui", "enį", "eniu", "enyje", "enie", "enys",
                                     "enų", "enims", "enis", "enimis", "enyse", "enys"});
    } else {
      return false;
    }
  } else if (gender == 'f' || gender == 'm') {
    if (EndsWith(lemma, "ia")) {
      d = Stemmed(Cut(lemma, "ia"), {"ia", "ios", "iai", "ią", "ia", "ioje", "ia", "ios", "ių",
                                     "ioms", "ias", "iomis", "iose", "ios"});
    } else if (EndsWith(lemma, "a")) {
      d = Stemmed(Cut(lemma, "a"), {"a", "os", "ai", "ą", "a", "oje", "a", "os", "ų", "oms", "as",
                                    "omis", "ose", "os"});
    } else if (EndsWith(lemma, "ė")) {
      const std::string b = Cut(lemma, "ė");
      d = Stemmed(
          b, {"ė", "ės", "ei", "ę", "e", "ėje", "e", "ės", "", "ėms", "es", "ėmis", "ėse", "ės"});
      d[8] = Softened(b) + "ių";
    } else if (EndsWith(lemma, "is")) {
      const std::string b = Cut(lemma, "is");
      d = Stemmed(b, {"is", "ies", "", "į", "imi", "yje", "ie", "ys", "", "ims", "is", "imis",
                      "yse", "ys"});
      d[2] = Softened(b) + "iai";
      d[8] = plainGenitivePlural ? b + "ų" : Softened(b) + "ių";
    } else {
      return false;
    }
  } else {
    return false;
  }
  AddDeclension("n0", gender, d, "", out);
  return true;
}

bool ReflexiveNounForms(const std::string& lemma, std::vector<Form>* out) {
  if (!EndsWith(lemma, "asis")) return false;
  AddDeclension("n0", 'm',
                Stemmed(Cut(lemma, "asis"), {"asis", "osi", "uisi", "ąsi", "usi", "esi", "", "aisi",
                                             "ųsi", "amsi", "usis", "aisiais", "uosi", ""}),
                "", out);
  return true;
}

bool ConsonantStemNounForms(const std::string& lemma, char gender, char genitivePlural,
                            std::vector<Form>* out) {
  if (gender != 'm' && gender != 'f') return false;
  Declension d;
  std::string b;  // the stem before the plural's -ys
  if (EndsWith(lemma, "ys")) {
    b = Cut(lemma, "ys");
  } else if (EndsWith(lemma, "is")) {
    b = Cut(lemma, "is");
    d = Stemmed(b, {"is", "ies", "", "į", "imi", "yje", "ie", "", "", "", "", "", "", ""});
    d[2] = Softened(b) + (gender == 'm' ? "iui" : "iai");
  } else if (gender == 'f' && (EndsWith(lemma, "uo") || EndsWith(lemma, "ė"))) {
    b = Cut(lemma, EndsWith(lemma, "uo") ? "uo" : "ė") + "er";
    d = Stemmed(b, {"", "s", "iai", "į", "imi", "yje", "ie", "", "", "", "", "", "", ""});
    d[0] = lemma;
  } else {
    return false;
  }
  const std::array<const char*, 7> plural = {"ys", "", "ims", "is", "imis", "yse", "ys"};
  for (size_t i = 0; i < plural.size(); ++i) {
    if (plural[i][0] != 0) d[7 + i] = b + plural[i];
  }
  if (genitivePlural == 'i') d[8] = Softened(b) + "ių";
  if (genitivePlural == 'u' || (genitivePlural != 'i' && EndsWith(b, "er"))) d[8] = b + "ų";
  AddDeclension("n0", gender, d, "", out);
  return true;
}

bool PluralNounForms(const std::string& lemma, std::vector<Form>* out) {
  Declension d;
  char gender = 'f';
  if (EndsWith(lemma, "ai")) {
    gender = 'm';
    d = Stemmed(Cut(lemma, "ai"),
                {"", "", "", "", "", "", "", "ai", "ų", "ams", "us", "ais", "uose", "ai"});
  } else if (EndsWith(lemma, "os")) {
    d = Stemmed(Cut(lemma, "os"),
                {"", "", "", "", "", "", "", "os", "ų", "oms", "as", "omis", "ose", "os"});
  } else if (EndsWith(lemma, "ės")) {
    const std::string b = Cut(lemma, "ės");
    d = Stemmed(b, {"", "", "", "", "", "", "", "ės", "", "ėms", "es", "ėmis", "ėse", "ės"});
    d[8] = Softened(b) + "ių";
  } else {
    return false;
  }
  for (size_t i = 0; i < 7; ++i) d[i].clear();
  AddDeclension("n0", gender, d, "", out);
  return true;
}

namespace {

// Both genders of an adjective in -as, -ias, -us or -is.
bool AdjectiveDeclensions(const std::string& lemma, Declension* masculine, Declension* feminine,
                          bool plainPlural = false) {
  Declension& m = *masculine;
  Declension& f = *feminine;
  if (EndsWith(lemma, "ias")) {
    const std::string s = Cut(lemma, "ias");
    const std::string h = Hardened(s);
    m = {lemma,   s + "io", s + "iam",  s + "ią",  s + "iu",   s + "iame",  lemma,
         h + "i", s + "ių", h + "iems", s + "ius", s + "iais", s + "iuose", h + "i"};
    f = Stemmed(s, {"ia", "ios", "iai", "ią", "ia", "ioje", "ia", "ios", "ių", "ioms", "ias",
                    "iomis", "iose", "ios"});
  } else if (EndsWith(lemma, "as")) {
    const std::string b = Cut(lemma, "as");
    m = Stemmed(
        b, {"as", "o", "am", "ą", "u", "ame", "as", "i", "ų", "iems", "us", "ais", "uose", "i"});
    f = Stemmed(
        b, {"a", "os", "ai", "ą", "a", "oje", "a", "os", "ų", "oms", "as", "omis", "ose", "os"});
  } else if (EndsWith(lemma, "us")) {
    const std::string b = Cut(lemma, "us");
    const std::string s = Softened(b);
    m = {lemma,    b + "aus", s + "iam",  b + "ų",   s + "iu",   s + "iame",  lemma,
         b + "ūs", s + "ių",  b + "iems", s + "ius", s + "iais", s + "iuose", b + "ūs"};
    f = Stemmed(s, {"", "ios", "iai", "ią", "ia", "ioje", "", "ios", "ių", "ioms", "ias", "iomis",
                    "iose", "ios"});
    f[0] = f[6] = b + "i";
  } else if (EndsWith(lemma, "is")) {
    const std::string b = Cut(lemma, "is");
    // The stem before the endings that begin with 'i' + vowel, that 'i' included: "pagrindini",
    // "didžiažiedži"; after 'j' there is none ("vidujo", "vidujams").
    const std::string i = EndsWith(b, "j") ? b : Softened(b) + "i";
    if (plainPlural || EndsWith(lemma, "esnis")) {
      m = {lemma,   i + "o", i + "am",  b + "į",  i + "u",   i + "ame",  b + "i",
           b + "i", i + "ų", i + "ems", i + "us", i + "ais", i + "uose", b + "i"};
    } else {
      m = {lemma,    i + "o", i + "am",  b + "į",  i + "u",   i + "ame",  b + "i",
           i + "ai", i + "ų", i + "ams", i + "us", i + "ais", i + "uose", i + "ai"};
    }
    f = Stemmed(
        b, {"ė", "ės", "ei", "ę", "e", "ėje", "e", "ės", "", "ėms", "es", "ėmis", "ėse", "ės"});
    f[8] = i + "ų";
  } else {
    return false;
  }
  return true;
}

}  // namespace

namespace {

// Both genders of the definite forms of an adjective in -as, -ias, -us, or of one given in
// the definite -ysis.
bool DefiniteDeclensions(const std::string& lemma, Declension* masculine, Declension* feminine) {
  Declension& m = *masculine;
  Declension& f = *feminine;
  std::string s;  // the stem before the endings that begin with 'i' + vowel
  if (EndsWith(lemma, "ysis")) {
    const std::string b = Cut(lemma, "ysis");
    s = Softened(b);
    m = {lemma,         s + "iojo",     s + "iajam",     b + "įjį",  s + "iuoju",
         s + "iajame",  lemma,          s + "ieji",      s + "iųjų", s + "iesiems",
         s + "iuosius", s + "iaisiais", s + "iuosiuose", s + "ieji"};
  } else if (EndsWith(lemma, "ias")) {
    s = Cut(lemma, "ias");
    const std::string h = Hardened(s);
    m = {lemma + "is",  s + "iojo",     s + "iajam",     s + "iąjį", s + "iuoju",
         s + "iajame",  lemma + "is",   h + "ieji",      s + "iųjų", h + "iesiems",
         s + "iuosius", s + "iaisiais", s + "iuosiuose", h + "ieji"};
  } else if (EndsWith(lemma, "as")) {
    const std::string b = Cut(lemma, "as");
    m = Stemmed(b, {"asis", "ojo", "ajam", "ąjį", "uoju", "ajame", "asis", "ieji", "ųjų", "iesiems",
                    "uosius", "aisiais", "uosiuose", "ieji"});
    f = Stemmed(b, {"oji", "osios", "ajai", "ąją", "ąja", "ojoje", "oji", "osios", "ųjų", "osioms",
                    "ąsias", "osiomis", "osiose", "osios"});
    return true;
  } else if (EndsWith(lemma, "us")) {
    const std::string b = Cut(lemma, "us");
    s = Softened(b);
    m = {lemma + "is",  s + "iojo",     s + "iajam",     b + "ųjį",  s + "iuoju",
         s + "iajame",  lemma + "is",   b + "ieji",      s + "iųjų", b + "iesiems",
         s + "iuosius", s + "iaisiais", s + "iuosiuose", b + "ieji"};
  } else {
    return false;
  }
  f = Stemmed(s, {"ioji", "iosios", "iajai", "iąją", "iąja", "iojoje", "ioji", "iosios", "iųjų",
                  "iosioms", "iąsias", "iosiomis", "iosiose", "iosios"});
  return true;
}

// The stem of the comparative and superlative: "geras" → "ger", "žalias" → "žal", "gražus" →
// "graž"; "karštas" keeps its "t" before -esnis and softens it before -iausias.
bool DegreeStem(const std::string& lemma, std::string* stem) {
  if (EndsWith(lemma, "ias")) {
    *stem = Hardened(Cut(lemma, "ias"));
  } else if (EndsWith(lemma, "as") || EndsWith(lemma, "us")) {
    *stem = lemma.substr(0, lemma.size() - 2);
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool DefiniteAdjectiveForms(const std::string& lemma, std::vector<Form>* out) {
  Declension m, f;
  if (!DefiniteDeclensions(lemma, &m, &f)) return false;
  AddDeclension("a0", 'm', m, "p0y", out);
  AddDeclension("a0", 'f', f, "p0y", out);
  return true;
}

bool DegreeForms(const std::string& lemma, std::vector<Form>* out) {
  std::string stem;
  if (!DegreeStem(lemma, &stem)) return false;
  Declension m, f;
  const std::pair<std::string, const char*> degrees[] = {{stem + "esnis", "c0n"},
                                                         {Softened(stem) + "iausias", "s0n"}};
  for (const auto& [form, tail] : degrees) {
    if (!AdjectiveDeclensions(form, &m, &f)) return false;
    AddDeclension("a0", 'm', m, tail, out);
    AddDeclension("a0", 'f', f, tail, out);
  }
  return true;
}

bool AdverbForm(const std::string& lemma, std::vector<Form>* out) {
  std::string adverb;
  if (EndsWith(lemma, "ias")) {
    adverb = Cut(lemma, "as") + "ai";
  } else if (EndsWith(lemma, "as") || EndsWith(lemma, "is")) {
    adverb = lemma.substr(0, lemma.size() - 2) + "ai";
  } else if (EndsWith(lemma, "us")) {
    adverb = Softened(Cut(lemma, "us")) + "iai";
  } else {
    return false;
  }
  out->push_back({adverb, PaddedTag("r0000p")});
  return true;
}

bool AdjectiveForms(const std::string& lemma, char partOfSpeech, char numeralType,
                    std::vector<Form>* out, bool plainPlural) {
  Declension m, f;
  if (!AdjectiveDeclensions(lemma, &m, &f, plainPlural)) return false;
  const std::string head(1, partOfSpeech);
  const std::string tail = partOfSpeech == 'a' ? "p0n" : std::string("000") + numeralType;
  AddDeclension(head + "0", 'm', m, tail, out);
  AddDeclension(head + "0", 'f', f, tail, out);
  return true;
}

bool ParticipleForms(const std::string& infinitive, const std::string& present,
                     const std::string& past, std::vector<Form>* out, bool definite) {
  if (!EndsWith(infinitive, "ti") || present.size() < 2 || past.size() < 2) return false;
  const bool presentInIa = EndsWith(present, "ia");
  const char presentVowel = present.back();
  const bool pastInE = EndsWith(past, "ė");
  if ((presentVowel != 'a' && presentVowel != 'o' && presentVowel != 'i') ||
      (!pastInE && !EndsWith(past, "o"))) {
    return false;
  }
  // Tense at position 1, voice at 11, and 'l' at 13 for a declined participle; 'y' at 7 for
  // a definite one.
  // Vocatives are left out: a participle is not addressed.
  const auto add = [out](char tense, char voice, Declension m, Declension f,
                         bool isDefinite = false) {
    const std::string head = std::string("g") + tense;
    const std::string tail = std::string(isDefinite ? "00y000" : "000000") + voice + "0l";
    for (Declension* d : {&m, &f}) (*d)[6] = (*d)[13] = "";
    AddDeclension(head, 'm', m, tail, out);
    AddDeclension(head, 'f', f, tail, out);
  };
  Declension m, f;
  // Passive, past (-tas, -ta) and present (-mas, -ma): declined as adjectives in -as.
  const std::string passives[] = {Cut(infinitive, "ti") + "tas", present + "mas"};
  for (const std::string& passive : passives) {
    const char tense = &passive == &passives[0] ? 's' : 'p';
    if (!AdjectiveDeclensions(passive, &m, &f)) return false;
    add(tense, 'p', m, f);
    if (definite && DefiniteDeclensions(passive, &m, &f)) add(tense, 'p', m, f, true);
  }
  // Active past: -ęs, -usi from the past; "rašė" (present "rašo") softens to "rašiusi",
  // "nešė" (present "neša") does not: "nešusi".
  const std::string stemOfPast = past.substr(0, past.size() - (pastInE ? 2 : 1));
  const bool soft = pastInE && (presentVowel == 'o' || presentVowel == 'i');
  const std::string oblique = soft ? Softened(stemOfPast) + "ius" : stemOfPast + "us";
  m = {stemOfPast + "ęs", oblique + "io",    oblique + "iam",   oblique + "į",   oblique + "iu",
       oblique + "iame",  stemOfPast + "ęs", stemOfPast + "ę",  oblique + "ių",  oblique + "iems",
       oblique + "ius",   oblique + "iais",  oblique + "iuose", stemOfPast + "ę"};
  f = Stemmed(oblique, {"i", "ios", "iai", "ią", "ia", "ioje", "i", "ios", "ių", "ioms", "ias",
                        "iomis", "iose", "ios"});
  add('s', 'a', m, f);
  // Active present: -antis, -anti ("rašo", "dirba"), -iantis ("baigia"), -intis ("turi").
  const std::string p = presentInIa           ? Cut(present, "ia") + "ian"
                        : presentVowel == 'i' ? present.substr(0, present.size() - 1) + "in"
                                              : present.substr(0, present.size() - 1) + "an";
  m = Stemmed(p, {"tis", "čio", "čiam", "tį", "čiu", "čiame", "tis", "tys", "čių", "tiems", "čius",
                  "čiais", "čiuose", "tys"});
  f = Stemmed(p, {"ti", "čios", "čiai", "čią", "čia", "čioje", "ti", "čios", "čių", "čioms", "čias",
                  "čiomis", "čiose", "čios"});
  add('p', 'a', m, f);
  if (definite) {
    // Gerunds: "rašant", "rašius"; no gender, number or case.
    const std::string gerund(11, '0');
    out->push_back({p + "t", PaddedTag("gp" + gerund + "p")});
    out->push_back({oblique, PaddedTag("gs" + gerund + "p")});
  }
  return true;
}

bool InfinitiveMoodForms(const std::string& infinitive, std::vector<Form>* out) {
  if (!EndsWith(infinitive, "ti")) return false;
  const std::string stem = Cut(infinitive, "ti");
  const std::string i = Cut(infinitive, "i");  // "rašyt"
  // Imperative: -k, after k or g only the stem's "k" ("laukti" → "lauk", "bėgti" → "bėk").
  std::string k = stem + "k";
  if (EndsWith(stem, "k")) k = stem;
  if (EndsWith(stem, "g")) k = Cut(stem, "g") + "k";
  const struct {
    std::string form;
    const char* tag;  // number and person at 3 and 6, mood at 9
  } forms[] = {
      {stem + "čiau", "v00s00100c"},
      {i + "umei", "v00s00200c"},
      {i + "um", "v00s00200c"},
      {i + "ų", "v00s00300c"},
      {i + "ų", "v00p00300c"},
      {i + "umėme", "v00p00100c"},
      {i + "ume", "v00p00100c"},
      {i + "umėte", "v00p00200c"},
      {i + "ute", "v00p00200c"},
      {k, "v00s00200m"},
      {k + "ime", "v00p00100m"},
      {k + "ite", "v00p00200m"},
      {stem + "damas", "g0ms000000000d"},
      {stem + "dama", "g0fs000000000d"},
      {stem + "dami", "g0mp000000000d"},
      {stem + "damos", "g0fp000000000d"},
  };
  for (const auto& f : forms) out->push_back({f.form, PaddedTag(f.tag)});
  return true;
}

bool ReflexiveVerbForms(const std::string& infinitive, const std::string& present,
                        const std::string& past, std::vector<Form>* out) {
  std::vector<Form> plain;
  if (!VerbForms(infinitive, present, past, &plain) || !InfinitiveMoodForms(infinitive, &plain)) {
    return false;
  }
  for (const Form& f : plain) {
    const char mood = f.tag[9];
    const char person = f.tag[6];
    const char number = f.tag[3];
    std::string surface;
    if (mood == 'n') {
      surface = f.surface + "s";  // rašytis
    } else if (mood == 'i' || mood == 'm') {
      if (person == '3') {
        // "rašo" → "rašosi", "rašys" → "rašysis"; the future's "neš" → "nešis".
        surface = f.surface + (f.tag[1] == 'f' ? "is" : "si");
      } else if (number == 'p' && EndsWith(f.surface, "e")) {
        surface = Cut(f.surface, "e") + "ės";  // rašome → rašomės, rašykite → rašykitės
      }
    }
    if (!surface.empty()) out->push_back({surface, f.tag});
  }
  return true;
}

bool VerbForms(const std::string& infinitive, const std::string& present, const std::string& past,
               std::vector<Form>* out) {
  if (!EndsWith(infinitive, "ti")) return false;
  // Singular 1, 2, 3 and plural 1, 2 (the plural third person is the singular's).
  using Persons = std::array<std::string, 5>;
  Persons now, before, later;
  if (EndsWith(present, "ia")) {
    const std::string b = Cut(present, "ia");
    now = {b + "iu", Hardened(b) + "i", present, b + "iame", b + "iate"};
  } else if (EndsWith(present, "a")) {
    const std::string b = Cut(present, "a");
    now = {b + "u", b + "i", present, b + "ame", b + "ate"};
  } else if (EndsWith(present, "i")) {
    const std::string b = Cut(present, "i");
    now = {Softened(b) + "iu", present, present, b + "ime", b + "ite"};
  } else if (EndsWith(present, "o")) {
    const std::string b = Cut(present, "o");
    now = {b + "au", b + "ai", present, b + "ome", b + "ote"};
  } else {
    return false;
  }
  if (EndsWith(past, "o")) {
    const std::string b = Cut(past, "o");
    before = {b + "au", b + "ai", past, b + "ome", b + "ote"};
  } else if (EndsWith(past, "ė")) {
    const std::string b = Cut(past, "ė");
    before = {Softened(b) + "iau", b + "ei", past, b + "ėme", b + "ėte"};
  } else {
    return false;
  }
  std::string stem = Cut(infinitive, "ti");
  if (EndsWith(stem, "z")) stem = Cut(stem, "z") + "s";
  if (EndsWith(stem, "ž")) stem = Cut(stem, "ž") + "š";
  if (EndsWith(stem, "s") || EndsWith(stem, "š")) {
    later = {stem + "iu", stem + "i", stem, stem + "ime", stem + "ite"};
  } else {
    later = {stem + "siu", stem + "si", stem + "s", stem + "sime", stem + "site"};
  }
  out->push_back({infinitive, PaddedTag("v00000000n")});
  const std::pair<const char*, const Persons*> tenses[] = {
      {"vp0", &now}, {"vs0", &before}, {"vf0", &later}};
  for (const auto& [head, forms] : tenses) {
    const char* const persons[] = {"s001", "s002", "s003", "p001", "p002"};
    for (size_t i = 0; i < 5; ++i) {
      out->push_back({(*forms)[i],
                      PaddedTag(std::string(head) + persons[i][0] + "00" + persons[i][3] + "00i")});
    }
    out->push_back({(*forms)[2], PaddedTag(std::string(head) + "p003" + "00i")});
  }
  return true;
}

bool TableForms(const std::string& tagHead, const std::vector<std::string>& forms,
                std::vector<Form>* out) {
  if (forms.size() != 24 || tagHead.size() < 2 || tagHead.size() > kTagLength) return false;
  for (size_t i = 0; i < forms.size(); ++i) {
    if (forms[i] == "-") continue;
    std::string tag = PaddedTag(tagHead);
    tag[2] = i < 12 ? 'm' : 'f';
    tag[3] = i % 12 < 6 ? 's' : 'p';
    tag[4] = kCases[i % 6];
    out->push_back({forms[i], tag});
  }
  return true;
}

}  // namespace Ondrix::LexiconParadigms
