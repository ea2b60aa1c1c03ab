#!/usr/bin/env python3
"""Accuracy of the shipped grammar rules on proofread text.

grammar_accuracy.py --build BUILD --text SENTENCES [--lexicon-tsv TSV] [--lexicon-fst FST]
                    [--per-kind N] [--seed S] [--show N] [--real-errors FILE]

BUILD is a build folder with gramhost, reg and bin/grammar (a test or release build); the
lexicon's word list (grammar-lexicon.tsv, written by lexicon-paradigms) gives the readings
and forms the injection uses. Nothing is timed: speed is bench_grammar's.

1. False alarms: every line of SENTENCES (one proofread sentence a line, code page 1257
   letters only; others are skipped) goes through gramhost with the rules and lexicon of
   BUILD/bin/grammar; every report counts as a false alarm. Printed per message, per 1,000
   sentences. Proofread text still holds errors of its own: with --real-errors, a report whose
   sentence and marked text stand on a line of FILE ("sentence<TAB>marked text", judged by
   a reader) counts apart as a real error, and the rest as false alarms.
2. Recall: errors injected into the same sentences, one per sentence, at most N per kind:
   - agreement: an adjective, participle or determiner pronoun directly before a noun that it
     agrees with (both of the lexicon, readings from the word list lexicon-paradigms wrote)
     is replaced by a form of the same lemma that differs in gender, number or case and has
     no reading agreeing with the noun;
   - lower-case start: the first word of a sentence in lower case; a second sentence that
     starts in lower case after a first one ("A. b ...");
   - capital: a lexicon word after a lower-case word, capitalised;
   - preposition case: a noun right after a preposition (PREPOSITIONS), in a case that the
     preposition governs, with the modifiers between them that agree with it, is put into a
     case that the preposition never takes (the lexicon's forms of the same lemmas); neither
     the noun's nor a modifier's new form may have a reading in a governed case.
   A kind's share counts the sentences where a report marks the injected word and offers
   the original text (the word with its noun for agreement, the noun group for a
   preposition's case) as a replacement.
"""
import argparse
import collections
import itertools
import os
import random
import re
import subprocess
import sys
import tempfile

CASES = "ngdal"

# The cases each preposition governs (n g d a i l). Those spelt like words of another kind
# in most of their uses ("per" too, "apie" about a number, "po to") still qualify: only a
# noun group in a governed case follows them in the injection.
PREPOSITIONS = {
    "g": ("iš", "nuo", "prie", "be", "dėl", "iki", "ligi", "tarp", "vietoj", "vietoje", "šalia",
          "netoli", "link", "ant", "virš", "anot", "pasak", "abipus", "anapus", "šiapus",
          "greta", "arti", "vidury", "viduryje", "išilgai", "skersai"),
    "a": ("į", "per", "pagal", "apie", "prieš", "palei", "pas", "pro", "aplink"),
    "i": ("su", "sulig"),
    "ga": ("už",),
    "gi": ("ties",),
    "gai": ("po",),
}
GOVERNS = {p: cases for cases, preps in PREPOSITIONS.items() for p in preps}


def encodable(text):
    try:
        text.encode("cp1257")
        return True
    except UnicodeEncodeError:
        return False


def run_gramhost(build, registry, sentences):
    """Per sentence: list of (message, start, length, [replacements])."""
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "in.txt")
        with open(path, "w", encoding="utf-8") as f:
            for s in sentences:
                f.write(s + "\n")
        env = dict(os.environ, ONDRIX_REGISTRY_DIR=registry,
                   ASAN_OPTIONS="intercept_tls_get_addr=0:detect_leaks=0")
        out = subprocess.run([os.path.join(build, "bin", "gramhost"), "--rules",
                              os.path.join(build, "bin", "grammar", "gramrules.grm"), path],
                             env=env, capture_output=True, text=True, check=True).stdout
    results = []
    current = None
    entry = re.compile(r'^entry \d+ kind=(\d+) start=(\d+) length=(\d+) text="(.*)" '
                       r'replacement="(.*)"$')
    for line in out.splitlines():
        if line.startswith("paragraph "):
            results.append([])
            continue
        if line.startswith("error "):
            current = None
            continue
        m = entry.match(line)
        if not m or not results:
            continue
        kind, start, length, text, repl = m.groups()
        if current is None:
            current = [text if kind == "0" else "", int(start), int(length), []]
            results[-1].append(current)
        if kind == "2":
            current[3].append(repl)
    if len(results) != len(sentences):
        sys.exit("gramhost gave %d paragraphs for %d sentences" % (len(results), len(sentences)))
    return results


def load_lexicon(path, vocabulary):
    """Readings of the words in vocabulary, and every form of their lemmas (two passes, so
    that a lexicon of millions of lines needs little memory)."""
    readings = collections.defaultdict(list)  # surface -> [(lemma, tag)]
    lemmas = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) == 3 and parts[0] in vocabulary:
                readings[parts[0]].append((parts[1], parts[2]))
                lemmas.add(parts[1])
    forms = {}  # (lemma, tag) -> surface
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) == 3 and parts[1] in lemmas:
                forms.setdefault((parts[1], parts[2]), parts[0])
                if parts[0] not in readings or (parts[1], parts[2]) not in readings[parts[0]]:
                    readings[parts[0]].append((parts[1], parts[2]))
    return readings, forms


def agrees(t1, t2):
    return t1[2] == t2[2] and t1[3] == t2[3] and t1[4] == t2[4]


def modifier_kind(tag):
    if tag[0] == "a":
        return "adjective"
    if tag[0] == "g":
        return "participle"
    if tag[0] == "p" and len(tag) > 12 and tag[12] == "d":
        return "pronoun"
    return None


WORD = re.compile(r"[^\W\d_]+(?:-[^\W\d_]+)*", re.UNICODE)


def inject_agreement(sentence, readings, forms, rng):
    """Candidates: (kind, feature, new sentence, start, original word, new word, noun)."""
    words = [(m.start(), m.end(), m.group()) for m in WORD.finditer(sentence)]
    found = []
    for (s1, e1, w1), (s2, e2, w2) in zip(words, words[1:]):
        if sentence[e1:s2] != " ":
            continue
        if not w1.islower() or not w2.islower():
            continue
        r1 = [r for r in readings.get(w1, []) if modifier_kind(r[1])]
        r2 = [r for r in readings.get(w2, []) if r[1][0] == "n"]
        pairs = [(a, b) for a in r1 for b in r2 if agrees(a[1], b[1]) and b[1][4] not in "iv"]
        if len(pairs) != 1:
            continue  # only clear cases: one agreeing reading pair
        (lemma, tag), (_, ntag) = pairs[0]
        kind = modifier_kind(tag)
        for feature, pos, values in (("gender", 2, "mf"), ("number", 3, "sp"), ("case", 4, CASES)):
            options = [v for v in values if v != tag[pos]]
            rng.shuffle(options)
            for v in options:
                t = tag[:pos] + v + tag[pos + 1:]
                new = forms.get((lemma, t))
                if not new or new == w1:
                    continue
                if any(agrees(r[1], ntag) for r in readings.get(new, []) if modifier_kind(r[1])):
                    continue
                found.append((kind, feature, sentence[:s1] + new + sentence[e1:], s1, w1, new,
                              w2))
                break
    return found


def declines(tag):
    """A noun, adjective, participle or pronoun: position 4 holds its case."""
    return tag[0] in "nagp"


def inject_preposition_case(sentence, readings, forms, rng):
    """Candidates: (new sentence, group start, new group, original group)."""
    words = [(m.start(), m.end(), m.group()) for m in WORD.finditer(sentence)]
    found = []
    for i, (ps, pe, prep) in enumerate(words):
        governed = GOVERNS.get(prep.lower())
        if not governed or not (prep.islower() or ps == 0):
            continue
        group, nouns = [], []
        for s1, e1, w in words[i + 1:i + 4]:
            if sentence[(group[-1][1] if group else pe):s1] != " " or not w.islower():
                break
            group.append((s1, e1, w))
            nouns = [r for r in readings.get(w, []) if r[1][0] == "n" and r[1][4] in governed]
            if nouns:
                break
        if not group or not nouns:
            continue
        # The noun's reading in a governed case that every modifier before it agrees with;
        # only clear cases: one such reading (of one lemma or of several spelt alike).
        fits = []
        for noun in nouns:
            mods = []
            for _, _, w in group[:-1]:
                m = [r for r in readings.get(w, []) if modifier_kind(r[1]) and agrees(r[1], noun[1])]
                if len(m) != 1:
                    break
                mods.append(m[0])
            else:
                fits.append(mods + [noun])
        if len({tuple(t for _, t in f) for f in fits}) != 1:
            continue
        options = [c for c in "ngdail" if c not in governed]
        rng.shuffle(options)
        new = None
        for case, chosen in itertools.product(options, fits):
            new = []
            for (lemma, tag), (_, _, w) in zip(chosen, group):
                form = forms.get((lemma, tag[:4] + case + tag[5:]))
                if not form or form == w or any(declines(t) and t[4] in governed
                                                for _, t in readings.get(form, [])):
                    new = None
                    break
                new.append(form)
            if new:
                break
        if new:
            start, end = group[0][0], group[-1][1]
            text = " ".join(new)
            found.append((sentence[:start] + text + sentence[end:], start, text,
                          sentence[start:end]))
    return found


def restores(text, reports, original):
    """Whether one suggestion of each of some of the reports, applied together, gives back
    the original text (a group's words may be mended by one report or by one each)."""
    reports = sorted((e for e in reports if e[3]), key=lambda e: e[1])
    for n in range(1, len(reports) + 1):
        for chosen in itertools.combinations(reports, n):
            if any(a[1] + a[2] > b[1] for a, b in zip(chosen, chosen[1:])):
                continue  # overlapping reports are not applied together
            for repls in itertools.product(*(e[3] for e in chosen)):
                out, at = [], 0
                for e, r in zip(chosen, repls):
                    out += [text[at:e[1]], r]
                    at = e[1] + e[2]
                if "".join(out) + text[at:] == original:
                    return True
    return False


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--text", required=True)
    ap.add_argument("--lexicon-tsv")
    ap.add_argument("--lexicon-fst", help="another 1063_a.fst than BUILD/bin/grammar's")
    ap.add_argument("--per-kind", type=int, default=300)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--show", type=int, default=0, help="print up to N examples per rule/kind")
    ap.add_argument("--real-errors", help="reports judged real errors of the text (see above)")
    args = ap.parse_args()
    build = os.path.abspath(args.build)
    tsv = args.lexicon_tsv or os.path.join(build, "data", "grammar", "grammar-lexicon.tsv")
    rng = random.Random(args.seed)

    with open(args.text, encoding="utf-8") as f:
        lines = [l.strip() for l in f if l.strip()]
    sentences = [l for l in lines if encodable(l)]
    print("sentences: %d read, %d in code page 1257" % (len(lines), len(sentences)))

    with tempfile.TemporaryDirectory() as registry:
        subprocess.run([os.path.join(build, "bin", "reg"), "add",
                        "HKLM\\SOFTWARE\\Wow6432Node\\Ondrix\\Morphology\\1063", "/v", "LexFile",
                        "/t", "REG_SZ", "/d",
                        args.lexicon_fst or os.path.join(build, "bin", "grammar", "1063_a.fst"),
                        "/f"], env=dict(os.environ, ONDRIX_REGISTRY_DIR=registry),
                       check=True, capture_output=True)
        base = run_gramhost(build, registry, sentences)
        real = set()
        if args.real_errors:
            with open(args.real_errors, encoding="utf-8") as f:
                real = {tuple(l.rstrip("\n").split("\t", 1)) for l in f if "\t" in l}
        by_rule = collections.Counter()
        real_by_rule = collections.Counter()
        examples = collections.defaultdict(list)
        for s, errs in zip(sentences, base):
            for msg, start, length, repl in errs:
                marked = s[start:start + length]
                if (s, marked) in real:
                    real_by_rule[msg] += 1
                    continue
                by_rule[msg] += 1
                examples[msg].append("%s  [%s] -> %s" % (s, marked, "|".join(repl)))
        total = sum(by_rule.values())
        if real:
            found = sum(real_by_rule.values())
            print("\nreal errors of the text: %d reports on %d judged (%s)" % (
                found, len(real), ", ".join("%s %d" % kv for kv in real_by_rule.most_common())))
        print("\nfalse alarms: %d reports in %d sentences = %.1f per 1,000 sentences"
              % (total, len(sentences), 1000.0 * total / len(sentences)))
        for msg, n in by_rule.most_common():
            print("  %6.1f  %4d  %s" % (1000.0 * n / len(sentences), n, msg))
            for e in examples[msg][:args.show]:
                print("           " + e)

        vocabulary = {w for s in sentences for w in WORD.findall(s)}
        vocabulary |= {w.lower() for w in vocabulary}
        readings, forms = load_lexicon(tsv, vocabulary)
        # The order and each sentence's injection depend on the seed and the sentence alone,
        # so a change of rules that adds or removes a false alarm moves the sample little.
        order = list(range(len(sentences)))
        rng.shuffle(order)
        clean = [i for i in order if not base[i]]
        cases = []  # (kind, sentence, start, marked word, expected replacement)
        counts = collections.Counter()

        def take(kind):
            if counts[kind] >= args.per_kind:
                return False
            counts[kind] += 1
            return True

        for i in clean:
            s = sentences[i]
            own = random.Random("%d:%s" % (args.seed, s))
            candidates = inject_agreement(s, readings, forms, own)
            own.shuffle(candidates)
            for kind, feature, new, start, w1, neww, noun in candidates:
                k = "%s %s" % (kind, feature)
                if take(k):
                    cases.append((k, new, start, len(neww), w1 + " " + noun))
                    break
        for i in clean:
            s = sentences[i]
            m = WORD.match(s)
            if m and m.group()[0].isupper() and m.group()[1:].islower() and take("lower-case start"):
                low = m.group()[0].lower() + m.group()[1:]
                cases.append(("lower-case start", low + s[m.end():], 0, len(low), m.group()))
        for a, b in zip(clean, clean[1:]):
            first, second = sentences[a], sentences[b]
            m = WORD.match(second)
            if not (first.endswith(".") and m and m.group()[1:].islower() and
                    m.group()[0].isupper()):
                continue
            if take("lower-case start after a sentence"):
                low = m.group()[0].lower() + m.group()[1:]
                start = len(first) + 1
                cases.append(("lower-case start after a sentence",
                              first + " " + low + second[m.end():], start, len(low), m.group()))
        for i in clean:
            s = sentences[i]
            words = [(m.start(), m.group()) for m in WORD.finditer(s)]
            for (s0, w0), (s1, w1) in zip(words, words[1:]):
                if s1 == 0 or not w0.islower() or not w1.islower() or len(w1) < 3:
                    continue
                if s[s1 - 1] != " " or not any(t[25] == "k" for _, t in readings.get(w1, [])):
                    continue
                if take("capital"):
                    cap = w1[0].upper() + w1[1:]
                    cases.append(("capital", s[:s1] + cap + s[s1 + len(w1):], s1, len(cap), w1))
                break

        for i in clean:
            s = sentences[i]
            own = random.Random("%d:preposition:%s" % (args.seed, s))
            candidates = inject_preposition_case(s, readings, forms, own)
            if candidates and take("preposition case"):
                new, start, text, _ = own.choice(candidates)
                cases.append(("preposition case", new, start, len(text), s))

        results = run_gramhost(build, registry, [c[1] for c in cases])
        found = collections.Counter()
        right = collections.Counter()
        total_kind = collections.Counter()
        misses = collections.defaultdict(list)
        for (kind, text, start, length, expected), errs in zip(cases, results):
            total_kind[kind] += 1
            hit = [e for e in errs if e[1] <= start < e[1] + e[2] or start <= e[1] < start + length]
            if hit:
                found[kind] += 1
            if kind == "preposition case":
                ok = restores(text, hit, expected)
            else:
                ok = any(expected in r.split(" ") or expected in r or r == expected
                         for e in hit for r in e[3])
            if ok:
                right[kind] += 1
            elif len(misses[kind]) < args.show:
                misses[kind].append("%s  -> %s" % (text, hit))
        print("\ninjected errors: found / found with the right suggestion (% of injected)")
        agreement = [0, 0, 0]
        for kind in sorted(total_kind):
            n = total_kind[kind]
            print("  %-36s %4d injected  %5.1f%% found  %5.1f%% right" %
                  (kind, n, 100.0 * found[kind] / n, 100.0 * right[kind] / n))
            if kind.split()[0] in ("adjective", "participle", "pronoun"):
                agreement[0] += n
                agreement[1] += found[kind]
                agreement[2] += right[kind]
            for m in misses[kind]:
                print("           miss: " + m)
        if agreement[0]:
            print("  %-36s %4d injected  %5.1f%% found  %5.1f%% right" %
                  ("all agreement", agreement[0], 100.0 * agreement[1] / agreement[0],
                   100.0 * agreement[2] / agreement[0]))


if __name__ == "__main__":
    main()
