#include "quillon/lists/complain.h"

#include "platform/ui/data_view.h"
#include "platform/ui/dialogs.h"

bool complain(DataView &list, const QString &text, int row, const QString &column)
{
    dialogs::message("提示", text);
    list.scrollToRow(row);
    list.setCurrentColumn(column);
    list.setFocus();
    return false;
}
