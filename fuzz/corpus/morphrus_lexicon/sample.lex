# Sample lexicon of the stand-in Russian engine (our own, small): lexeme id, lemma, form,
# word class, flag, grammatical information, mark.
100	дом	дом	7	0	0	0
100	дом	дома	7	0	0x1000	0
100	дом	дому	7	0	0x2000	0
100	дом	дома	7	0	0x0800	0
200	читать	читать	1	0	0	0
200	читать	читает	1	0	28	0
800	новый	новый	25	0	0x0200	0
800	новый	новая	25	0	0x0400	0
