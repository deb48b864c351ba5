#include "business/master_data/master_form.h"
#include "business/master_data/master_list.h"
#include "platform/ui/events.h"
#include "quillon/lists/dw_keysearch.h"
#include "support/lookalike_names.h"
#include "support/main_window_test.h"
#include "support/toolbar.h"
#include "support/trees.h"
#include "support/views.h"

#include <QFile>

using dialogs::Answer;

namespace {

// Another clerk's work, done on the other connection while this clerk reads the next question.
class WhileAsked : public dialogs::Service
{
public:
    WhileAsked(dialogs::Service &outer, std::function<void()> work) : m_outer(outer), m_work(std::move(work))
    {
        dialogs::setService(this);
    }
    ~WhileAsked() override { dialogs::setService(&m_outer); }

private:
    dialogs::Answer message(const dialogs::Message &message) override
    {
        if (m_work && message.buttons != dialogs::Buttons::Ok)
            std::exchange(m_work, {})();
        return m_outer.message(message);
    }
    std::optional<QString> chooseFile(FileMode mode, const dialogs::FileRequest &request) override
    {
        return m_outer.chooseFile(mode, request);
    }

    dialogs::Service &m_outer;
    std::function<void()> m_work;
};

// Records that documents or other records point at, on a database that two clerks share.
class HeldRecords : public MainWindowTest
{
protected:
    HeldRecords()
    {
        run("insert into cp_lb_tbl (lb_bm, lb_mc, p_bm, endflag, levelid) values ('02', '日用', '', 'N', 1), "
            "('0202', '清洁', '02', 'Y', 2)");
        run("insert into kh_lb_tbl (lb_bm, lb_mc, p_bm, endflag, levelid) values ('02', '华南', '', 'N', 1), "
            "('0202', '广州', '02', 'Y', 2)");
        run("insert into contacts_tbl (kh_bm, kh_mc, lb_bm) values ('KH0004', '上海超市', '000'), "
            "('KH0005', '北京商店', '000')");
        run("insert into vrn_main_tbl (bill_no, bill_date, kh_bm, kh_mc) values ('XS1', '2026-03-01', "
            "'KH0004', "
            "'上海超市'), ('XS2', '2026-03-02', 'KH0004', '上海超市'), ('XS3', '2026-03-02', 'KH0004', "
            "'上海超市'), "
            "('XS4', '2026-03-03', 'KH0006', '广州五金')");
        run("insert into bill_tbl (bill_no, bill_date, kh_bm, kh_mc, je) values "
            "('SK1', '2026-03-04', 'KH0004', '上海超市', 10)");
    }

    void click(const QString &button) { toolbar::click(*list->dw_toolbar, button); }
    // Does the work in the form that the button opens, and closes it.
    void inForm(const QString &button, const std::function<void(MasterForm &)> &work)
    {
        widgets::inNextModal<MasterForm>([work](MasterForm &form) {
            work(form);
            if (form.isOpen())
                toolbar::click(*form.dw_toolbar, "关闭");
        });
        click(button);
    }

    MasterList *list = nullptr;
};

// Clerk 1 asks to delete an empty category; before the answer, clerk 2 files a record under it.
TEST_F(HeldRecords, aCategoryDeletedWhileARecordIsFiledUnderItStaysWithTheRecord)
{
    const struct {
        qint64 function;
        QString categories, records, filing;
    } kinds[] = {{206003, "cp_lb_tbl", "cp_tbl",
                  "insert into cp_tbl (cp_bm, cp_mc, lb_bm) values ('RACE1', '抹布', '0202')"},
                 {206002, "kh_lb_tbl", "contacts_tbl",
                  "insert into contacts_tbl (kh_bm, kh_mc, lb_bm) values ('RACE1', '广州日用', '0202')"}};
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.records.toStdString());
        list = &launch<MasterList>(kind.function);
        trees::clickExpander(list->tv_browse, kind.function == 206003 ? "02 日用" : "02 华南");
        trees::click(list->tv_browse, kind.function == 206003 ? "0202 清洁" : "0202 广州");
        {
            const WhileAsked otherClerk(dialogs, [&] { run(kind.filing); });
            dialogs.answer(Answer::Yes);
            click("删除类别");
        }
        EXPECT_EQ(dialogs.lastText(),
                  kind.function == 206003 ? "该类别下有货品，不能删除" : "该类别下有客户，不能删除");
        EXPECT_EQ(value("select count(*) from " + kind.categories + " where lb_bm = '0202'"), 1);
        EXPECT_EQ(value("select lb_bm from " + kind.records + " where " +
                        (kind.function == 206003 ? "cp_bm" : "kh_bm") + " = 'RACE1'"),
                  "0202");
        // The category is still filed in the tree, and nothing waits on a lock.
        EXPECT_GT(trees::handleOf(list->tv_browse, kind.function == 206003 ? "0202 清洁" : "0202 广州"), 0);
        dialogs.takeTexts();
        widgets::destroyWindows();
    }
}

TEST_F(HeldRecords, theRootCategoryIsKept)
{
    list = &launch<MasterList>(206003);
    trees::click(list->tv_browse, "000 默认分类");
    click("删除类别");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"系统保留，不能删除"});
    EXPECT_EQ(value("select count(*) from cp_lb_tbl where lb_bm = '000'"), 1);
}

// A code that documents hold keeps meaning what they were written for: it is not changed, given to a new
// record, typed or proposed, and the deletion of its record says what still holds it.
TEST_F(HeldRecords, aCodeThatDocumentsHoldIsNeitherChangedNorGivenAgain)
{
    list = &launch<MasterList>(206002);
    ASSERT_EQ(list->dw_browse->text(1, "kh_bm"), "KH0004");
    views::click(*list->dw_browse, 1, "kh_mc");
    inForm("修改", [this](MasterForm &form) {
        EXPECT_TRUE(form.dw_browse->modify("kh_bm").protect);
        widgets::screenshot(&form, "w_kh_edit_held_code");
        form.dw_browse->setItem(1, "kh_bm", "KH0104"); // as a stale layout might let it
        form.ue_save();
        EXPECT_EQ(dialogs.takeTexts(),
                  QStringList{"编码【KH0004】已被 3 张送货单、1 张收款单使用，不能修改"});
        dialogs.answer(Answer::No); // to the question of the close
    });
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"数据已修改，是否需要保存"});
    EXPECT_EQ(value("select group_concat(kh_bm order by kh_bm) from contacts_tbl"), "KH0004,KH0005");

    // KH0006 went with its record, but note XS4 still names it.
    run("insert into max_tbl (tbl_name, prefix, max_no) values ('contacts_tbl', 'KH', 5)");
    inForm("新增", [this](MasterForm &form) {
        const int row = form.dw_browse->currentRow();
        EXPECT_EQ(form.dw_browse->text(row, "kh_bm"), "KH0007");
        widgets::type("新广州");
        form.dw_browse->setItem(row, "kh_bm", "KH0006");
        form.ue_save();
        EXPECT_EQ(dialogs.takeTexts(),
                  QStringList{"编码【KH0006】已被 1 张送货单使用，不能给新的记录，请重新输入"});
        form.dw_browse->setItem(row, "kh_bm", QString());
        form.ue_save();
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"保存成功"});
    });
    EXPECT_EQ(value("select kh_bm from contacts_tbl where kh_mc = '新广州'"), "KH0007");

    views::click(*list->dw_browse, 1, "kh_mc");
    dialogs.answer(Answer::Yes);
    click("删除");
    EXPECT_EQ(dialogs.takeTexts(),
              QStringList{"确定要删除选中的行吗?\nKH0004 上海超市 "
                          "默认分类\n\n下列客户仍有单据使用，删除后这些单据仍以原来的名称"
                          "显示：\n上海超市（KH0004）：3 张送货单、1 张收款单"});
    EXPECT_EQ(value("select count(*) from contacts_tbl where kh_bm = 'KH0004'"), 0);
    EXPECT_EQ(value("select group_concat(distinct kh_mc) from vrn_main_tbl where kh_bm = 'KH0004'"),
              "上海超市");

    // A customer without a code is held by no document's code: the notes of other names without one are not
    // its own.
    run("insert into contacts_tbl (kh_bm, kh_mc) values ('', 'Acme')");
    run("insert into vrn_main_tbl (bill_no, bill_date, kh_bm, kh_mc) values ('XS9', '2026-03-01', '', "
        "'路人')");
    click("刷新");
    views::click(*list->dw_browse, list->dw_browse->findValue("kh_mc", "Acme"), "kh_mc");
    dialogs.answer(Answer::Yes);
    click("删除");
    const QStringList told = dialogs.takeTexts();
    ASSERT_EQ(told.size(), 1);
    EXPECT_FALSE(told.first().contains("仍有单据使用")) << qPrintable(told.first());
    EXPECT_EQ(value("select count(*) from contacts_tbl where kh_mc = 'Acme'"), 0);
}

// A record without a code is held by the documents without one that bear exactly its name, and a product's
// by its size as well: its deletion names them, and no document of another record, a look-alike name or a
// code among them.
TEST_F(HeldRecords, theDeletionOfARecordWithoutACodeNamesTheDocumentsOfItsExactName)
{
    const auto note = [this](const QString &number, const QString &code, const QString &name) {
        run(QString(
                "insert into vrn_main_tbl (bill_no, bill_date, kh_bm, kh_mc) values ('%1', '2026-03-05', %2, "
                "'%3')")
                .arg(number, code, name));
    };
    const auto line = [this](const QString &number, const QString &code, const QString &name,
                             const QString &size) {
        run(QString("insert into sh_detail_tbl (main_id, cp_bm, cp_mc, cp_gg) select main_id, %2, '%3', %4 "
                    "from vrn_main_tbl where bill_no = '%1'")
                .arg(number, code, name, size));
    };
    run("insert into contacts_tbl (kh_bm, kh_mc) values (' ', 'Acme')");
    note("XS11", "''", "Acme");
    note("XS12", "' '", "Acme");
    note("XS13", "null", "Acme");
    note("XS14", "''", "ACME");
    note("XS15", "''", "Ａcme");
    note("XS16", "'KH0005'", "Acme");
    note("XS17", "''", "路人");
    run("insert into bill_tbl (bill_no, bill_date, kh_bm, kh_mc, je) values ('SK11', '2026-03-05', '', "
        "'Acme', "
        "5), ('SK12', '2026-03-05', 'KH0004', 'Acme', 5)");

    run("insert into cp_tbl (cp_bm, cp_mc, cp_gg, lb_bm) values ('', '螺丝', 'M6', '000'), "
        "('0000001', '螺丝', 'M8', '000'), ('0000002', '垫片', null, '000')");
    line("XS11", "''", "螺丝", "'M6'");
    line("XS11", "null", "螺丝", "'M6'");
    line("XS12", "' '", "螺丝", "'M6'");
    line("XS13", "''", "螺丝", "'M8'");
    line("XS14", "'0000001'", "螺丝", "'M6'");
    line("XS15", "''", "螺丝", "'m6'");
    line("XS16", "''", "螺丝", "null");

    const struct {
        int function;
        const char *column, *codeColumn;
        QString name;
        QString told;
    } kinds[] = {{206002, "kh_mc", "kh_bm", "Acme", "Acme：3 张送货单、1 张收款单"},
                 {206003, "cp_gg", "cp_bm", "M6", "螺丝 M6：2 张送货单"}};
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.function);
        list = &launch<MasterList>(kind.function);
        const int row = list->dw_browse->findValue(kind.column, kind.name);
        ASSERT_GT(row, 0);
        ASSERT_TRUE(list->dw_browse->text(row, kind.codeColumn).trimmed().isEmpty());
        views::click(*list->dw_browse, row, kind.column);
        dialogs.answer(Answer::Yes);
        click("删除");
        const QStringList told = dialogs.takeTexts();
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told.first().endsWith("删除后这些单据仍以原来的名称显示：\n" + kind.told))
            << qPrintable(told.first());
        widgets::destroyWindows();
    }
    EXPECT_EQ(value("select count(*) from contacts_tbl where kh_mc = 'Acme'"), 0);
    EXPECT_EQ(value("select count(*) from cp_tbl where cp_gg = 'M6'"), 0);
}

// Names that the statements and balances would take for one are one name: a second is refused with the
// record already stored, typed or imported, and those stored before are shown to the administrator.
TEST_F(HeldRecords, aNameThatTheSetTakesForAStoredOneIsRefused)
{
    run("insert into contacts_tbl (kh_bm, kh_mc) values ('KH0001', 'Café'), ('KH0002', 'a店'), "
        "('KH0010', '🍎水果店'), ('KH0011', '𠮷野家'), ('KH0012', 'M6五金')");
    const struct {
        QString name;
        QString told;
    } names[] = {
        {"上海超市", "客户“上海超市”与已有的客户“上海超市”（KH0004）同名，不能重复"},
        {"CAFE", "客户“CAFE”与已有的客户“Café”（KH0001）同名，不能重复"},
        {"а店", "客户“а店”与已有的客户“a店”（KH0002）看起来相同，不能重复"}, // a Cyrillic а
        {"a厂", "保存成功"},
        {"Pаypal", "客户名称“Pаypal”混用了不同文字的字母，看起来像别的名称，请改用同一种文字"},
        {"华东五金 No.3", "保存成功"},
        // Characters beyond the Basic Multilingual Plane count as a reader sees them.
        {"🍌水果店", "保存成功"},
        {"𠀀野家", "保存成功"},
        {"😀野家", "保存成功"},
        {"𠮷野家", "客户“𠮷野家”与已有的客户“𠮷野家”（KH0011）同名，不能重复"},
        // A small m is no rn once its case is folded.
        {"m6五金", "客户“m6五金”与已有的客户“M6五金”（KH0012）同名，不能重复"},
    };
    list = &launch<MasterList>(206002);
    dialogs.takeTexts();
    for (const auto &each : names) {
        SCOPED_TRACE(each.name.toStdString());
        inForm("新增", [&](MasterForm &form) {
            form.dw_browse->setItem(form.dw_browse->currentRow(), "kh_mc", each.name);
            form.ue_save();
            EXPECT_EQ(dialogs.takeTexts(), QStringList{each.told});
            if (each.told != "保存成功")
                dialogs.answer(Answer::No); // to the question of the close
        });
        dialogs.takeTexts();
    }
    EXPECT_EQ(
        value("select group_concat(kh_mc order by kh_bm) from contacts_tbl where kh_bm not in ('KH0004', "
              "'KH0005')"),
        "Café,a店,a厂,华东五金 No.3,🍌水果店,𠀀野家,🍎水果店,𠮷野家,M6五金,😀野家");

    const auto import = [this](const QString &rows) {
        QFile file(folder.path("rows.csv"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(("客户编码,客户名称,类别\n" + rows).toUtf8());
        file.close();
        dialogs.pickFile(file.fileName());
        click("导入");
        return dialogs.takeTexts();
    };
    const std::pair<QString, QString> imported[] = {
        {",张三,\n,cafe,\n", "第 3 行：客户“cafe”与已有的客户“Café”（KH0001）同名，不能重复"},
        {",𠀀餐馆,\n,𠮷餐馆,\n,m6五金,\n",
         "第 4 行：客户“m6五金”与已有的客户“M6五金”（KH0012）同名，不能重复"},
        {",🍇,\n,🍉,\n,🍇,\n", "第 4 行：客户“🍇”与已有的客户“🍇”同名，不能重复"},
    };
    for (const auto &[rows, told] : imported)
        EXPECT_EQ(import(rows), QStringList{"没有导入任何数据。\n" + told}) << qPrintable(rows);
    EXPECT_EQ(import(",𠀀餐馆,\n,𠮷餐馆,\n,😀餐馆,\n"), QStringList{"导入成功，共 3 条"});

    // Twins from before: the administrator is shown them on opening the list.
    run("insert into contacts_tbl (kh_bm, kh_mc) values ('KH0099', 'cafe')");
    widgets::destroyWindows();
    list = &launch<MasterList>(206002);
    widgets::settle();
    EXPECT_EQ(dialogs.takeTexts(),
              QStringList{"下列客户的名称在单据和对账单中会被当作同一个：\n客户“Café”（KH0001）、"
                          "“cafe”（KH0099）\n\n请在客户编辑中把其中一个改成别的名称。"});
}

// Names that look the same in small letters or in capitals are refused beside one another by the form and
// by an import, and the administrator is shown those stored before.
TEST_F(HeldRecords, aNameThatLooksLikeAStoredOneInEitherCaseIsRefused)
{
    for (const LookalikeName &name : lookalikeNames)
        run("insert into contacts_tbl (kh_bm, kh_mc) values (?, ?)", {name.code, name.stored});
    const auto refusal = [](const LookalikeName &name) {
        if (name.twin == LookalikeName::Apart)
            return QString();
        return QString("客户“%1”与已有的客户“%2”（%3）%4，不能重复")
            .arg(name.typed, name.stored, name.code,
                 name.twin == LookalikeName::SameLetters ? "同名" : "看起来相同");
    };
    list = &launch<MasterList>(206002);
    dialogs.takeTexts();
    for (const LookalikeName &name : lookalikeNames) {
        SCOPED_TRACE(name.typed.toStdString());
        inForm("新增", [&](MasterForm &form) {
            form.dw_browse->setItem(form.dw_browse->currentRow(), "kh_mc", name.typed);
            form.ue_save();
            const QString told = refusal(name);
            EXPECT_EQ(dialogs.takeTexts(), QStringList{told.isEmpty() ? "保存成功" : told});
            if (!told.isEmpty())
                dialogs.answer(Answer::No); // to the question of the close
        });
        dialogs.takeTexts();

        run("delete from contacts_tbl where kh_bm not like 'LA%'"); // what the form may have stored
        QFile file(folder.path("rows.csv"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(("客户编码,客户名称,类别\n," + name.typed + ",\n").toUtf8());
        file.close();
        dialogs.pickFile(file.fileName());
        click("导入");
        const QString told = refusal(name);
        EXPECT_EQ(dialogs.takeTexts(),
                  QStringList{told.isEmpty() ? "导入成功，共 1 条" : "没有导入任何数据。\n第 2 行：" + told});
    }
    // Each name's rows go before the next name is tried: the last name's import stays, a pair apart.
    EXPECT_EQ(value("select group_concat(kh_mc) from contacts_tbl where kh_bm not like 'LA%'"),
              std::rbegin(lookalikeNames)->typed);
    EXPECT_EQ(std::rbegin(lookalikeNames)->twin, LookalikeName::Apart);

    // Stored before, the twins are shown to the administrator, and the pairs apart are not.
    run("delete from contacts_tbl where kh_bm not like 'LA%'");
    for (const LookalikeName &name : lookalikeNames)
        run("insert into contacts_tbl (kh_bm, kh_mc) values (?, ?)", {"LB" + name.code.mid(2), name.typed});
    widgets::destroyWindows();
    list = &launch<MasterList>(206002);
    widgets::settle();
    QStringList groups;
    for (const LookalikeName &name : lookalikeNames) {
        if (name.twin != LookalikeName::Apart)
            groups << QString("客户“%1”（%2）、“%3”（LB%4）")
                          .arg(name.stored, name.code, name.typed, name.code.mid(2));
    }
    EXPECT_EQ(dialogs.takeTexts(),
              QStringList{"下列客户的名称在单据和对账单中会被当作同一个：\n" + groups.join('\n') +
                          "\n\n请在客户编辑中把其中一个改成别的名称。"});
}

} // namespace
