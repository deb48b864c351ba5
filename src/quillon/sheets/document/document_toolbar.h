#pragma once

#include <QStringList>

#include <functional>

class Menu;
class MethodRows;
class qvx_nvo_toolbar_obj;
class qvx_vo_toolbar;

// Which buttons of a document window can be pressed. A button's meaning follows from its position among all
// methods of the function, separators included, whichever of them the operator's role holds.
class DocumentToolbar
{
public:
    explicit DocumentToolbar(qvx_vo_toolbar &bar) : m_bar(bar) {}

    void addMethods(const MethodRows &granted, const QString &funcid,
                    const std::function<Menu *(const QString &)> &menuFor);
    void addCloseButton();

    void showEditing();
    void showViewing(int currentRow, int rowCount);
    // Whether the role has a button for the event, and that is enabled.
    bool offers(const QString &event) const;

private:
    void loadPositions(const QString &funcid);
    qvx_nvo_toolbar_obj *buttonFor(const QString &event) const;
    void enable(int position, bool enabled);

    qvx_vo_toolbar &m_bar;
    QStringList m_events; // by position; empty for a separator
};
