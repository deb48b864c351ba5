#pragma once

#include "platform/ui/controls/panel.h"

// The picture and name of the current module, in the room that a wide window leaves beside the page.
class ModuleBanner : public Panel
{
public:
    using Panel::Panel;

    void setModule(const QString &name, const QString &picture, const QString &summary);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    QString m_picture;
    QString m_summary;
};
