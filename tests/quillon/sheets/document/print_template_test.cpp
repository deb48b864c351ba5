/*
 * Checks how a print template is found through the default set for a kind, and what remains when
 * that fails. find() goes from sys_tbl to the dwsyntax row with the stored id. A failed search
 * must keep the earlier template, and a failed retrieve() must keep the report's rows and columns.
 */
#include "quillon/sheets/document/print_template.h"

#include "platform/data/row_store.h"
#include "support/shop_test.h"
#include "support/views.h"

namespace {

class PrintTemplates : public ShopTest
{
protected:
    PrintTemplates()
    {
        run("insert into dwsyntax (id, reportdw, pagerows) values (12, '出库单', 8)");
        // The unknown kind names id 99, which has no template, and the second row for found has
        // another property that must not be taken for the default.
        run("insert into sys_tbl (ctype, cpreperty, cvalue) values ('found', 'default_id', '12'), ('zero', "
            "'default_id', '0'), ('negative', 'default_id', '-3'), ('letters', 'default_id', 'abc'), "
            "('blank', 'default_id', ''), ('unknown', 'default_id', '99'), ('found', 'other', '13')");
    }

    static QString described(const PrintTemplate &found)
    {
        return QString("%1 %2 %3").arg(found.is_report_dw).arg(found.ii_report_rows).arg(found.ii_report_id);
    }
};

TEST_F(PrintTemplates, AKindFindsItsDefaultOrKeepsWhatItHad)
{
    // One object runs through all cases, so the successful one comes last and the failures before
    // it have old values to keep. A usable id without a template gives 100, an unusable or missing
    // one -1.
    const struct {
        const char *type;
        int result;
    } cases[] = {{"zero", -1},    {"negative", -1}, {"letters", -1}, {"blank", -1},
                 {"missing", -1}, {"unknown", 100}, {"found", 0}};
    PrintTemplate found{"旧模板", 5, 3};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        const QString before = described(found);
        EXPECT_EQ(found.find(c.type), c.result);
        EXPECT_EQ(described(found), c.result == 0 ? "出库单 8 12" : before);
    }

    // A failing database gives -1, not 100, and leaves the template found last in place.
    run("drop table dwsyntax");
    EXPECT_EQ(found.find("found"), -1);
    EXPECT_EQ(described(found), "出库单 8 12");
}

TEST_F(PrintTemplates, ATemplateThatCannotBeHadLeavesTheReportAlone)
{
    RowStore report;
    report.setDefinition(views::definition(R"({"select": "select 1 a", "columns": [{"name": "a"}]})"));
    report.insertRow();
    const PrintTemplate nowhere{"无此模板"};
    EXPECT_EQ(nowhere.retrieve(1, report).countOrFailure(), -1);
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"打印模板不存"});
    EXPECT_EQ(report.rowCount(), 1);
    EXPECT_TRUE(report.column("a"));
}

} // namespace
