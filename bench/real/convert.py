#!/usr/bin/env python3
"""Turns a dictd database into the dictionary builder's text source, and a StarDict folder
written by the builder into the dictd form of the same articles (input of dictfmt -p).

  convert.py source INDEX DICT_DZ LCID ID > source.txt
  convert.py dictfmt STARDICT_BASE > articles.txt
  convert.py reverse-stardict SOURCE STARDICT_BASE OUT_BASE

Only for benchmarks: the converted data stays in the build folder."""
import gzip
import re
import struct
import sys

MAX_SENSES = 255
MAX_TITLE_UNITS = 1000
PRONUNCIATION = re.compile(r"\s+(/[^/]*/|<[^>]*>|\{[^}]*\}|\[[^\]]*\]).*$")
SENSE_NUMBER = re.compile(r"^\d+\.\s*")


def b64number(text):
    alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
    value = 0
    for c in text:
        value = value * 64 + alphabet.index(c)
    return value


def clean(text):
    return " ".join(text.replace("\t", " ").split())


def articles(index_path, dict_path):
    data = gzip.open(dict_path).read()
    seen = set()
    with open(index_path, encoding="utf-8", errors="replace") as index:
        for line in index:
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 3 or fields[0].startswith("00-database") or fields[0].startswith(
                    "00database"):
                continue
            where = (b64number(fields[1]), b64number(fields[2]))
            if where in seen:
                continue
            seen.add(where)
            text = data[where[0]:where[0] + where[1]].decode("utf-8", errors="replace")
            lines = [l for l in text.split("\n")]
            if not lines:
                continue
            title = clean(PRONUNCIATION.sub("", lines[0]))
            senses = []
            for l in lines[1:]:
                l = clean(SENSE_NUMBER.sub("", l.strip()))
                if not l or l.startswith("{") or l.startswith("["):
                    continue
                senses.extend(s.strip() for s in l.split(";") if s.strip())
            if not title or len(title) > MAX_TITLE_UNITS or title.startswith("#"):
                continue
            if not senses:
                senses = [title]
            yield title, senses[:MAX_SENSES]


def source(index_path, dict_path, lcid, ident):
    out = sys.stdout
    out.write("lcid\t%s\n" % lcid)
    out.write('description\t<resource id="%s" type="main" order="1"><name>%s</name></resource>\n' %
              (ident, ident))
    for title, senses in articles(index_path, dict_path):
        out.write("simple\t%s\t%s\n" % (title, "; ".join(senses)))


def read_stardict(base):
    idx = open(base + ".idx", "rb").read()
    data = open(base + ".dict", "rb").read()
    at = 0
    while at < len(idx):
        end = idx.index(b"\0", at)
        word = idx[at:end]
        offset, size = struct.unpack(">II", idx[end + 1:end + 9])
        at = end + 9
        yield word.decode("utf-8"), data[offset:offset + size].decode("utf-8")


def dictfmt_input(base):
    out = sys.stdout
    for word, article in read_stardict(base):
        out.write("%%h %s\n%%d\n%s\n" % (word, article))


def ascii_fold(word):
    return word.encode("utf-8").lower()


def reverse_stardict(source_path, base, out_base):
#The reverse direction of a builder source : each translation a title, holding the articles
#of the headwords it translates, as the builder's reverse records do.
    forward = dict(read_stardict(base))
    titles = {}
    with open(source_path, encoding="utf-8") as text:
        for line in text:
            fields = line.rstrip("\n").split("\t")
            if len(fields) != 3 or fields[0] != "simple":
                continue
            article = forward.get(fields[1].strip())
            if article is None:
                continue
            for sense in fields[2].split(";"):
                sense = sense.strip()
                if sense and len(sense.encode("utf-8")) <= 255:
                    titles.setdefault(sense, []).append(article)
    order = sorted(titles, key=lambda w: (ascii_fold(w), w.encode("utf-8")))
    dict_bytes = bytearray()
    idx = bytearray()
    for word in order:
        body = "".join(dict.fromkeys(titles[word])).encode("utf-8")
        idx += word.encode("utf-8") + b"\0" + struct.pack(">II", len(dict_bytes), len(body))
        dict_bytes += body
    open(out_base + ".dict", "wb").write(dict_bytes)
    open(out_base + ".idx", "wb").write(idx)
    name = out_base.rsplit("/", 1)[-1]
    open(out_base + ".ifo", "w").write(
        "StarDict's dict ifo file\nversion=2.4.2\nwordcount=%d\nidxfilesize=%d\nbookname=%s\n"
        "sametypesequence=h\n" % (len(order), len(idx), name))


def main():
    command = sys.argv[1]
    if command == "source":
        source(*sys.argv[2:6])
    elif command == "dictfmt":
        dictfmt_input(sys.argv[2])
    elif command == "reverse-stardict":
        reverse_stardict(*sys.argv[2:5])
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main()
