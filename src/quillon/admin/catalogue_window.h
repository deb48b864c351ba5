#pragma once

#include "platform/ui/controls/button.h"
#include "platform/ui/data_view.h"
#include "platform/ui/window.h"

// What the windows over the function catalogue share: the modules, and the functions of the one clicked.
class CatalogueWindow : public Window
{
    Q_OBJECT

public:
    DataView *dw_1; // modules
    DataView *dw_2; // functions

protected:
    CatalogueWindow(Kind kind, const QString &title, const QSize &size, const QString &functionList);

    void opened() override;

    DataView *makeList(const QString &definition);
    Button *makeButton(int x, int y, const QString &text, std::function<void()> clicked);
    // A click on a row of the master highlights it and fills the detail list by that row's key. Where the
    // detail holds edits, mayDrop() is asked first, and the click changes nothing when it gives false.
    static void link(DataView &master, const QString &key, DataView &detail,
                     std::function<bool()> mayDrop = {});
    // Asked before a click on another module drops edits of the functions; without it they go.
    std::function<bool()> functionsMayGo;

    // Does `checks`, writes the lists in order, then does `further`, and commits. Only then are their rows
    // marked as saved; on any failure everything is rolled back and the edits stay. `checks` and `further`
    // may refuse().
    CommitOutcome saveTogether(std::initializer_list<DataView *> lists,
                               const std::function<bool()> &further = {},
                               const std::function<bool()> &checks = {});
    // Within a save: it does not go through, for this reason, which is told once the work is rolled back,
    // so that no lock waits on the box.
    bool refuse(const QString &why);
    // Tells a save that was not stored in one box: its refusal, the database's words where no list has
    // shown them, or `failed`. Gives whether it was stored.
    bool told(const CommitOutcome &outcome, const QString &failed = "保存失败");

private:
    // What is still to be said of a save that was not stored; empty where it has been said.
    QString untold(const QString &failed) const;

    QString m_refusal;
    bool m_listTold = false; // a list has refused a text, and said why
    std::optional<DbError> m_listFailure;
};
