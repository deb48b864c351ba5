/*
 * Turns toolbar settings into changes of the strip's Look. Each setter copies the current Look,
 * alters its own part and hands the copy to setLook, so what the other setters chose is kept.
 */
#include "quillon/frame/u_cst_toolbarstrip.h"

void u_cst_toolbarstrip::of_additem(const QString &text, const QString &picture, const QString &tip)
{
    addButton(text, picture, tip);
}

void u_cst_toolbarstrip::of_setsize(int pixels)
{
    Look changed = look();
    // Zero or less clears the picture size instead of setting one.
    changed.picture = pixels > 0 ? std::optional(pixels) : std::nullopt;
    setLook(changed);
}

void u_cst_toolbarstrip::of_setstyle(int style)
{
    Look changed = look();
    changed.textBelow = style == TextBelow    ? std::optional(true)
                        : style == TextBeside ? std::optional(false)
                                              : std::nullopt;
    setLook(changed);
}

void u_cst_toolbarstrip::of_displaytext(bool shown)
{
    Look changed = look();
    changed.textShown = shown;
    setLook(changed);
}

void u_cst_toolbarstrip::of_settheme(const QString &theme)
{
    // The top and bottom colour of each theme. Names are lowered before the lookup, so a key added
    // here must be in lower case.
    static const QHash<QString, std::pair<QColor, QColor>> themes = {
        {"blue", {QColor(0xfb, 0xfd, 0xff), QColor(0xe6, 0xee, 0xf9)}},
        {"silver", {QColor(0xfc, 0xfc, 0xfc), QColor(0xe4, 0xe6, 0xea)}},
        {"olive", {QColor(0xfb, 0xfc, 0xf4), QColor(0xe6, 0xeb, 0xd2)}}};
    const auto found = themes.find(theme.toLower());
    if (found == themes.end())
        return;
    Look changed = look();
    std::tie(changed.top, changed.bottom) = *found;
    setLook(changed);
}

#include "moc_u_cst_toolbarstrip.cpp"
