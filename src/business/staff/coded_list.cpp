#include "business/staff/coded_list.h"

#include "platform/ui/geometry.h"

REGISTER_WINDOW(w_person);
REGISTER_WINDOW(w_dept);

CodedList::CodedList(const QString &definition, int kind, const QString &codeColumn,
                     const QString &nameColumn)
    : EditableList({.definition = definition,
                    .kind = kind,
                    .required = {codeColumn, nameColumn},
                    .nameColumn = nameColumn}),
      m_codeColumn(codeColumn)
{
    // The dock makes it a document when it is opened as a function.
    setKind(Kind::Modal);
    setOpensMaximized(false);
    units::resize(this, 3000, 1700);

    dw_browse->typeenter.replace([this, moveOn = dw_browse->typeenter.handler()] {
        const bool isEditing = dw_browse->hasPendingText() || dw_browse->hasChanges();
        if (!ib_select || isEditing)
            return moveOn();
        ue_select();
        return true;
    });
}

void CodedList::ue_preopen()
{
    if (ib_select) {
        is_select_col = m_codeColumn;
        setWindowTitle(is_funcname);
        centerOnScreen();
    }
    EditableList::ue_preopen();
}

// A picker takes new rows, but a key pressed while choosing must not overwrite a stored one.
void CodedList::reload()
{
    if (ib_select) {
        for (Element &element : dw_browse->modifyDefinition().elements) {
            if (element.kind == Element::Kind::Column)
                element.protect = {false, "not isnull(id)"};
        }
    }
    EditableList::reload();
}

// The opener must not be given a code that the database lacks.
void CodedList::returnRow(int row)
{
    const quint64 chosen = dw_browse->rowId(row);
    if (dw_browse->ue_save() != 0)
        return;
    if (const int savedRow = dw_browse->rowOfId(chosen); savedRow > 0)
        EditableList::returnRow(savedRow);
}

#include "moc_coded_list.cpp"
