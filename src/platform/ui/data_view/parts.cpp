/*
 * Enters check box and radio button states through the cell editor, where a toggle compares the
 * row's present value with the element's on code.
 */
#include "platform/ui/data_view/parts.h"

#include "platform/report/band_painter.h"
#include "platform/report/row_look.h"

namespace dataview {

void Parts::chooseState(const QString &data)
{
    if (!editor.isChangeable())
        return;
    editor.offer(data, data);
    if (editor.accept() != CellEditor::Verdict::Accepted)
        editor.discard();
    cursor.settle();
}

void Parts::toggleCheckBox()
{
    // Dereferenced without a test, so the editor must stand on an element here.
    const Element &element = *editor.element();
    const bool checked = matchesCode(RowLook(view, editor.row()).item(element), element.edit.on);
    chooseState(QString(checked ? element.edit.off : element.edit.on));
}

bool Parts::currentStyleIs(EditStyle::Kind kind) const
{
    return editor.element() && editor.element()->edit.kind == kind;
}

} // namespace dataview
