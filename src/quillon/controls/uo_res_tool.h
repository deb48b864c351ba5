#pragma once

#include <QPointer>
#include <QWidget>

#include <array>

class Button;

// A bar of fifteen text buttons for the everyday commands of a list window. The host shows and enables
// them by their letters, which wf_ini() packs from the left in a fixed order, and a click triggers the
// button's event on the window that the bar was placed on, at once; a window without it ignores it.
class uo_res_tool : public QWidget
{
    Q_OBJECT

public:
    struct Command {
        const char *name;
        char letter;
        const char *text;
        const char *tag;
        const char *bitmap; // for the host: the bar shows texts only
        const char *tooltip;
        int x;
        int y;
        int width; // 0: a command button's usual width
        int tabOrder;
        const char *event;
    };
    // In the order of the buttons' creation.
    static const std::array<Command, 15> commands;
    static constexpr char placementOrder[] = "GQSADRIEVPOBTFC";

    explicit uo_res_tool(QWidget *parent);

    // Shows, enables and packs the buttons whose letters the text holds (case counts) and hides and
    // disables the others; `ai_width` is not used.
    void wf_ini(const QString &as_parm, int ai_width);
    void wf_setenable(bool ab_enabled, const QString &as_para);

    Button *button(char letter) const;
    Button *button(const QString &name) const;

private:
    std::array<Button *, 15> m_buttons{};
    QPointer<QWidget> iw_parent;
};
