#include "quillon/lists/dw_keysearch.h"

#include "context/context.h"
#include "platform/core/ini.h"
#include "platform/db/server_action.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/unanswered_commit.h"
#include "platform/ui/window.h"
#include "quillon/lists/list_export.h"
#include "quillon/lists/plain_look.h"
#include "quillon/transfer/f_sc_xls2dw.h"
#include "quillon/transfer/pub_w_process.h"
#include "quillon/transfer/uf_save_dw_as_excel.h"
#include "quillon/util/string_functions.h"

namespace {

void showProgress(const QString &step, int percent)
{
    pub_w_process::advance(step, *Decimal(percent).dividedBy(100));
}

void removeColorsWithProgress(RowStore &list)
{
    static const QHash<int, int> percentAfterObjects = {{50, 60}, {100, 70}, {180, 80}, {280, 90}};
    const WaitPointer waiting;
    showProgress("正在设置字体颜色", 10);
    showProgress("去除字体彩色", 40);
    plain_look::removeColors(list, plain_look::Hidden::Keep, [](int objects) {
        if (percentAfterObjects.contains(objects))
            showProgress("字体设为黑色", percentAfterObjects[objects]);
    });
    showProgress("设置完成", 100);
    pub_w_process::end();
}

} // namespace

dw_keysearch::dw_keysearch(QWidget *parent, const QString &definitionName)
    : SearchList(parent, RowSelection::PlainClick::HighlightsRow)
{
    ue_rowdelete.replace([this] { deleteHighlightedRows(); });
    ue_save_pre.replace([this] {
        if (!of_checklastinput())
            return false;
        of_delrows_allnew();
        return true;
    });
    ue_import.replace([this] { return f_sc_xls2dw(this); });
    ue_export.replace([this] {
        if (hasRowsToShow())
            of_export();
    });
    publish("ue_ddkeysrch1", ue_ddkeysrch1);
    publish("ue_ddkeysrch2", ue_ddkeysrch2);
    publish("ue_ddkeysrch3", ue_ddkeysrch3);
    publish("ue_ddkeysrch_lb", ue_ddkeysrch_lb);
    publish("ue_initial", ue_initial);
    publish("ue_import", ue_import);
    if (!definitionName.isEmpty())
        setDefinition(definitionName);
}

void dw_keysearch::deleteHighlightedRows()
{
    if (nextHighlighted() == 0)
        return;
    const QString question = deletionQuestion();
    if (question.isEmpty() || !dialogs::confirm("提示", question))
        return;
    // Deleting the current row moves the cursor, and a window may move the highlight with it.
    QList<int> rows;
    for (int row = nextHighlighted(); row > 0; row = nextHighlighted(row))
        rows.prepend(row);
    {
        const RedrawLock lock(this);
        for (const int row : rows)
            deleteRow(row);
    }
    sqlca().describeWrite("删除");
    // The list has told what the database said, which is the one box of a refusal.
    const CommitOutcome outcome = commitChanges();
    unanswered_commit::tell(outcome, sqlca(), {}, lastError().code == 0 ? "删除失败" : "");
}

QString dw_keysearch::highlightedRowsNamed() const
{
    constexpr int namedRows = 10;
    QStringList rows;
    int count = 0;
    for (int row = nextHighlighted(); row > 0; row = nextHighlighted(row)) {
        if (++count <= namedRows)
            rows << rowNamed(row);
    }
    if (count > namedRows)
        rows << QString("……共 %1 行").arg(count);
    return rows.join('\n');
}

int dw_keysearch::of_checknullvalue(int ai_row, const QString &as_colname)
{
    if (ai_row < 1 || ai_row > rowCount() || !column(as_colname) || !f_str_isnull(item(ai_row, as_colname)))
        return 1;
    dialogs::message("提示", QString("<%1>的值不允许为空,\n请先录入!").arg(caption(as_colname)));
    setCurrentColumn(as_colname);
    setFocus();
    return -1;
}

void dw_keysearch::reportUnlistedValue(const QString &, const QString &)
{
    dialogs::message("输入值不可用!", "你的输入不在该列可用数据范围之内,\n系统将拒绝输入值!");
}

void dw_keysearch::databaseError(const DbError &error)
{
    sqlca().rollback();
    if (!server_action::toBeTold(error))
        return;
    if (error.code == DbError::duplicateKey)
        dialogs::message("提示", "存在重复记录或编码，请检查");
    else if (error.isLostServer() || error.isHeldByAnother() || error.code < 0)
        dialogs::message("提示", error.text); // told in our words, which the number would not add to
    else
        dialogs::message(tag + "数据库错误:", error.text + QString("[%1]").arg(error.code));
}

void dw_keysearch::itemFocusChanged(int, const QString &column)
{
    uf_setfound();
    is_foucscolumn = column;
}

bool dw_keysearch::of_prn_pre()
{
    if (!hasRowsToShow())
        return false;
    events::trigger(Window::of(this), "ue_printpreview");
    if (ini::read("config.ini", "boot", "print_color", "no") != "yes")
        removeColorsWithProgress(*this);
    return true;
}

void dw_keysearch::of_export()
{
    list_export::run(*this, {{{"Excel文件", "*.xls"}, {"可导入的文本文件(*.txt)", "*.txt"}},
                             list_export::Html::BecomesXls,
                             [this](const QString &path, QString *error) {
                                 return uf_save_dw_as_excel(*this, path, error) == 1;
                             }});
}

#include "moc_dw_keysearch.cpp"
