#include "quillon/util/memory_code.h"

#include "platform/core/written_number.h"
#include "platform/data/row_store.h"
#include "quillon/util/uo_py.h"

// Typed initials are plain letters without blanks: "Ｔ恤衫" is TXS and "鲁花 花生油" LHHSY. A blank still
// parts the words, so initials are taken before it goes. They are typed on a plain keyboard, so any
// compatibility form is its plain letters or digits, as the "M2" of "钢板m²".
QString memory_code::of(const QString &name, int limit)
{
    QString capitals =
        uo_py::uf_set_firstpy(written::halfWidth(name.normalized(QString::NormalizationForm_KC)));
    capitals.removeIf([](QChar character) { return character.isSpace(); });
    const std::u32string initials = capitals.toStdU32String();
    return QString::fromStdU32String(limit > 0 ? initials.substr(0, size_t(limit)) : initials);
}

QString memory_code::of(const QString &name, const RowStore &rows)
{
    const Column *column = rows.column("memory_code");
    return of(name, column ? column->size : 0);
}
