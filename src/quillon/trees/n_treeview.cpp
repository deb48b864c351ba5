#include "quillon/trees/n_treeview.h"

#include "context/context.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/unanswered_commit.h"
#include "platform/ui/window.h"

n_treeview::n_treeview(QWidget *parent)
    : DataTree(parent, {.rootData = "0",
                        .pictures = {"Custom087!", "Custom088!", "Custom039!", "Custom050!", "Library5!",
                                     "LibraryOpen!", "Window!", "RunWindow!"},
                        .pictureColumnTypes = {ColumnType::Long},
                        .unknownItemResult = -1})
{
    if (const Window *host = DataTree::of_getparentwindow())
        is_corpshort = host->windowTitle();
    of_insertroot();
}

int n_treeview::bind(const QString &dataObject, const QStringList &columns, const ValueList &arguments)
{
    dialogs::message("", "1");
    return DataTree::bind(dataObject, columns, arguments) < 0 ? -1 : 1;
}

// The root is there before the rows are, and has lost its expander if it was opened meanwhile.
void n_treeview::openRoot()
{
    if (firstChild(il_rhdl) == 0)
        of_populatelevel(il_rhdl);
    DataTree::openRoot();
}

void n_treeview::ue_save()
{
    if (!ids_buffer.hasDefinition())
        return;
    const auto notSaved = [] { dialogs::message("错误信息", "数据未能保存!", dialogs::Icon::Stop); };
    if (!ids_buffer.write()) {
        sqlca().rollback();
        notSaved();
        return;
    }
    sqlca().commit().match(
        [this] {
            ids_buffer.markSaved();
            dialogs::message("提示信息", "数据保存成功!");
            retrieveAgain();
        },
        [&] {
            sqlca().rollback();
            dialogs::message("ERROR", sqlca().error().text);
            // A commit found not stored has said all, and is no fault of the program's.
            if (!sqlca().error().unanswered)
                notSaved();
        },
        // The next step finds out.
        [] { unanswered_commit::tellNotKnown(sqlca()); });
}

#include "moc_n_treeview.cpp"
