#include "grammar/engine/locators.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <iterator>

#include "grammar/engine/tokenizer.h"

namespace Ondrix::Grammar {

namespace {

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool IsAsciiAlnum(char16_t c) { return IsAsciiLetter(c) || (c >= u'0' && c <= u'9'); }

// A word that only code has: a command-line option ("--install", "-v"), a path ("/usr/bin",
// "~/.config", "./run") or a name holding a character that no word or number holds
// ("foo_bar", "LANG=lt", "$HOME", "jonas@pastas.lt"), or a colour's code ("#1234AF").
bool IsCodeWord(std::u16string_view word) {
  while (!word.empty() &&
         std::u16string_view(u"([{\"'„“«‘`").find(word.front()) != std::u16string_view::npos) {
    word.remove_prefix(1);
  }
  if (word.size() < 2) return false;
  if (word[0] == u'-') return word[1] == u'-' || u_isalpha(word[1]);
  if (word[0] == u'/' || word[0] == u'~' || word.substr(0, 2) == u"./") return true;
  if (word[0] == u'#' && std::all_of(word.begin() + 1, word.end(), IsAsciiAlnum)) return true;
  return word.find_first_of(u"_=\\$@<>|{}") != std::u16string_view::npos;
}

// A setting's, a value's or a command's name: ASCII letters and digits, the first a lower-case
// letter, maybe joined by single hyphens ("color-scheme", "red", "sessionId"); a label starts
// with a capital ('Baigti').
bool IsQuotedName(std::u16string_view word) {
  if (word.empty() || word[0] < u'a' || word[0] > u'z' || word.back() == u'-') return false;
  for (size_t k = 1; k < word.size(); ++k) {
    const char16_t c = word[k];
    if (!IsAsciiAlnum(c) && (c != u'-' || word[k - 1] == u'-')) return false;
  }
  return true;
}

// A file's or a constant's name in capitals: ASCII capitals and digits, two letters at least,
// maybe with a colon after them ("README", "DESCRIPTION", "UTF8", "EPSG:").
bool IsCapitalName(std::u16string_view word) {
  if (!word.empty() && word.back() == u':') word.remove_suffix(1);
  size_t letters = 0;
  for (const char16_t c : word) {
    if (c >= u'A' && c <= u'Z') {
      ++letters;
    } else if (c < u'0' || c > u'9') {
      return false;
    }
  }
  return letters >= 2;
}

// A function's call: an ASCII name right before an opening bracket ("q()", "as.name(.)").
bool IsCall(std::u16string_view word) {
  const size_t open = word.find(u'(');
  if (open == 0 || open == std::u16string_view::npos) return false;
  return IsAsciiAlnum(word[open - 1]);
}

// Text quoted with ASCII marks that is code, which keeps its own marks: a single character
// ('P'), marks alone ('..'), a name ('color-scheme', 'man'), or words of which one is code, a
// call, or names a file or a key ("apt --fix-broken install", "q()", "DESCRIPTION",
// "org.gnome.shell", "urn:ogc:def", "x/y").
bool IsQuotedCode(std::u16string_view quoted) {
  if (quoted.size() == 1) return !u_isUWhiteSpace(quoted[0]);
  if (quoted.empty() || u_isUWhiteSpace(quoted.front()) || u_isUWhiteSpace(quoted.back())) {
    return false;
  }
  if (IsQuotedName(quoted) ||
      std::all_of(quoted.begin(), quoted.end(), [](char16_t c) { return u_ispunct(c); })) {
    return true;
  }
  for (size_t at = 0; at < quoted.size();) {
    size_t end = at;
    while (end < quoted.size() && !u_isUWhiteSpace(quoted[end])) ++end;
    const std::u16string_view word = quoted.substr(at, end - at);
    if (IsCodeWord(word) || IsCapitalName(word) || IsCall(word) ||
        word.find(u'/') != std::u16string_view::npos) {
      return true;
    }
    // "org.gnome.shell", "urn:ogc:def"
    for (size_t k = 1; k + 1 < word.size(); ++k) {
      if (word[k] == u'.' && u_isalnum(word[k - 1]) && u_isalnum(word[k + 1])) return true;
      if (word[k] == u':' && IsAsciiAlnum(word[k - 1]) && IsAsciiAlnum(word[k + 1])) return true;
    }
    at = end + 1;
  }
  return false;
}

// A program's or a setting's name in ASCII letters with a capital inside ("WebBrowser").
bool IsCamelCase(std::u16string_view word) {
  if (word.size() < 4 || word[0] < u'A' || word[0] > u'Z') return false;
  bool inner = false;
  for (size_t k = 1; k < word.size(); ++k) {
    if (!IsAsciiAlnum(word[k])) return false;
    inner =
        inner || (word[k] >= u'A' && word[k] <= u'Z' && word[k - 1] >= u'a' && word[k - 1] <= u'z');
  }
  return inner;
}

// Spaces that line up a column after an option or a name ("-f  nustato", "WebBrowser    -
// Pageidaujama"), not spaces doubled between words.
bool AlignsAColumn(const CToken& token) {
  const std::u16string_view whole = *token.sentence;
  if (!token.Text().empty() || token.start - token.gapStart < 2) return false;
  size_t begin = token.gapStart;
  while (begin > 0 && !u_isUWhiteSpace(whole[begin - 1])) --begin;
  const std::u16string_view word = whole.substr(begin, token.gapStart - begin);
  return IsCodeWord(word) || IsCapitalName(word) || IsCamelCase(word);
}

// Where the eyes of an emoticon whose mouth (":(", ";-)") is at position i stand, or npos; a
// space or the text's end follows the mouth.
size_t EmoticonEyes(std::u16string_view text, size_t i) {
  if (i + 1 < text.size() && !u_isUWhiteSpace(text[i + 1])) return std::u16string_view::npos;
  size_t eyes = i;
  if (eyes > 0 && text[eyes - 1] == u'-') --eyes;
  return eyes > 0 && (text[eyes - 1] == u':' || text[eyes - 1] == u';') ? eyes - 1
                                                                        : std::u16string_view::npos;
}

bool IsEmoticonMouth(std::u16string_view text, size_t i) {
  return EmoticonEyes(text, i) != std::u16string_view::npos;
}

// The word that ends at position end: the non-white characters before it, without the
// brackets and quotation marks that open it.
std::u16string_view WordBefore(std::u16string_view text, size_t end) {
  size_t begin = end;
  while (begin > 0 && !u_isUWhiteSpace(text[begin - 1])) --begin;
  while (begin < end &&
         std::u16string_view(u"([{\"'„“«").find(text[begin]) != std::u16string_view::npos) {
    ++begin;
  }
  return text.substr(begin, end - begin);
}

// A word that a colon ends without being a label's: a drive's or an axis's letter ("C:", "x:")
// or an emoji's short code (":smile:").
bool IsColonCode(std::u16string_view word) {
  if (word.size() == 1) return IsAsciiLetter(word[0]);
  return word.size() >= 2 && word[0] == u':' &&
         std::all_of(word.begin() + 1, word.end(), [](char16_t c) {
           return IsAsciiAlnum(c) || c == u'_' || c == u'+' || c == u'-';
         });
}

// A number: digits, maybe with a decimal comma or point inside ("1,5", "0.25").
bool IsNumber(std::u16string_view word) {
  return !word.empty() && u_isdigit(word.front()) && u_isdigit(word.back()) &&
         std::all_of(word.begin(), word.end(),
                     [](char16_t c) { return u_isdigit(c) || c == u',' || c == u'.'; });
}

// Text quoted in Lithuanian marks that ends with a space of its own: marks alone, a prefix to
// type ("„-- “", "„# “", "„> “"); with letters or digits it is prose or a name ("„ žodis “",
// "„/etc/apt “").
bool QuotesAPrefix(std::u16string_view whole, size_t spaceStart) {
  const size_t open = whole.find_last_of(u"„“", spaceStart);
  if (open == std::u16string_view::npos || whole[open] != u'„') return false;
  const std::u16string_view quoted = whole.substr(open + 1, spaceStart - open - 1);
  return std::none_of(quoted.begin(), quoted.end(),
                      [](char16_t c) { return u_isalnum(c) || u_isUWhiteSpace(c); });
}

// Whether the ASCII quotation marks before position end leave two or more open: a mark after
// white space, a bracket or the start opens a quotation, any other closes one.
bool TwoAsciiQuotationsOpen(std::u16string_view whole, size_t end) {
  size_t open = 0;
  for (size_t k = 0; k < end; ++k) {
    if (whole[k] != u'"') continue;
    if (k == 0 || u_isUWhiteSpace(whole[k - 1]) ||
        std::u16string_view(u"([{„").find(whole[k - 1]) != std::u16string_view::npos) {
      ++open;
    } else if (open > 0) {
      --open;
    }
  }
  return open >= 2;
}

// Spans that the patterns take for faults but that are code or names: spaces that line up a
// column, a full stop after a space that begins a word or a number (".ttf", ".1"), an
// emoticon's eyes after a space (" ;)"), a colon likewise (":parinktis"), a full stop after a
// label's colon, a mark after a drive's colon ("C:,"), a colon spaced between numbers ("6 : 2"),
// spaces quoted as a prefix ("„-- “"), and an empty quoted text inside brackets, between commas
// or standing alone ('[""]', '("", "")', 'laukas "" tuščias') or two quotations that close at
// once ('"AB "Grigeo""'), which is no doubled closing mark.
bool IsCode(const CToken& token) {
  if (AlignsAColumn(token)) return true;
  constexpr std::u16string_view kWhite = u" \t\u00A0";
  constexpr size_t npos = std::u16string_view::npos;
  const std::u16string_view text = token.Text();
  const std::u16string_view whole = *token.sentence;
  const char16_t after = token.end < whole.size() ? whole[token.end] : u'\0';
  // A space between code and a mark keeps the mark out of the code: "--install ?", "/usr/bin .".
  const size_t space = static_cast<size_t>(
      std::find_if(text.begin(), text.end(), [](char16_t c) { return u_isUWhiteSpace(c); }) -
      text.begin());
  if (space > 0 && space < text.size() && IsCodeWord(text.substr(0, space))) return true;
  // An ASCII mark opening a quoted command, option or character ("'apt --fix-broken install'",
  // "'P'"), or a backquote opening code that a backquote closes ("`ls`").
  if (!text.empty() && (text.back() == u'\'' || text.back() == u'`') && token.end >= 2 &&
      u_isUWhiteSpace(whole[token.end - 2])) {
    const size_t close = whole.find_first_of(u"'`", token.end);
    if (close != std::u16string_view::npos && close > token.end &&
        ((text.back() == u'`' && whole[close] == u'`') ||
         IsQuotedCode(whole.substr(token.end, close - token.end)))) {
      return true;
    }
  }
  // An apostrophe for the century left out of a year: "nuo '90-ųjų", "’05 m.".
  if (!text.empty() && (text.back() == u'\'' || text.back() == u'’') &&
      token.end + 2 <= whole.size() && u_isdigit(whole[token.end]) &&
      u_isdigit(whole[token.end + 1]) &&
      (token.end + 2 == whole.size() ||
       (!u_isdigit(whole[token.end + 2]) && whole[token.end + 2] != text.back()))) {
    return true;
  }
  // A dash alone between quotation marks or brackets is named, not used: "„—“", "(—)".
  if (text == u"—" && token.start > 0 &&
      std::u16string_view(u"„“\"'([").find(whole[token.start - 1]) != std::u16string_view::npos &&
      std::u16string_view(u"“”\"')]").find(after) != std::u16string_view::npos) {
    return true;
  }
  if (text.size() >= 2 && text.back() == u'.' && u_isUWhiteSpace(text[text.size() - 2]) &&
      u_isalnum(after)) {
    return true;
  }
  // The eyes of an emoticon after its space: "neužskaitytas ;)".
  if (text.size() >= 2 && (text.back() == u';' || text.back() == u':') &&
      u_isUWhiteSpace(text[text.size() - 2])) {
    size_t mouth = token.end;
    if (mouth < whole.size() && whole[mouth] == u'-') ++mouth;
    if (mouth < whole.size() && (whole[mouth] == u')' || whole[mouth] == u'(') &&
        IsEmoticonMouth(whole, mouth)) {
      return true;
    }
  }
  // An ellipsis after a comma stands for the items of a list left out ("coliai, mm, ...").
  if (text.size() >= 3 && text.back() == u'.' && u_isUWhiteSpace(text[text.size() - 2]) &&
      text[text.size() - 3] == u',' && whole.substr(token.end, 2) == u"..") {
    return true;
  }
  // Brackets around white space alone are a box to tick in a form: "( ) taip", "[ ] ne".
  if (const size_t closer = text.find_last_not_of(kWhite);
      closer != npos && closer + 1 == text.size()) {
    const size_t pair = std::u16string_view(u")]}").find(text[closer]);
    const size_t inside = token.start + closer;
    size_t begin = inside;
    while (begin > 0 && u_isUWhiteSpace(whole[begin - 1])) --begin;
    if (pair != npos && begin < inside && begin > 0 && whole[begin - 1] == u"([{"[pair]) {
      return true;
    }
  }
  // A mark that begins a run of marks holding a symbol names them: "ženklai !?#".
  if (text.size() >= 2 && std::u16string_view(u".?!;").find(text.back()) != npos &&
      u_isUWhiteSpace(text[text.size() - 2])) {
    size_t end = token.end;
    while (end < whole.size() && !u_isUWhiteSpace(whole[end]) && !u_isalnum(whole[end])) ++end;
    if (whole.substr(token.end, end - token.end).find_first_of(u"#$%&*+=<>@^~|\\") != npos) {
      return true;
    }
  }
  // A mark after a conjunction, or before one that another mark follows, apart from them,
  // before a closing bracket or the sentence going on in lower case, is named, not used:
  // "* ir ? simboliai", "(* ir ?)", "ženklai ! ir @" (not "Kas čia ? ir ką").
  if (text.size() >= 3 && (text.back() == u'?' || text.back() == u'!') &&
      u_isUWhiteSpace(text[text.size() - 2]) &&
      (after == u')' || (u_isUWhiteSpace(after) && token.end + 1 < whole.size() &&
                         !u_isupper(whole[token.end + 1])))) {
    const auto isConjunction = [](std::u16string_view word) {
      for (const std::u16string_view conjunction : {u"ir", u"ar", u"arba", u"bei"}) {
        if (word == conjunction) return true;
      }
      return false;
    };
    size_t next = token.end + 1;
    while (next < whole.size() && u_isalpha(whole[next])) ++next;
    if (isConjunction(text.substr(0, text.size() - 2)) ||
        (u_isUWhiteSpace(after) && next + 1 < whole.size() && u_isUWhiteSpace(whole[next]) &&
         u_ispunct(whole[next + 1]) &&
         isConjunction(whole.substr(token.end + 1, next - token.end - 1)))) {
      return true;
    }
  }
  // A colon after a space that begins a word is an option's name (":parinktis").
  if (text.size() >= 3 && text[text.size() - 2] == u':' && u_isUWhiteSpace(text[text.size() - 3]) &&
      u_isalnum(text.back())) {
    return true;
  }
  // A label quoted with its colon ends the sentence: "laukelyje Kam:.".
  if (text == u":." && (after == u'\0' || u_isUWhiteSpace(after))) return true;
  // A mark after the colon of a drive or an emoji's code: "diskuose C:, D:", ":smile:,".
  if (text.size() == 2 && text[0] == u':' && IsColonCode(WordBefore(whole, token.start))) {
    return true;
  }
  // A colon between numbers, spaced, divides or gives a ratio: "6 : 2", "mastelis 1 : 50 000".
  if (u_isdigit(after)) {
    const size_t space = text.find_first_of(kWhite);
    const size_t colon = text.find_first_not_of(kWhite, space);
    if (space != npos && colon != npos && text[colon] == u':' && colon + 1 < text.size() &&
        text.find_first_not_of(kWhite, colon + 1) == npos && IsNumber(WordBefore(text, space))) {
      return true;
    }
  }
  // Spaces quoted with their mark: a blank "„ “", and the space that ends a quoted prefix of
  // marks ("„-- “", "„# “").
  if (const size_t mark = text.find_first_not_of(kWhite);
      mark != npos && mark + 1 < text.size() && text.find_first_not_of(kWhite, mark + 1) == npos) {
    const size_t at = token.start + mark;
    if (at > 0 && u_isUWhiteSpace(whole[at - 1])) {
      if (text[mark] == u'„' && after == u'“') return true;
      if (text[mark] == u'“') {
        size_t spaceStart = at;
        while (spaceStart > 0 && u_isUWhiteSpace(whole[spaceStart - 1])) --spaceStart;
        if (QuotesAPrefix(whole, spaceStart)) return true;
      }
    }
  }
  if (text == u"\"\"") {
    const char16_t before =
        token.gapStart == token.start && token.start > 0 ? whole[token.start - 1] : u' ';
    if (u_isUWhiteSpace(before) && (after == u'\0' || u_isUWhiteSpace(after) || u_ispunct(after))) {
      return true;
    }
    // Two quotations closed at once: "AB "Grigeo"".
    if (!u_isUWhiteSpace(before) && TwoAsciiQuotationsOpen(whole, token.start)) return true;
    return std::u16string_view(u"[({=,").find(before) != std::u16string_view::npos ||
           std::u16string_view(u"])},").find(after) != std::u16string_view::npos;
  }
  return false;
}

// Closing brackets doubled ("))") where as many brackets are open close nested ones.
bool ClosesNestedBrackets(std::u16string_view text, size_t open) {
  return text.size() >= 2 && text.size() <= open &&
         text.find_first_not_of(u')') == std::u16string_view::npos;
}

}  // namespace

void COtherErrorLocator::ProcessToken(const CToken& token) {
  const std::u16string_view text = token.Text();
  if (token.type == TokenType::kPunctuation && text == u"(") ++openBrackets_;
  if (token.type == TokenType::kPunctuation && text == u")" && openBrackets_ > 0) --openBrackets_;
  // "“" after a space while a "„" is open closes that quotation: a space too many, not a
  // foreign opening mark ("„ Kontūrai “").
  const auto mark =
      std::find_if(text.begin(), text.end(), [](char16_t c) { return !u_isUWhiteSpace(c); });
  const bool closesQuotation = openQuotations_ > 0 && mark != text.end() && *mark == u'“';
  for (const char16_t c : text) {
    if (c == u'„') ++openQuotations_;
    if (c == u'“' && openQuotations_ > 0) --openQuotations_;
  }
  if (token.type != TokenType::kTypoSpan || IsCode(token)) return;
  if (ClosesNestedBrackets(text, openBrackets_)) {
    openBrackets_ -= text.size();
    return;
  }
  const std::u16string_view gap = token.GapText();
  std::u16string gapAndText;
  for (const auto& [pattern, rule] : rules_) {
    if (closesQuotation && pattern == kForeignOpeningQuotePattern) continue;
    const CRegex* regex = patterns_.Find(pattern);
    if (!regex) return;  // a rejected pattern ends this token
    size_t g = 0;
    auto replaced = regex->ReplaceAll(text, rule.pair.second);
    if (!replaced || *replaced == text) {
      if (gapAndText.empty()) gapAndText.append(gap).append(text);
      replaced = regex->ReplaceAll(gapAndText, rule.pair.second);
      if (!replaced || *replaced == gapAndText) continue;
      g = gap.size();
    }
    const auto start = static_cast<uint32_t>(token.start - g);
    const auto length = static_cast<uint32_t>(token.end - token.start + g);
    pending_.push_back(std::make_unique<CSimpleError>(start, length, rule.message, Code(), 0,
                                                      SuggestionPair{rule.pair.first, *replaced}));
    return;
  }
}

size_t COtherErrorLocator::ReportErrors(ErrorList* errors) {
  openBrackets_ = 0;
  openQuotations_ = 0;
  const size_t count = pending_.size();
  errors->insert(errors->end(), std::make_move_iterator(pending_.begin()),
                 std::make_move_iterator(pending_.end()));
  pending_.clear();
  return count;
}

COCPErrorLocator::Role COCPErrorLocator::RoleOf(const CToken& token) const {
  const std::u16string_view text = token.Text();
  if (text.empty()) return Role::kNone;
  // A bracket alone between quotation marks is named, not used: "„[“", "\"(\"".
  const std::u16string_view whole = *token.sentence;
  if (text.size() == 1 && token.start > 0 && token.end < whole.size() &&
      std::u16string_view(u"„“\"'«‘").find(whole[token.start - 1]) != std::u16string_view::npos &&
      std::u16string_view(u"“”\"'»’").find(whole[token.end]) != std::u16string_view::npos) {
    return Role::kNone;
  }
  if (token.type == TokenType::kPunctuation) {
    // A colon right after a word ends the word ("(paprastai C:)"): a bracket after it is no
    // emoticon's mouth but closes one. An emoticon's eyes stand apart (":(", "ačiū :)").
    if (const size_t eyes = EmoticonEyes(whole, token.start);
        eyes != std::u16string_view::npos &&
        !(text[0] == closing_ && eyes > 0 && u_isalnum(whole[eyes - 1]))) {
      return Role::kNone;
    }
    if (text[0] == opening_) return Role::kOpens;
    return text[0] == closing_ ? Role::kCloses : Role::kNone;
  }
  if (token.type != TokenType::kTypoSpan && token.type != TokenType::kBuiltInSpan) {
    return Role::kNone;
  }
  // A span may hold an opener or a closer ("žodis )", a list marker " 5)" that closes
  // "(kodas 5)", a closer before a spaced comma "maža) , "); one that holds both ("(2013)") is
  // a pair of its own.
  const bool opens = text.find(opening_) != std::u16string_view::npos;
  const bool closes = text.find(closing_) != std::u16string_view::npos;
  if (opens == closes) return Role::kNone;
  return opens ? Role::kOpens : Role::kCloses;
}

void COCPErrorLocator::ProcessToken(const CToken& token) {
  rest_ = token.sentence;
  restStart_ = token.end;
  const Role role = RoleOf(token);
  if (role == Role::kOpens) {
    openers_.push_back(token.start);
  } else if (role == Role::kCloses && !openers_.empty()) {
    Close();
  }
}

void COCPErrorLocator::Close() { openers_.pop_back(); }

size_t COCPErrorLocator::ReportErrors(ErrorList* errors) {
  // The tokenizer ends a sentence after an abbreviation before a capital, also inside
  // brackets ("(angl. Cookies)", "(21 val. Lietuvos (Vilniaus) laiku)"): a closer that comes
  // first after the sentence, in the same range, or that closes the bracket soon after on its
  // line, past brackets nested in it, closes what is still open.
  if (!openers_.empty() && rest_ && restStart_ < rest_->size()) {
    const size_t next =
        rest_->find_first_of(std::u16string{opening_, closing_}, static_cast<size_t>(restStart_));
    if (next != std::u16string::npos &&
        ((*rest_)[next] == closing_ ||
         CTokenizer::ClosedLaterOnLine(*rest_, restStart_, opening_, closing_))) {
      Close();
    }
  }
  rest_.reset();
  const size_t count = openers_.size();
  for (auto opener = openers_.rbegin(); opener != openers_.rend(); ++opener) {
    errors->push_back(std::make_unique<CSimpleError>(static_cast<uint32_t>(*opener), 1, message_,
                                                     Code(), 1, SuggestionPair{explanation_, u""}));
  }
  openers_.clear();
  return count;
}

void CSingleCloseErrorLocator::Close() { openers_.clear(); }

}  // namespace Ondrix::Grammar
