#pragma once

#include "platform/ui/controls/panel.h"

// Shows a picture by name, centred and as large as fits without distortion.
class Picture : public Panel
{
    Q_OBJECT

public:
    explicit Picture(QWidget *parent, const QString &picture = {});

    QString picture() const { return m_picture; }
    void setPicture(const QString &picture);
    // Fills the whole control, whatever the picture's proportions.
    void setStretched(bool stretched);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_picture;
    bool m_stretched = false;
};
