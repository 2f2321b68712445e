#pragma once

// Counts of what this process asks the font libraries for. A test or benchmark that links
// support/font_sorts.cpp counts them; its executable must export its symbols (ENABLE_EXPORTS)
// for the libraries' calls to come through here.

// How often this process has asked fontconfig for a font's list of faces (FcFontSort): Tk asks
// once for every font it makes, and never for a font that it shares.
int font_sorts();

// How many of those lists are still held: Tk destroys a font's list when it frees the font, so
// this counts the fonts that Tk holds in its cache.
int fonts_held();

// How often this process has asked fontconfig to choose faces for a font at all: the sorts
// above, and the single best matches (FcFontMatch) that a font opened through Xft alone asks
// for.
int fonts_chosen();

// How many fonts this process has opened through Xft (XftFontOpenPattern, or XftFontOpenInfo
// from a description of the font made before), and how many it has closed again (XftFontClose):
// Tk's fonts and those made only to measure in alike. A font that is open holds its face and the
// glyphs rendered in it.
int xft_fonts_opened();
int xft_fonts_closed();

// How many of the faces that fontconfig chose as single best matches (FcFontMatch) are still
// held: by whoever asked for them, by the fonts opened in them, or by the references taken on
// them since (FcPatternReference), which the last FcPatternDestroy gives up.
int matched_faces_held();
