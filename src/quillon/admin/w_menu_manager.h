#pragma once

#include "platform/ui/controls/line_edit.h"
#include "quillon/admin/catalogue_window.h"

// The administrator's window over modules, functions and their methods. What it saves, it grants to the
// built-in roles.
class w_menu_manager : public CatalogueWindow
{
    Q_OBJECT

public:
    w_menu_manager();

    DataView *dw_3;  // methods
    LineEdit *sle_1; // the id of the function whose methods are imported

    // The next free document kind number; nothing when it cannot be read.
    static std::optional<qint64> wf_getmaxid();

protected:
    void opened() override;
    void resized(int width, int height) override;
    bool keyPressed(const KeyPress &key) override;
    bool closeQuery() override;

private:
    void addListEvents();
    bool yieldToOpenInstance();
    Value selectedFunction();

    // Asks whether the edits that the list would lose are to be saved, and saves them if so. False keeps
    // them.
    bool offerToSave(DataView &list);
    bool saveFunctions(std::initializer_list<DataView *> lists);
    CommitOutcome writeFunctions(std::initializer_list<DataView *> lists, const std::function<bool()> &first);
    static QString refusalOfId(qint64 funcid, const QString &change, const QStringList &places);
    void addFunction();
    void deleteFunction();

    void addMethod();
    void deleteMethod();
    bool saveMethods();
    // `asAsked` checks, before anything is written, that a deletion takes what its question named.
    CommitOutcome writeMethods(QList<qint64> functions, const std::function<bool()> &asAsked = {});
    void importMethods();

    static std::optional<QString> readWhatGoesWith(qint64 funcid, const QString &letter);
    static std::optional<QString> whatGoesWith(qint64 funcid, const QString &letter);
    bool stillGoesWith(qint64 funcid, const QString &letter, const QString &asked);
    static bool confirmDeletion(const QString &what, const QString &dependents, const DataView *written);
};
