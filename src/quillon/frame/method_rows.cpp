/*
 * Reads the methods that the role holds of one function and turns the rows into toolbar buttons
 * and main menu items. load fills the rows; the other methods only read them, by row numbers that
 * start at 1, so before a load they find nothing to show. Both faces carry the row's event name
 * and use the method's letter as the key, and a row without a letter gets no menu item.
 */
#include "quillon/frame/method_rows.h"

#include "context/context.h"
#include "platform/core/picture_table.h"
#include "platform/db/server_action.h"
#include "platform/ui/dialogs.h"
#include "quillon/menus/m_frame.h"
#include "quillon/util/string_functions.h"
#include "sordin/toolbar/qvx_nvo_toolbar_button.h"
#include "sordin/toolbar/qvx_vo_toolbar.h"

MethodRows::MethodRows() : RowStore("ds_method", &sqlca()) {}

bool MethodRows::load(const QString &funcid)
{
    // The id is bound as a number; text that is not one becomes 0.
    if (retrieve({context().gs_roleid, funcid.toLongLong(), context().gi_sysid}).failed())
        return false;
    // A misspelt picture only leaves its button blank, so whoever added the row is told here.
    for (int row = 1; row <= rowCount(); ++row) {
        const QString picture = text(row, "uppict");
        // An unknown picture goes to the log only, and the load still succeeds.
        if (!f_str_isnull(picture) && pictureFile(picture).isEmpty())
            qWarning().noquote()
                << QString("pub_t_funcmeth: method %1 of function %2 names the unknown picture %3")
                       .arg(letter(row), funcid, picture);
    }
    return true;
}

void MethodRows::databaseError(const DbError &error)
{
    if (server_action::toBeTold(error))
        dialogs::message("提示", error.text, dialogs::Icon::Warning);
}

QString MethodRows::letters() const
{
    QString all;
    for (int row = 1; row <= rowCount(); ++row)
        all += letter(row);
    return all;
}

QString MethodRows::firstListLetters() const
{
    QString listed;
    for (int row = 1; row <= rowCount(); ++row) {
        if (text(row, "tabseq").startsWith('1'))
            listed += letter(row);
    }
    return listed;
}

void MethodRows::addButtons(qvx_vo_toolbar &toolbar, const std::function<Menu *(const QString &)> &menuFor,
                            int firstSeparatedRow) const
{
    for (int row = 1; row <= rowCount(); ++row) {
        // With the default of 2 the first row never has a line before it. A row that is not
        // visible draws no line either, yet its button is still added below.
        if (row >= firstSeparatedRow && integer(row, "visible") == 1 && integer(row, "spacenum") > 0)
            toolbar.of_addline();
        const QString event = text(row, "method");
        const QString hint = text(row, "hint");
        Menu *menu = event.startsWith("menu") ? menuFor(event) : nullptr;
        // The hint is cut after its first comma: "Save,Store the bill" gives "Store the bill".
        // Without a comma indexOf gives -1, so mid(0) keeps the whole hint.
        const int index = toolbar.of_add(text(row, "uppict"), text(row, "methname"), event,
                                         hint.mid(hint.indexOf(',') + 1), menu, menu);
        // Alt and the method's letter press the button, as the catalogue lists it.
        if (auto *button = dynamic_cast<qvx_nvo_toolbar_button *>(toolbar.of_getobj(index));
            button && !letter(row).isEmpty())
            button->ic_letter = letter(row).front();
    }
}

QString MethodRows::bindOperationItems() const
{
    QString bound;
    for (int row = 1; row <= rowCount(); ++row) {
        // A row that is passed over adds no letter, so the result can be shorter than letters().
        if (bindOperationItem(row))
            bound += letter(row);
    }
    return bound;
}

bool MethodRows::bindOperationItem(int row) const
{
    const QString key = letter(row);
    const QString name = text(row, "methname");
    const QString event = text(row, "method");
    m_frame *mainMenu = m_frame::current();
    Menu *operation = mainMenu && !key.isEmpty() ? mainMenu->operationItem(key.front()) : nullptr;
    // Everything is checked before the item is touched, so a row that is refused leaves the item
    // as it was.
    if (!operation || integer(row, "visible") != 1 || f_str_isnull(name) || f_str_isnull(event))
        return false;

    const QString picture = text(row, "uppict");
    // Name "Save" and letter S give "Save[&S]", a tab and "ALT+S".
    operation->text = name + "[&" + key + "]\tALT+" + key;
    operation->tag = event;
    operation->help = text(row, "micohelp");
    operation->checked = integer(row, "ischeck") == 1;
    operation->visible = operation->enabled = true;
    // An ordernum of 3 becomes order 8. The first row has a space of 1 whatever its spacenum says.
    operation->toolbar = {.picture = picture,
                          .text = text(row, "hint") + "  (ALT+" + key + ')',
                          .order = item(row, "ordernum").toInt() + 5,
                          .space = row == 1 ? 1 : item(row, "spacenum").toInt(),
                          .visible = !f_str_isnull(picture),
                          .downPicture = picture};
    return true;
}
