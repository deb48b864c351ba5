#pragma once

#include "platform/ui/data_view.h"
#include "tabrel/decoration/uo_dataview.h"

// A data view with line numbers, skin colours, titles above its header and columns added at run time.
class vo_dataview : public DataView
{
public:
    explicit vo_dataview(QWidget *parent, const QString &definitionName = {});

    void of_showlinenumber(bool ab_show);
    void of_setskinfile(const QString &as_skinfile);
    void of_setcolor(uo_dataview::SkinColor ai_msg, ColorCode al_color);
    void of_sethovercolor(ColorCode al_clr);
    void of_settipwindow(QWidget *window);
    static void of_about();

    // Font sizes are points and heights pixels. It gives the title's number, from 1.
    int of_addtitle(const QString &as_title, const QString &as_fontname, int ai_fontsize, int ai_titleheight);
    void of_modifytitle(int ai_title, const QString &as_title, const QString &as_fontname, int ai_fontsize);
    // Over the columns "a,b,c", in place of a title that those had. False when one of them is not shown.
    bool of_setspantitle(const QString &as_columns, const QString &as_title, const QString &as_fontname,
                         int ai_fontsize, int ai_height);

    // Sorts in the direction "A" or "D", and says so in the column's header.
    void of_sort(const QString &as_column, const QString &as_type);
    // The type is one of a definition's, without its size. The view starts afresh, without rows; a
    // SELECT has to give the new column too before the next retrieve.
    bool of_addcolumn(const QString &as_columnname, const QString &as_type, int ai_size);
};
