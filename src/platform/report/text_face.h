#pragma once

#include <QString>

// Faces made so that the text of a PDF gives back the characters that were drawn. Noto Sans CJK, our
// standard face, maps the Kangxi radicals and the CJK radicals supplement to the very glyphs of the
// ideographs they look like, and the PDF writer names each glyph by the lowest character that reaches it:
// 金额 would read as ⾦额, and a search for 金额 would find nothing. Such a face is registered once more,
// under a family of its own, without those radicals; a text that holds a radical itself takes it from
// another face.
namespace text_face {

// The family to draw in for an installed one: the copy without radicals, registered on the first call
// for its regular and its bold face. The installed family itself where it maps no radical to a glyph or
// cannot be read.
QString familyFor(const QString &installed);

} // namespace text_face
