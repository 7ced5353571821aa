// Glyph rows of the generator's block font, one string of 7 rows of 5 bits.
#pragma once

struct Glyph5x7 {
    char ch;
    unsigned char rows[7];
};

extern const Glyph5x7 kFont5x7[];
extern const int kFont5x7Count;
