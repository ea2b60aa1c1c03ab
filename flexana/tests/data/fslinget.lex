# Test lexicon of the stand-in Estonian engine: lemma, POS, form code, stem, ending.
# A noun with all 29 form codes.
maja	S	sg n	maja	0
maja	S	sg g	maja	0
maja	S	sg p	maja	0
maja	S	sg ill	majja	0
maja	S	sg in	maja	s
maja	S	sg el	maja	st
maja	S	sg all	maja	le
maja	S	sg ad	maja	l
maja	S	sg abl	maja	lt
maja	S	sg tr	maja	ks
maja	S	sg ter	maja	ni
maja	S	sg es	maja	na
maja	S	sg ab	maja	ta
maja	S	sg kom	maja	ga
maja	S	adt	majja	0
maja	S	pl n	maja	d
maja	S	pl g	maja	de
maja	S	pl p	maj	u
maja	S	pl ill	maja	desse
maja	S	pl in	maja	des
maja	S	pl el	maja	dest
maja	S	pl all	maja	dele
maja	S	pl ad	maja	del
maja	S	pl abl	maja	delt
maja	S	pl tr	maja	deks
maja	S	pl ter	maja	deni
maja	S	pl es	maja	dena
maja	S	pl ab	maja	deta
maja	S	pl kom	maja	dega

# A verb, stored without "ma".
tege	V	b	tee	b
tege	V	neg o	tee	0
tege	V	o	tee	0
tege	V	ma	tege	ma
tege	V	neg	tee	0
tege	V	da	teh	a
tege	V	des	teh	es
tege	V	nud	tei	nud
tege	V	tav	teh	tav
tege	V	tud	teh	tud
tege	V	v	tege	v
tege	V	takse	teh	akse
tege	V	tagu	teh	tagu

# Adjective degrees, numerals, a pronoun, a proper noun.
suur	A	sg n	suur	0
suur	C	sg n	suurem	0
suur	U	sg n	suurim	0
kaks	N	sg n	kaks	0
teine	O	sg n	teine	0
mina	P	sg n	mina	0
Tallinn	H	sg n	Tallinn	0

# One word of each other code.
kiiresti	D		kiiresti	0
ahaa	I		ahaa	0
ja	J		ja	0
üle	K		üle	0
jne	Y		jne	0
eesti	G		eesti	0
pärani	X		pärani	0
ohoo	Z		ohoo	0

# Lemmas with boundary marks.
maja+uks	S	sg n	majauks	0
raud=tee	S	sg n	raudtee	0
kooli_maja	S	sg n	koolimaja	0

# A second reading whose lemma code page 1257 cannot hold.
kala	S	sg n	kala	0
kalaЖ	S	sg g	kala	0
