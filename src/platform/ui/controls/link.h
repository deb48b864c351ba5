#pragma once

#include "platform/ui/controls/label.h"

// An underlined text. A click hands its address to the desktop, if it has one.
class Link : public Label
{
    Q_OBJECT

public:
    explicit Link(QWidget *parent, const QString &text = {}, const QString &url = {});

    QString url;
};
