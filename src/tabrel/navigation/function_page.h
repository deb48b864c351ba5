#pragma once

#include "platform/ui/data_view.h"

// The middle of the navigation page: a grid of functions or the designed page of a module, drawn to fill
// the room it has. On a designed page the objects that stand for a function hold its id in their tag.
class FunctionPage : public DataView
{
public:
    explicit FunctionPage(QWidget *parent);

    bool isGrid() const { return definition().style == Definition::Style::Across; }
    // Greys and disarms the objects of a designed page whose function is not among these rows.
    void markGrants(const RowStore &granted);
    bool offers(qint64 funcid) const;
    // The function that a text or picture of a designed page stands for, or 0.
    qint64 functionAt(const Hit &hit) const;

protected:
    void definitionChanged() override;
    void mouseMoved(const Hit &hit) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fit();
    void frameCard(qint64 funcid);

    Definition m_design;
    qint64 m_framed = 0;
};
