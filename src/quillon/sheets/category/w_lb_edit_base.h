#pragma once

#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "quillon/sheets/numbering/numbering_rule.h"

#include <memory>

class Button;
class CategoryRow;
class dw_keysearch;
namespace server_action {
struct State;
}

// The dialog that edits the one row of the CategoryRow it is opened with. After saving a new category it
// goes on to the next one beside it. Closing it asks about an edit, and undoes whatever is not saved.
class w_lb_edit_base : public Window
{
    Q_OBJECT

public:
    dw_keysearch *dw_browse;
    Button *cb_1;
    Button *cb_2;

    Q_INVOKABLE virtual void ue_postopen() {}
    // What the user typed or changed, not what the dialog proposed itself.
    bool holdsUserEdits() const;

protected:
    // The form has the result set of the caller's row.
    w_lb_edit_base(const QString &form, QString table);

    void opened() override;
    bool closeQuery() override;
    // Tells the caller what was committed; `recoded` when the category's code has changed.
    virtual void wf_aftersave(bool isNew, bool recoded);

    dw_keysearch *dw_cx; // hidden; looks for the same code
    CategoryRow *idw_parm = nullptr;
    const QString is_max_tbl;

private:
    void connectForm();
    void proposeCode(int defaultLength);
    void save();
    bool followsParentCode();
    bool hasRequiredValues();
    bool hasUniqueCode();
    bool refuse(const QString &column, const QString &text, dialogs::Icon icon = dialogs::Icon::Information);
    bool commitCategory(bool isNew);
    bool hasNewCode() const;
    std::optional<QString> sameNamedSibling() const;
    void settledAsStored(bool isNew, bool recoded);
    void startNextCategory();
    QString field(const QString &column) const;
    QList<Value> shownValues() const; // of the current row

    NumberingRule m_rule;
    QList<Value> m_asOffered;                        // the row as the dialog put it before the user
    bool m_closing = false;                          // saving on the way out
    std::weak_ptr<server_action::State> m_settledIn; // the step that found a lost save stored
};
