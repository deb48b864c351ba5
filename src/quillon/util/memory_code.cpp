#include "quillon/util/memory_code.h"

#include "platform/core/written_number.h"
#include "platform/data/row_store.h"
#include "quillon/util/uo_py.h"

// Typed initials are plain letters and digits: "Ｔ恤衫" is TXS, "鲁花 花生油" LHHSY and "emoji😀客户"
// EMOJIKH. A blank still parts the words, so initials are taken before it goes. They are typed on a plain
// keyboard, so any compatibility form is its plain letters or digits, as the "M2" of "钢板m²", and a
// letter with an accent is the letter.
QString memory_code::of(const QString &name, int limit)
{
    const QString capitals =
        uo_py::uf_set_firstpy(written::halfWidth(name.normalized(QString::NormalizationForm_KC)))
            .normalized(QString::NormalizationForm_D);
    QString typed;
    for (const QChar character : capitals) {
        if ((character >= u'A' && character <= u'Z') || (character >= u'0' && character <= u'9'))
            typed += character;
    }
    return limit > 0 ? typed.left(limit) : typed;
}

QString memory_code::of(const QString &name, const RowStore &rows)
{
    const Column *column = rows.column("memory_code");
    return of(name, column ? column->size : 0);
}
