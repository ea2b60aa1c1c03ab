# Sample lexicon of the stand-in Estonian engine (our own, small): lemma, part of speech,
# form code, stem, ending ("0" for none). Verbs are stored without "ma".
maja	S	sg n	maja	0
maja	S	sg g	maja	0
maja	S	sg p	maja	0
maja	S	sg in	maja	s
maja	S	pl n	maja	d
maja	S	pl g	maja	de
tege	V	b	tee	b
tege	V	ma	tege	ma
tege	V	da	teh	a
tege	V	nud	tei	nud
suur	A	sg n	suur	0
ja	J		ja	0
