#pragma once

#include "platform/ui/controls/button.h"

// A command button with a picture, before its text if it has one.
class PictureButton : public Button
{
    Q_OBJECT

public:
    explicit PictureButton(QWidget *parent, const QString &text = {}, const QString &picture = {});

    void setPicture(const QString &picture);

protected:
    void resizeEvent(QResizeEvent *event) override;
};
