/*
 * Writes a number in base 26 without a zero, last letter first.
 */
#include "quillon/transfer/f_columname.h"

QString f_columname(int i)
{
    QString letters;
    // 28 gives "B", then 27 / 26 = 1 gives "A": "AB".
    for (; i > 0; i = (i - 1) / 26)
        letters.prepend(QChar('A' + (i - 1) % 26));
    return letters;
}
