#include "quillon/sheets/lookup/name_columns.h"

#include "platform/data/row_store.h"

namespace name_columns {

void showName(RowStore &form, const QString &codeColumn, int inset)
{
    const Element *code = form.object(codeColumn);
    if (!code || !code->visible || !form.object(codeColumn + "_mc"))
        return;
    const QRect place(code->x, code->y, code->width, code->height);
    Element &name = form.modify(codeColumn + "_mc");
    name.visible = true;
    name.x = place.x() + inset;
    name.y = place.y();
    name.width = place.width() - inset;
    form.modify(codeColumn).visible = false;
}

void showCode(RowStore &form, const QString &codeColumn)
{
    // When neither shows, the layout has hidden the field.
    const Element *name = form.object(codeColumn + "_mc");
    if (!name || !name->visible)
        return;
    form.modify(codeColumn + "_mc").visible = false;
    form.modify(codeColumn).visible = true;
}

} // namespace name_columns
