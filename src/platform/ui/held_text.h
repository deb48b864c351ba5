#pragma once

#include <QTextDocument>

// The text of a box of lines as the box holds it, each line break a '\n'. The document's own plain text
// would make a line break of a line separator and a blank of a no-break space, and so hide them from the
// check of what a text may hold.
inline QString heldText(const QTextDocument &document)
{
    return document.toRawText().replace(QChar::ParagraphSeparator, u'\n');
}
