#pragma once

#include <cstddef>

// The TrueType font every text of the game is drawn with, compiled into the
// executable so that the game needs no font file at run time. The bytes are the
// whole font file; kEmbeddedFontSize is their count.
extern const unsigned char kEmbeddedFont[];
extern const std::size_t kEmbeddedFontSize;
