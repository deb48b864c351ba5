#pragma once

#include "platform/ui/controls/list_box.h"

// A list whose items stand side by side, each a large picture over its label.
class ListView : public ListBox
{
public:
    explicit ListView(QWidget *parent) : ListBox(parent)
    {
        setViewMode(IconMode);
        setMovement(Static);
        setResizeMode(Adjust);
        setIconSize({32, 32});
    }

    QStringList pictures;

    // The picture counts from 1. Gives the new item's number.
    int appendItem(const QString &label, int picture) { return append(label, pictures.value(picture - 1)); }
};
