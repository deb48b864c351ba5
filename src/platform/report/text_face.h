#pragma once

#include <QString>

// Faces made so that the text of a PDF gives back the characters that were drawn. Noto Sans CJK, our
// standard face, maps the radicals, ideographs of extension A and compatibility ideographs to the very
// glyphs of the ideographs they look like, and the PDF writer names each glyph by the lowest character
// that reaches it: 金额 would read as ⾦额 and 白乳胶 as 白乳㬵, and a search for them would find nothing.
// Such a face is registered once more, under a family of its own, in which each of those glyphs is
// reached by the ideograph of the unified block alone; a text that holds one of the others takes it from
// another face.
namespace text_face {

// The family to draw in for an installed one: the copy, registered on the first call for its regular and
// its bold face. The installed family itself where no ideograph glyph has two characters or it cannot be
// read.
QString familyFor(const QString &installed);

} // namespace text_face
