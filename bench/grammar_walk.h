// Walking paragraphs through the grammar library's exports as a host does: our own
// sentences, a new engine, and one walk that times each sentence.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "grammar/engine/exports.h"
#include "platform/locale.h"

namespace Ondrix::Bench {

// Our own sentences; a few carry typographic faults so that errors are read too.
inline const char* const kSentences[] = {
    "Rytą į mokyklą ėjome pro seną parką, kuriame žydėjo liepos, o vaikai jau žaidė prie "
    "fontano ir garsiai juokėsi iš balandžių.",
    "Kaina 5kg obuolių šiandien buvo didesnė nei praėjusią savaitę, todėl pirkome mažiau, "
    "bet užtat nusipirkome kriaušių.",
    "Mokytoja paprašė perskaityti trečią skyrių ir parašyti trumpą rašinį apie gamtą, "
    "medžius, upes ir paukščius mūsų krašte.",
    "Vakare visa šeima susirinko prie stalo , o senelis ilgai pasakojo apie savo jaunystę "
    "kaime ir sunkius darbus laukuose.",
    "Traukinys į Kauną išvyko vėluodamas, nes naktį smarkiai snigo, keliai buvo slidūs, o "
    "stotyje trūko darbuotojų.",
    "Jis sakė «labas» kiekvienam sutiktam kaimynui, nors daugelis jo visai nepažinojo ir tik "
    "nustebę linktelėdavo galva.",
    "Bibliotekoje (antrame aukšte) galima rasti senų laikraščių, žemėlapių ir nuotraukų "
    "rinkinį, kurį surinko vietos mokytojai.",
    "Tai — ne pirmas kartas, kai upė pavasarį išsiliejo ir apsėmė pakrantės pievas, "
    "daržus ir net kelis senus tiltus.",
    "Per atostogas aplankėme tris pilis, du muziejus ir vieną labai gražų ežerą, prie kurio "
    "praleidome visą savaitgalį.",
    "Kompiuteris užstrigo vos paleistas, todėl teko jį perkrauti net kelis kartus, kol "
    "pagaliau pavyko išsaugoti darbą.",
};

inline std::string Paragraph(size_t bytes) {
  std::string text;
  for (size_t i = 0; text.size() < bytes; ++i) {
    std::string sentence;
    Ondrix::ToCodePage(1257, Ondrix::Utf8ToUtf16(kSentences[i % std::size(kSentences)]), &sentence);
    text += sentence + " ";
  }
  text.resize(bytes);
  return text;
}

inline uint16_t NewEngine() {
  char name[40];
  unsigned char init[16] = {};
  char* namePointer = name;
  std::memcpy(init + 8, &namePointer, sizeof namePointer);
  uint16_t id = 0;
  GramInit(&id, nullptr, init);
  return id;
}

// One walk over the paragraph; appends each sentence's time in microseconds.
inline size_t Walk(uint16_t id, const std::string& paragraph, std::vector<double>* micros) {
  const auto end = static_cast<uint16_t>(paragraph.size());
  const char* text = paragraph.data();
  unsigned char block[24] = {};
  unsigned char buffer[1788];
  uint16_t start = 0;
  size_t sentences = 0;
  while (start < end) {
    const auto before = std::chrono::steady_clock::now();
    unsigned char input[16] = {};
    std::memcpy(input, &end, 2);
    std::memcpy(input + 2, &start, 2);
    std::memcpy(input + 8, &text, sizeof text);
    const int32_t rc = GramCheck(id, 1, nullptr, input, block);
    uint16_t length, errors;
    std::memcpy(&length, block + 2, 2);
    std::memcpy(&errors, block + 10, 2);
    if (rc == 1) {
      for (uint16_t i = 0; i < errors; ++i) GramGetError(nullptr, nullptr, block, i, buffer);
    }
    GramFreeGrb(nullptr, block);
    micros->push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - before)
            .count());
    ++sentences;
    if (length == 0) break;
    start = static_cast<uint16_t>(start + length);
  }
  return sentences;
}

inline void ReportWalk(benchmark::State& state, std::vector<double>& micros, size_t sentences) {
  std::sort(micros.begin(), micros.end());
  const double p50 = micros.empty() ? 0 : micros[micros.size() / 2];
  const double p95 = micros.empty() ? 0 : micros[micros.size() * 95 / 100];
  state.counters["sentences/s"] =
      benchmark::Counter(static_cast<double>(sentences), benchmark::Counter::kIsRate);
  state.counters["sentences/walk"] =
      static_cast<double>(sentences) / static_cast<double>(state.iterations());
  state.counters["p50_ms"] = p50 / 1000.0;
  state.counters["p95_ms"] = p95 / 1000.0;
}

}  // namespace Ondrix::Bench
