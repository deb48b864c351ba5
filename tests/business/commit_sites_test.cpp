// Every commit in src, tried as its user reaches it, with the network cut at that commit: once with the
// answer lost after the server had the commit, once with the commit lost on its way. Either way the server
// answers again at once, so the window finds out there and then and says what happened, and what it writes
// is stored once or not at all. A commit that only keeps books says nothing of its own either way. A third
// time the answer is lost and the server cannot be asked until the action has ended: the next step finds
// out. After each, the connection is on the database that the window names, and the next save goes there.
// The same rows are tried once more against the same outcome answered at once (CommitSiteRoads): found out
// later, stored or not, a site leaves the database, every table of it row by row, and the screen, its lists,
// highlight and trees, as an answered commit or a refused one does.
//
// To add a commit site, add a row to CommitSites::sites() that names it in `reaches` as "path:function"
// (the path below src/, the function as the line that opens its definition names it), opens the window as
// its user does and acts, calling cut() just before the step that commits, and says what the user is told
// and how to count what is stored; a commit reached on a connection that the action opens itself takes
// cutNextConnection() instead. A row that changes a list through its rows keeps the list in `list` and
// names it in `shown`, so that after the outcome the list is checked against the database, and again after
// a later save there. The guard at the end fails for a commit in src that no row reaches and that
// neither of its two short lists (calls that commit nothing of their own, commits tried elsewhere) names,
// and for a name that is gone from the sources.

#include "business/categories/category_windows.h"
#include "business/editable_list.h"
#include "business/master_data/master_form.h"
#include "business/master_data/master_list.h"
#include "platform/core/clock.h"
#include "platform/core/ini.h"
#include "platform/ui/controls.h"
#include "platform/ui/controls/picture.h"
#include "platform/ui/unanswered_commit.h"
#include "quillon/admin/w_menu_manager.h"
#include "quillon/frame/favourites.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/passwords/w_pwdmodify.h"
#include "quillon/print/w_printsetup_nomal.h"
#include "quillon/sheets/category/w_lb_edit_base.h"
#include "quillon/sheets/edit/w_edit_base1.h"
#include "quillon/sheets/list/w_column_set.h"
#include "quillon/sheets/lookup/grid_lookup.h"
#include "quillon/sheets/lookup/w_fz_lb.h"
#include "quillon/transfer/nvo_parsearray.h"
#include "quillon/trees/n_treeview.h"
#include "quillon/util/memory_code.h"
#include "sordin/parameters/aaaa.h"
#include "support/central_schema.h"
#include "support/commit_cutter.h"
#include "support/delivery_notes.h"
#include "support/main_window_test.h"
#include "support/numbered_list.h"
#include "support/test_frame.h"
#include "support/toolbar.h"
#include "support/trees.h"
#include "support/views.h"
#include "tabrel/account_sets/w_bill_export.h"
#include "tabrel/account_sets/w_create_database.h"
#include "tabrel/account_sets/w_zt_edit.h"
#include "tabrel/install/installation.h"
#include "tabrel/login/w_database_list.h"
#include "tabrel/login/w_logon.h"
#include "tabrel/login/w_pwdmodify_acc.h"
#include "tabrel/messaging/sms_editor.h"
#include "tabrel/messaging/w_post_phonemsg.h"
#include "tabrel/startup/boot_settings.h"
#include "tabrel/startup/f_regedit_odbc.h"
#include "tabrel/startup/tabrel.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

namespace {

using Lost = CommitCutter::Lost;
using Then = CommitCutter::Then;
using dialogs::Answer;

// How the network breaks at the commit.
struct Cut {
    Lost lost;
    Then then;
    const char *name;
};
const Cut cuts[] = {{Lost::Answer, Then::ServerAnswers, "AnswerLost"},
                    {Lost::Request, Then::ServerAnswers, "CommitLost"},
                    {Lost::Answer, Then::ServerAway, "AnswerLostServerAway"}};

class CommitSites;

// What a note of 产品1, or of 产品1 and 产品2, for 张三商店 adds to the shop's products.
const QString addedOne = "新增货品：产品1（0000004）";
const QString addedTwo = addedOne + "\n新增货品：产品2（0000005）";

// A note that keeps its series as a descendant may, after a save.
struct NoteWithSeries : w_delivery_note {
    void noteSeries() { wf_aftersave("vrn_main_tbl", "XS", "XS0012"); }
};

// A list that the site changes through its rows, which the site keeps in CommitSites::list.
struct ShownList {
    QString column; // shown by the list; none for a site that changes no list
    QString holds;  // a select of that column's values in the database
    std::function<void(CommitSites &)> saveNext = {}; // a later save on the same screen
};

struct Site {
    const char *name; // of the test: letters and digits
    QStringList reaches;
    std::function<void(CommitSites &)> act; // calls cut() just before the step that commits
    QString stored;                         // what the user is told, boxes apart by "|"
    QString notStored;                      // the same as `stored` for a commit that keeps books
    QString count;                          // a select that gives 1 where it is stored, 0 where not
    QString touching = {};                  // the commit cut is the first of a statement with this text
    // Whether what the site keeps outside the database says the same, where it keeps anything there.
    std::function<bool(bool stored)> agrees = {};
    ShownList shown = {};
    // Why the step that finds the commit not stored goes on to store it, as a new try would; then the
    // database after it is not that after a refusal.
    const char *retriedWhenFoundNotStored = nullptr;
};

class CommitSites : public MainWindowTest, public testing::WithParamInterface<std::tuple<int, Cut>>
{
public:
    static const std::vector<Site> &sites();

protected:
    ~CommitSites() override
    {
        widgets::destroyWindows();
        for (const auto &undo : m_undo)
            undo();
        wallclock::freeze(std::nullopt);
    }

    const Site &site() const { return sites()[size_t(std::get<0>(GetParam()))]; }
    const Cut &cutHere() const { return m_cut ? *m_cut : std::get<1>(GetParam()); }
    // The next connection to another database, as at the choice of an account set, goes through the cutter.
    void cutNextConnection()
    {
        const QString server = installation::server.value(), port = installation::port.value();
        m_undo.push_back([server, port] {
            std::ignore = installation::server.set(server) && installation::port.set(port);
        });
        ASSERT_TRUE(installation::server.set("127.0.0.1") &&
                    installation::port.set(QString::number(network.port())));
        network.cutNextConnection(cutHere().lost, site().touching, cutHere().then);
    }
    void cut() { network.cutNextSave(cutHere().lost, cutHere().then, site().touching); }
    // Where the server could not be asked at once, the user's next step in the window, a key that does
    // nothing else, finds out.
    void nextStep()
    {
        if (cutHere().then == Then::ServerAway)
            widgets::press(Qt::Key_F24); // a key of no command: a modifier alone finds nothing out
    }

    // The clerk's next save, a customer, on the program's connection. Where nobody has found out yet what
    // the cut commit did, it does so first.
    void saveACustomer()
    {
        Transaction::Scope work(sqlca());
        ASSERT_TRUE(sqlca().execute("insert into contacts_tbl (kh_bm, kh_mc) values ('K-next', '下一位')"))
            << sqlca().error().text.toStdString();
        EXPECT_TRUE(work.commit().match([] { return true; }, [] { return false; }, [] { return false; }))
            << sqlca().error().text.toStdString();
    }

    void command(Window &window, const QString &caption)
    {
        auto *bar = window.findChild<qvx_vo_toolbar *>();
        ASSERT_TRUE(bar);
        toolbar::click(*bar, caption);
    }
    static void retype(const QString &text)
    {
        widgets::press(Qt::Key_A, Qt::ControlModifier);
        widgets::type(text);
    }

    // The values of the column in the database, sorted.
    QStringList held(const QString &select)
    {
        QStringList values;
        for (const ValueList &row : rows(select))
            values << row.value(0).toText();
        values.sort();
        return values;
    }
    // The values of the shown rows, sorted: as last read or stored where `asStored`, so that a change not
    // stored may still be pending, visibly; a new row has nothing stored.
    static QStringList shownValues(const RowStore &rows, const QString &column, bool asStored)
    {
        QStringList values;
        for (int row = 1; row <= rows.rowCount(); ++row) {
            if (!asStored)
                values << rows.text(row, column);
            else if (!isNew(rows.rowState(row)))
                values << rows.originalItem(row, column).toText();
        }
        values.sort();
        return values;
    }
    // Once the outcome is told, the list shows what the database holds, and the next save there sends
    // only what the screen shows: nothing is pending unseen.
    void expectTheListAsTheDatabaseHasIt()
    {
        const ShownList &shown = site().shown;
        if (shown.column.isEmpty())
            return;
        ASSERT_TRUE(list) << "the site keeps no list";
        EXPECT_EQ(shownValues(*list, shown.column, true), held(shown.holds)) << "after the outcome";
        dialogs.takeTexts();
        shown.saveNext(*this);
        widgets::settle();
        ASSERT_TRUE(list);
        EXPECT_EQ(shownValues(*list, shown.column, false), held(shown.holds)) << "after the next save";
        EXPECT_FALSE(list->hasChanges()) << qPrintable(dialogs.takeTexts().join('|'));
    }

    // The window of class W that holds the list.
    template <class W>
    W *listWindow() const
    {
        for (QWidget *widget = list; widget; widget = widget->parentWidget()) {
            if (auto *window = dynamic_cast<W *>(widget))
                return window;
        }
        return nullptr;
    }
    // 发送短信 as a window of its own, with its list of templates kept.
    w_post_phonemsg &smsWindow()
    {
        auto made = std::make_unique<w_post_phonemsg>();
        made->setKind(Window::Kind::Main);
        w_post_phonemsg *window = widgets::open(std::move(made));
        list = window->dw_browse;
        return *window;
    }
    // 增加模板 with the text, saved, as the user adds one.
    void addTemplate(const QString &text)
    {
        auto *window = listWindow<w_post_phonemsg>();
        ASSERT_TRUE(window);
        widgets::inNextModal<w_msg_temp_edit>([&](w_msg_temp_edit &editor) {
            widgets::type(text);
            widgets::clickButton(&editor, "保存(S)");
            if (editor.isOpen())
                editor.close();
            widgets::settle();
        });
        widgets::click(window->cb_8);
    }
    // 新增 and 保存 of a value in the list of 辅助资料.
    void addAuxiliaryValue(const QString &text)
    {
        auto *window = listWindow<EditableList>();
        ASSERT_TRUE(window);
        command(*window, "新增");
        widgets::type(text);
        command(*window, "保存");
    }

    // 货品编辑 on a new product of 螺丝, as the product list's 新增 opens it; closed after the work.
    void inProductForm(const std::function<void(MasterForm &)> &work)
    {
        run("insert into cp_lb_tbl (lb_bm, lb_mc, memory_code) values ('01', '五金', 'WJ'), ('0101', '螺丝', "
            "'LS')");
        products.setDefinition("d_cp_list");
        products.retrieve();
        products.setCurrentRow(products.insertRow());
        products.setItem(products.currentRow(), "lb_bm", "0101");
        widgets::inNextModal<MasterForm>([&](MasterForm &form) {
            widgets::type("六角螺栓");
            work(form);
            nextStep();
            told = dialogs.takeTexts(); // not the question whether to save at closing
            if (form.dw_browse->hasChanges())
                dialogs.answer(Answer::No);
            command(form, "关闭");
            dialogs.takeTexts();
        });
        windows::open("w_cp_edit", Parcel::of<RowStore *>(&products));
    }

    // The picker of 辅助资料 beside 单位 in 货品编辑.
    void inUnitPicker(const std::function<void(w_fz_lb &)> &work)
    {
        inProductForm([&](MasterForm &form) {
            widgets::inNextModal<w_fz_lb>([&](w_fz_lb &picker) {
                work(picker);
                // A press that finds out a deletion ends there, and the clerk presses again.
                for (int press = 0; press < 2 && picker.isOpen(); ++press)
                    widgets::clickButton(&picker, "取消");
            });
            form.lookup->goTo("cp_unit");
            widgets::click(form.lookup->cb_sel);
        });
    }

    EditableList &auxiliaryValues()
    {
        run("delete from fz_tbl");
        run("insert into fz_tbl values ('cp_unit', '个', 'G'), ('cp_unit', '箱', 'X')");
        auto &window = launch<EditableList>(206005);
        list = window.dw_browse;
        return window;
    }

    w_delivery_note &deliveryNote()
    {
        wallclock::freeze(QDateTime({2026, 3, 5}, {14, 3, 9}));
        delivery_notes::addMasterData(*this);
        return *delivery_notes::open(*this);
    }

    // 货品类别, in which the work is done before it is closed.
    void inCategories(const std::function<void(w_cp_lb &)> &work)
    {
        widgets::inNextModal<w_cp_lb>([&](w_cp_lb &window) {
            work(window);
            command(window, "关闭");
        });
        mainWindow().of_select_function(206009);
    }

    void inMenuManager(const std::function<void(w_menu_manager &)> &work)
    {
        run("insert into pub_t_groupfunc (moduleid, modulename, isvisible) values (900, '试验', 1)");
        addFunction({.id = 901, .name = "功能", .window = "w_sheet", .methods = {}, .module = 900});
        w_menu_manager *manager = widgets::open(std::make_unique<w_menu_manager>());
        ASSERT_TRUE(manager);
        const int module = manager->dw_1->findValue("moduleid", 900);
        manager->dw_1->scrollToRow(module);
        views::click(*manager->dw_1, module, "modulename");
        work(*manager);
    }

    // The central schema's connection, on which the sign-in and the list of account sets work. What the
    // work changes there is put back.
    void inCentralSchema(const std::function<void()> &work, const QString &endsOn = {})
    {
        const QString central = installation::centralSchema.value();
        run("create table kept_password as select pwd from " + central + ".user_tbl where user_no = 'admin'");
        m_undo.push_back([this, central] {
            run("update " + central +
                ".user_tbl, kept_password set user_tbl.pwd = kept_password.pwd"
                " where user_no = 'admin'");
        });
        const QString set = sqlca().database();
        // As the sign-in connects, which finds out whether the schema keeps commit tokens.
        ASSERT_TRUE(connectToCentralSchema());
        work();
        named = endsOn.isEmpty() ? central : endsOn;
        endedOn = sqlca().database();
        if (sqlca().database() != set) {
            EXPECT_TRUE(connectToDatabase(set));
        }
    }

    // The texts of a site, with {central} for the name of the central schema.
    static QString inSchemas(QString text)
    {
        return text.replace("{central}", installation::centralSchema.value());
    }

    // What the windows show: each data view's rows, with its current and highlighted ones, and each tree.
    static QStringList screen()
    {
        QStringList shown;
        for (QWidget *widget : QApplication::allWidgets()) {
            const auto *window = qobject_cast<Window *>(widget);
            if (!window || !window->isOpen())
                continue;
            for (const DataView *view : window->findChildren<DataView *>()) {
                for (int row = 1; row <= view->rowCount(); ++row) {
                    QStringList cells;
                    for (int column = 1; column <= view->columnCount(); ++column)
                        cells << view->text(row, column);
                    shown << window->windowTitle() + " " + view->definitionName() + ": " + cells.join('|') +
                                 (view->isHighlighted(row) ? " highlighted" : "") +
                                 (view->currentRow() == row ? " current" : "");
                }
            }
            for (const TreeView *tree : window->findChildren<TreeView *>())
                shown << window->windowTitle() + " tree: " + trees::outline(tree);
        }
        shown.sort();
        return masked(shown);
    }
    // The screen as the site leaves it, where it closes its window afterwards.
    void noteScreen() { m_screen = screen(); }
    // The rows of every table of the set, and of the central schema's accounts and sets, and the databases
    // of the sets.
    QStringList stored()
    {
        const QString central = installation::centralSchema.value();
        QStringList tables{central + ".user_tbl", central + ".user_database_tbl"};
        for (const ValueList &table :
             rows("select table_name from information_schema.tables where table_schema "
                  "= ? and table_name <> 'commit_token'",
                  {set}))
            tables << set + '.' + table[0].toText();
        QStringList held;
        for (const QString &table : std::as_const(tables)) {
            for (const ValueList &row : rows("select * from " + table)) {
                QStringList cells;
                for (const Value &cell : row)
                    cells << (cell.type() == Value::Type::DateTime || cell.type() == Value::Type::Time
                                  ? "<time>"
                                  : cell.toText());
                held << table + ": " + cells.join('|');
            }
        }
        for (const ValueList &database :
             rows("select schema_name, schema_comment from information_schema.schemata where schema_name "
                  "like ?",
                  {"%" + central + "%"}))
            held << "database: " + database[0].toText() + " " + database[1].toText();
        held.sort();
        return masked(held);
    }
    // Names and password hashes that each try generates anew.
    static QStringList masked(QStringList texts)
    {
        static const QRegularExpression generated(R"(_\d{8}\b)");
        static const QRegularExpression hashed(R"(\$scrypt\$[^|]*)");
        return texts.replaceInStrings(generated, "_<generated>").replaceInStrings(hashed, "<hash>");
    }
    // What the user is left with, on the screen and in the database, after the site has been tried with
    // the cut, and the next step has found out.
    std::pair<QStringList, QStringList> endOfTheRoad(const Cut &cut)
    {
        m_cut = cut;
        site().act(*this);
        widgets::settle();
        if (named.value_or(set) == set)
            saveACustomer();
        widgets::settle();
        return {m_screen.value_or(screen()), stored()};
    }
    // As a new test finds it.
    void startOver()
    {
        widgets::destroyWindows();
        for (const auto &undo : std::exchange(m_undo, {}))
            undo();
        wallclock::freeze(std::nullopt);
        dialogs.takeTexts();
        told.reset();
        named.reset();
        endedOn.reset();
        m_screen.reset();
        layouts.clear();
        startAgain();
    }

    CommitCutter network;
    std::optional<Cut> m_cut; // in place of the parameter's
    std::optional<QStringList> m_screen;
    std::optional<QStringList> told; // what the action told, where more was said afterwards
    QPointer<DataView> list;         // of ShownList
    // The database that the window worked in names, where it is not the set, and where sqlca was at its end.
    std::optional<QString> named, endedOn;
    RowStore products{QString(), &sqlca()};
    RowStore layouts{"d_column_set", &sqlca()};
    const QString set = sqlca().database();
    std::vector<std::function<void()>> m_undo;
};

const std::vector<Site> &CommitSites::sites()
{
    // What the store says where the commit did not reach the server.
    const auto notDone = [](const QString &what) {
        return QString("提交时与数据库的连接中断，没有%1，可以再次%1。").arg(what);
    };
    const QString failedSave = notDone("保存");
    static const std::vector<Site> all = {
        // --- Record forms
        {"ProductFormSave",
         {"quillon/sheets/record/record.cpp:save"},
         [](CommitSites &t) {
             t.inProductForm([&](MasterForm &form) {
                 t.cut();
                 t.command(form, "保存");
             });
         },
         "保存成功",
         failedSave,
         "select count(*) from cp_tbl where cp_mc = '六角螺栓'"},
        {"ProductFormCodeSeries",
         {"business/master_data/master_form.cpp:MasterForm::ue_aftersave"},
         [](CommitSites &t) {
             t.inProductForm([&](MasterForm &form) {
                 t.cut();
                 t.command(form, "保存");
             });
         },
         "保存成功",
         "保存成功",
         "select count(*) from max_tbl where tbl_name = 'cp_tbl'",
         "greatest(max_no"},
        {"ProductFormNewUnit",
         {"quillon/sheets/lookup/auxiliary_values.cpp:commitAfter"},
         [](CommitSites &t) {
             t.inProductForm([&](MasterForm &form) {
                 form.dw_browse->setItem(form.dw_browse->currentRow(), "cp_unit", "桶");
                 t.cut();
                 t.command(form, "保存");
             });
         },
         "保存成功",
         "保存成功",
         "select count(*) from fz_tbl where fz_value = '桶'",
         "into fz_tbl"},
        {"UnitPickerAdd",
         {"quillon/sheets/lookup/auxiliary_values.cpp:commitAfter"},
         [](CommitSites &t) {
             t.inUnitPicker([&](w_fz_lb &picker) {
                 widgets::focus(picker.sle_1);
                 widgets::type("桶");
                 t.cut();
                 widgets::clickButton(&picker, "增加(A)");
             });
         },
         "",
         "保存失败",
         "select count(*) from fz_tbl where fz_column = 'cp_unit' and fz_value = '桶'"},
        {"UnitPickerDelete",
         {"quillon/sheets/lookup/auxiliary_values.cpp:commitAfter"},
         [](CommitSites &t) {
             t.run("insert into fz_tbl values ('cp_unit', '桶', 'T')");
             t.inUnitPicker([&](w_fz_lb &picker) {
                 views::click(*picker.dw_1, picker.dw_1->findValue("fz_value", "桶"), "fz_value");
                 t.dialogs.answer(Answer::Yes);
                 t.cut();
                 widgets::clickButton(&picker, "删除(D)");
             });
         },
         "确定要删除【桶】吗?",
         "确定要删除【桶】吗?|删除失败",
         "select count(*) = 0 from fz_tbl where fz_value = '桶'"},

        // --- Notes
        {"DeliveryNoteSave",
         {"quillon/sheets/document/document_writer.cpp:DocumentWriter::save"},
         [](CommitSites &t) {
             w_delivery_note &note = t.deliveryNote();
             delivery_notes::fill(note, "张三商店", 2);
             t.cut();
             t.command(note, "保存");
         },
         "保存成功\n" + addedTwo,
         failedSave,
         "select count(*) from vrn_main_tbl"},
        {"DeliveryNoteNewUnit",
         {"quillon/sheets/lookup/auxiliary_values.cpp:commitAfter"},
         [](CommitSites &t) {
             w_delivery_note &note = t.deliveryNote();
             delivery_notes::fill(note, "张三商店", 1);
             note.dw_detail->setItem(1, "cp_unit", "桶");
             t.cut();
             t.command(note, "保存");
         },
         "保存成功\n" + addedOne,
         "保存成功\n" + addedOne,
         "select count(*) from fz_tbl where fz_value = '桶'",
         "into fz_tbl"},
        {"DeliveryNoteDelete",
         {"quillon/sheets/document/document_writer.cpp:DocumentWriter::remove"},
         [](CommitSites &t) {
             w_delivery_note &note = t.deliveryNote();
             delivery_notes::fill(note, "张三商店", 1);
             t.command(note, "保存");
             t.dialogs.takeTexts();
             t.dialogs.answer(Answer::Yes);
             t.cut();
             t.command(note, "删除");
         },
         "确定要删除XS202603050001吗？",
         "确定要删除XS202603050001吗？|" + notDone("删除"),
         "select count(*) = 0 from vrn_main_tbl"},

        // --- Lists
        {"AuxiliaryListSave",
         {"quillon/lists/search_list_editing.cpp:SearchList::commitChanges"},
         [](CommitSites &t) {
             EditableList &list = t.auxiliaryValues();
             t.command(list, "新增");
             widgets::type("包");
             t.cut();
             t.command(list, "保存");
         },
         "保存成功!",
         failedSave,
         "select count(*) from fz_tbl where fz_value = '包'",
         {},
         {},
         ShownList{"fz_value", "select fz_value from fz_tbl",
                   [](CommitSites &t) { t.addAuxiliaryValue("袋"); }}},
        {"AuxiliaryListDelete",
         {"business/editable_list.cpp:EditableList::deleteHighlightedRows"},
         [](CommitSites &t) {
             EditableList &list = t.auxiliaryValues();
             views::click(*list.dw_browse, 1, "fz_value");
             t.dialogs.answer(Answer::Yes);
             t.cut();
             t.command(list, "删除");
         },
         "确定要删除选中的行吗?\n单位 个 G",
         "确定要删除选中的行吗?\n单位 个 G|删除失败\n" + notDone("删除"),
         "select count(*) = 0 from fz_tbl where fz_value = '个'",
         {},
         {},
         ShownList{"fz_value", "select fz_value from fz_tbl",
                   [](CommitSites &t) { t.addAuxiliaryValue("袋"); }}},
        {"ColumnSetup",
         {"quillon/sheets/list/w_column_set.cpp:w_column_set::store"},
         [](CommitSites &t) {
             EditableList &list = t.auxiliaryValues();
             widgets::inNextModal<w_column_set>([&](w_column_set &dialog) {
                 views::click(*dialog.dw_1, 1, "col_cn");
                 retype("种类");
                 t.cut();
                 widgets::clickButton(&dialog, "确定(O)");
                 if (!dialog.isOpen())
                     return;
                 // Known or found not stored, the edits are still shown, and 取消 asks before it drops them.
                 const qsizetype told = t.dialogs.messages.size();
                 t.dialogs.answer(Answer::No);
                 widgets::clickButton(&dialog, "取消(C)");
                 t.dialogs.dropUnusedAnswers();
                 for (qsizetype at = t.dialogs.messages.size() - 1; at >= told; --at) {
                     if (t.dialogs.messages[at].text == "数据已修改，是否需要保存")
                         t.dialogs.messages.removeAt(at);
                 }
             });
             t.command(list, "列设置");
         },
         "",
         failedSave,
         "select count(*) from columnset_tbl where bill_xh = 206005 and col_cn = '种类'"},
        {"ListLayoutRestore",
         {"quillon/sheets/list/list_layout.cpp:ListLayout::capture"},
         [](CommitSites &t) {
             t.run("update columnset_tbl set col_w = 999 where bill_xh = 206005 and col_en = 'fz_value'");
             EditableList &list = t.auxiliaryValues();
             widgets::focus(list.dw_browse);
             t.cut();
             widgets::press(Qt::Key_F12);
         },
         "",
         "保存列失败",
         "select count(*) from columnset_tbl where bill_xh = 206005 and col_en = 'fz_value' and col_w <> "
         "999"},
        {"ListLayoutRemove",
         {"quillon/sheets/list/list_layout.cpp:ListLayout::remove"},
         [](CommitSites &t) {
             EditableList &list = t.auxiliaryValues();
             t.cut();
             list.wf_del_format(206005);
         },
         "恢复默认格式成功，重新打开窗口生效！",
         "恢复默认格式失败",
         "select count(*) = 0 from columnset_tbl where bill_xh = 206005"},
        {"ListPageSettings",
         {"quillon/sheets/list/page_settings.cpp:store"},
         [](CommitSites &t) {
             t.run("delete from bill_info where bill_dw = 'd_fz_list'");
             EditableList &list = t.auxiliaryValues();
             list.dw_browse->modifyDefinition().print.orientation = PrintSettings::Orientation::Landscape;
             t.cut();
             list.wf_saveprinter();
         },
         "",
         "保存失败！",
         "select count(*) from bill_info where bill_dw = 'd_fz_list'"},
        {"ProductImport",
         {"business/master_data/master_import.cpp:save"},
         [](CommitSites &t) {
             t.run("insert into cp_lb_tbl (lb_bm, lb_mc, p_bm, endflag, levelid) values ('02', '电料', '', "
                   "'Y', 1)");
             auto &list = t.launch<w_cp>(206003);
             trees::click(list.tv_browse, "02 电料");
             QFile file(t.folder.path("rows.csv"));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QString("货品编码,货品名称,类别\n,好的,\n").toUtf8());
             file.close();
             t.dialogs.pickFile(file.fileName());
             t.cut();
             t.command(list, "导入");
         },
         "导入成功，共 1 条",
         "没有导入任何数据。\n" + notDone("导入"),
         "select count(*) from cp_tbl where cp_mc = '好的'"},

        // --- Categories
        {"CategorySave",
         {"quillon/sheets/category/w_lb_edit_base.cpp:w_lb_edit_base::commitCategory"},
         [](CommitSites &t) {
             t.inCategories([&](w_cp_lb &window) {
                 widgets::inNextModal<w_lb_edit_base>([&](w_lb_edit_base &dialog) {
                     widgets::type("五金");
                     t.cut();
                     widgets::type("\n");
                     t.nextStep();
                     t.told = t.dialogs.takeTexts(); // not the question whether to save at closing
                     const DataView &form = *dialog.dw_browse;
                     if (dialog.isOpen() && form.text(form.currentRow(), "lb_mc") == "五金")
                         t.dialogs.answer(Answer::No);
                     widgets::clickButton(&dialog, "取消");
                     t.dialogs.takeTexts();
                 });
                 t.command(window, "新增同级");
             });
         },
         "保存成功",
         failedSave,
         "select count(*) from cp_lb_tbl where lb_mc = '五金'"},
        {"CategoryDelete",
         {"quillon/sheets/category/w_lb_base_maintenance.cpp:w_lb_base::commitOnCategory"},
         [](CommitSites &t) {
             t.run("insert into cp_lb_tbl (lb_bm, lb_mc, p_bm, endflag, levelid) values ('01', '五金', '', "
                   "'N', 1), ('0101', '螺丝', '01', 'Y', 2)");
             t.inCategories([&](w_cp_lb &window) {
                 window.tv_browse->ue_expandall();
                 trees::click(window.tv_browse, "0101 螺丝");
                 t.dialogs.answer(Answer::Yes);
                 t.cut();
                 t.command(window, "删除");
                 t.nextStep();
                 t.noteScreen();
             });
         },
         "确定要删除0101 螺丝吗",
         "确定要删除0101 螺丝吗|删除失败\n" + notDone("删除"),
         "select count(*) = 0 from cp_lb_tbl where lb_bm = '0101'",
         "delete"},

        // --- Settings and passwords
        {"OperatorPassword",
         {"quillon/passwords/password_dialog.cpp:PasswordDialog::ue_ok"},
         [](CommitSites &t) {
             t.run("update bas_operators set pwd = 'Old' where code_operator = '9999'");
             widgets::inNextModal<w_pwdmodify>([&](w_pwdmodify &window) {
                 widgets::type("Old\nnew\nnew");
                 t.cut();
                 widgets::clickButton(&window, "确定");
                 if (window.isOpen())
                     widgets::clickButton(&window, "取消");
             });
             windows::open("w_pwdmodify");
         },
         "口令修改成功，请牢记新口令!",
         "口令修改失败!\n" + failedSave + "|口令没有修改",
         "select count(*) from bas_operators where code_operator = '9999' and pwd <> 'Old'"},
        {"AccountPassword",
         {"quillon/passwords/password_dialog.cpp:PasswordDialog::ue_ok"},
         [](CommitSites &t) {
             t.inCentralSchema([&] {
                 widgets::inNextModal<w_pwdmodify_acc>([&](w_pwdmodify_acc &window) {
                     widgets::type(QString(CentralSchema::password) + "\nnew\nnew");
                     t.cut();
                     widgets::clickButton(&window, "确定");
                     if (window.isOpen())
                         widgets::clickButton(&window, "取消");
                 });
                 windows::open("w_pwdmodify_acc");
             });
         },
         "口令修改成功，请牢记新口令!",
         "口令修改失败!\n" + failedSave + "|口令没有修改",
         "select count(*) from {central}.user_tbl a, kept_password k where a.user_no = 'admin' and a.pwd <> "
         "k.pwd"},
        {"SystemParameters",
         {"sordin/parameters/aaaa.cpp:aaaa::store"},
         [](CommitSites &t) {
             t.run("delete from pzh_tbl");
             widgets::inNextModal<aaaa>([&](aaaa &window) {
                 widgets::click(window.rb_pzh3);
                 t.cut();
                 widgets::clickButton(&window, "保存S");
                 if (window.isOpen())
                     widgets::clickButton(&window, "取消(C)");
             });
             windows::open("aaaa");
         },
         "",
         "保存失败：" + failedSave,
         "select count(*) from pzh_tbl where bh_order = 2",
         {},
         [](bool stored) { return (ini::read("config.ini", "boot", "pzpx", "none") != "none") == stored; }},
        {"MenuManagerSave",
         {"quillon/admin/catalogue_window.cpp:CatalogueWindow::saveTogether"},
         [](CommitSites &t) {
             t.inMenuManager([&](w_menu_manager &manager) {
                 views::click(*manager.dw_2, 1, "funcname");
                 retype("改名");
                 t.cut();
                 widgets::clickButton(&manager, "保存");
             });
         },
         "",
         "保存失败",
         "select count(*) from pub_t_func where funcid = 901 and funcname = '改名'"},
        {"PrintSetup",
         {"quillon/print/w_printsetup_nomal.cpp:w_printsetup_nomal::wf_save"},
         [](CommitSites &t) {
             t.run("insert into bill_info (bill_xh, page_size, page_in, page_left, page_w, page_h) "
                   "values (7, 256, 2, -15, 241, 140)");
             Window *host = widgets::open(std::make_unique<Window>());
             auto *list = new dw_keysearch(host);
             fillNumberedList(*list, 3);
             auto window = std::make_unique<w_printsetup_nomal>();
             window->il_bill_xh = 7;
             widgets::inNextModal<w_printsetup_nomal>([&](w_printsetup_nomal &setup) {
                 widgets::focus(setup.em_height);
                 retype("\b93");
                 t.cut();
                 setup.wf_save();
                 widgets::click(setup.cb_4);
             });
             windows::open(std::move(window), Parcel::of<DataView *>(list));
         },
         "",
         "保存失败",
         "select count(*) from bill_info where bill_xh = 7 and page_h = 93"},
        {"BillLayoutReset",
         {"tabrel/account_sets/w_bill_export.cpp:w_bill_export::resetLayout"},
         [](CommitSites &t) {
             widgets::inNextModal<w_bill_export>([&](w_bill_export &window) {
                 if (window.dw_dele->rowCount() == 0)
                     window.dw_dele->insertRow();
                 window.dw_dele->setItem(1, "bill_xh", 206005);
                 t.dialogs.answer(Answer::Yes);
                 t.cut();
                 window.cb_2->onClicked();
                 t.nextStep();
                 window.close();
             });
             windows::open("w_bill_export");
         },
         "该票据原先设置好的格式将被删除，是否继续？|该票据原先的格式已被删除！",
         "该票据原先设置好的格式将被删除，是否继续？|该票据原先的格式删除失败！",
         "select count(*) = 0 from columnset_tbl where bill_xh = 206005"},
        {"SmsTemplate",
         {"tabrel/messaging/sms_editor.cpp:SmsEditor::save"},
         [](CommitSites &t) {
             t.run("delete from msg_tbl");
             w_post_phonemsg &window = t.smsWindow();
             widgets::inNextModal<w_msg_temp_edit>([&](w_msg_temp_edit &editor) {
                 widgets::type("您的货已发出");
                 t.cut();
                 widgets::clickButton(&editor, "保存(S)");
                 widgets::clickButton(&editor, "取消"); // what was not stored is dropped on purpose
                 widgets::settle();
             });
             widgets::click(window.cb_8);
         },
         "保存成功",
         "保存失败：" + failedSave,
         "select count(*) from msg_tbl where mem = '您的货已发出'",
         {},
         {},
         ShownList{"mem", "select mem from msg_tbl", [](CommitSites &t) { t.addTemplate("请查收"); }}},
        {"SmsTemplateDelete",
         {"quillon/lists/search_list_editing.cpp:SearchList::commitChanges"},
         [](CommitSites &t) {
             t.run("delete from msg_tbl");
             t.run("insert into msg_tbl (mem) values ('您的货已发出'), ('欢迎光临')");
             w_post_phonemsg &window = t.smsWindow();
             views::click(*window.dw_browse, window.dw_browse->findValue("mem", "欢迎光临"), "mem");
             t.dialogs.answer(Answer::Yes);
             t.cut();
             widgets::click(window.cb_9);
         },
         "确定要删除选中的行吗?\n欢迎光临",
         "确定要删除选中的行吗?\n欢迎光临|" + notDone("删除"),
         "select count(*) = 0 from msg_tbl where mem = '欢迎光临'",
         {},
         {},
         ShownList{"mem", "select mem from msg_tbl", [](CommitSites &t) { t.addTemplate("请查收"); }}},

        // --- Library windows that a function builds on
        {"EditableTree",
         {"quillon/trees/n_treeview.cpp:n_treeview::ue_save"},
         [](CommitSites &t) {
             t.run("create table node_tbl (code varchar(10) primary key, name varchar(20), pid varchar(10),"
                   " leaf char(1), pic int)");
             t.run("insert into node_tbl values ('N', '甲', '0', 'N', 3)");
             Window *host = widgets::open(std::make_unique<Window>());
             host->setWindowTitle("客户资料");
             auto *tree = new n_treeview(host);
             tree->show();
             ASSERT_EQ(
                 tree->of_setdatasource("d_test_tree", "code", "name", "pid", "leaf", "pic", "open_pic", {}),
                 1);
             tree->of_insertitem(1, "M", "丁", "Y", 3, 3);
             t.dialogs.takeTexts();
             t.cut();
             tree->ue_save();
         },
         "数据保存成功!",
         failedSave,
         "select count(*) from node_tbl where code = 'M'"},
        {"OnlineRows",
         {"quillon/transfer/nvo_parsearray.cpp:nvo_parsearray::of_parse"},
         [](CommitSites &t) {
             t.run("create table part (code varchar(4) primary key, name varchar(20), stock int)");
             RowStore store;
             store.setDefinition(*Definition::fromJson(
                 R"({"select": "select code, name, stock from part", "table": "part",
                 "columns": [{"name": "code", "key": true}, {"name": "name"}, {"name": "stock", "type": "long"}]})",
                 "parts", nullptr));
             store.setTransaction(&sqlca());
             QStringList records{"01ˇ螺丝ˇ100"};
             t.cut();
             nvo_parsearray::of_parse(records, store, "零件");
         },
         "",
         "零件保存失败!",
         "select count(*) from part"},

        {"SearchListLayout",
         {"quillon/lists/stored_layout.cpp:StoredLayout::capture"},
         [](CommitSites &t) {
             Window *host = widgets::open(std::make_unique<Window>());
             auto *list = new dw_keysearch(host);
             list->setDefinition(views::definition(R"({"style": "freeform", "objects": [
                 {"name": "a", "text": "甲", "x": 170, "y": 171, "width": 17, "border": "box"}]})"));
             list->of_setdatastore(&t.layouts, nullptr);
             t.cut();
             list->ue_loadsetting(7);
         },
         "",
         "",
         "select count(*) > 0 from columnset_tbl where bill_xh = 7"},
        {"ProductFormLayout",
         {"quillon/sheets/layout/column_set.cpp:ColumnSet::store"},
         [](CommitSites &t) {
             t.inProductForm([&](MasterForm &form) {
                 t.cut();
                 form.wf_getvisibleobj_main(*form.dw_browse, 999);
             });
         },
         "成功",
         "失败",
         "select count(*) > 0 from columnset_tbl where bill_xh = 999"},
        {"DocumentSeries",
         {"quillon/sheets/document/w_mainchild_base_saving.cpp:w_mainchild_base::wf_aftersave"},
         [](CommitSites &t) {
             t.deliveryNote();
             widgets::destroyWindows();
             auto *note =
                 TestFrame::open()->dockAs(delivery_notes::function, std::make_unique<NoteWithSeries>());
             delivery_notes::fill(*note, "张三商店", 1);
             t.command(*note, "保存");
             t.cut();
             note->noteSeries();
         },
         "保存成功\n" + addedOne,
         "保存成功\n" + addedOne,
         "select count(*) from max_tbl where tbl_name = 'vrn_main_tbl' and prefix = 'XS' and max_no = 12"},
        {"RecordSeries",
         {"quillon/sheets/edit/w_edit_base1.cpp:w_edit_base1::wf_aftersave"},
         [](CommitSites &t) {
             t.cut();
             std::ignore =
                 w_edit_base1::wf_aftersave(RowState::NewChanged, "contacts_tbl", "KH0001", "", "KH");
         },
         "",
         "",
         "select count(*) from max_tbl where tbl_name = 'contacts_tbl'"},
        {"PrintTemplatesAtSetChoice",
         {"tabrel/login/w_database_list.cpp:w_database_list::addPrintTemplatesIfAsked"},
         [](CommitSites &t) {
             const QString central = installation::centralSchema.value();
             t.run("update max_report_tbl set max_id = '800'");
             t.run("insert into " + central + ".dwsyntax (reportdw, inter_id) values ('new', '801')");
             t.m_undo.push_back(
                 [&t, central] { t.run("delete from " + central + ".dwsyntax where reportdw = 'new'"); });
             boot::write("addreport", "1");
             t.inCentralSchema(
                 [&] {
                     widgets::inNextModal<w_database_list>([&](w_database_list &window) {
                         t.cutNextConnection();
                         const int row = window.dw_db->findValue("database_name", t.set);
                         views::doubleClick(*window.dw_db, row, "zt_mc");
                     });
                     windows::open("w_database_list");
                     // As the sign-in copies them, once it has read the set's state.
                     w_database_list::addPrintTemplatesIfAsked();
                 },
                 t.set);
         },
         "",
         "insert report error",
         "select count(*) from dwsyntax where reportdw = 'new'",
         "dwsyntax",
         {},
         {},
         "the double click that finds out chooses the set again, which copies the templates still due"},

        {"AccountSetCreation",
         {"tabrel/account_sets/set_creation.cpp:SetCreation::registered",
          "tabrel/account_sets/set_creation.cpp:SetCreation::committed"},
         [](CommitSites &t) {
             t.m_undo.push_back([&t] {
                 const QString central = installation::centralSchema.value();
                 const auto made =
                     t.rows("select schema_name from information_schema.schemata where schema_name "
                            "like ? and schema_name <> ?",
                            {"xn" + central + "%", t.set});
                 for (const ValueList &database : made)
                     t.run("drop database " + database[0].toText());
                 t.run("delete from " + central + ".user_database_tbl where database_name <> ?", {t.set});
             });
             t.inCentralSchema([&] {
                 widgets::inNextModal<w_database_list>([&](w_database_list &window) {
                     widgets::inNextModal<w_zt_edit>([&](w_zt_edit &form) {
                         widgets::type("新店\n新的");
                         t.cutNextConnection();
                         widgets::clickButton(&form, "确定");
                         EXPECT_EQ(sqlca().database(), installation::centralSchema.value())
                             << "the set choice works in the central schema";
                         if (form.isOpen())
                             widgets::clickButton(&form, "取消");
                     });
                     widgets::clickButton(&window, "创建账套");
                     window.close();
                 });
                 windows::open("w_database_list");
             });
         },
         "创建完成",
         "创建用户数据库表失败\n" + notDone("创建"),
         // 1 for a set that is listed, finished and has its database, 0 for none, less for a part of one
         "select (select count(*) from {central}.user_database_tbl where zt_mc = '新店' and database_name in "
         "(select schema_name from information_schema.schemata where schema_comment = '')) - "
         "(select count(*) from information_schema.schemata where schema_name like 'xn{central}%' and "
         "schema_name not in "
         "(select database_name from {central}.user_database_tbl)) - (select count(*) from "
         "{central}.user_database_tbl where database_name not in (select schema_name from "
         "information_schema.schemata))",
         "user_database_tbl values"},

        {"NewOnlineAccount",
         {"tabrel/account_sets/set_creation.cpp:SetCreation::registered"},
         [](CommitSites &t) {
             const QString central = installation::centralSchema.value();
             t.m_undo.push_back([&t, central] {
                 for (const ValueList &database :
                      t.rows("select schema_name from information_schema.schemata where schema_name like "
                             "binary 'XN%'"))
                     t.run("drop database " + database[0].toText());
                 t.run("delete from " + central + ".user_database_tbl where database_name like binary 'XN%'");
                 t.run("delete from " + central + ".user_tbl where user_no <> 'admin'");
             });
             t.mainWindow();
             widgets::inNextModal<w_create_database>([&](w_create_database &window) {
                 views::click(*window.dw_account, 1, "zt_mc");
                 widgets::type("总店\tk9-pass\tk9-pass");
                 t.cutNextConnection();
                 widgets::clickButton(&window, "创建数据库");
                 views::click(*window.dw_account, 1, "pwd_new");
                 t.told = t.dialogs.takeTexts().replaceInStrings(QRegularExpression("：.*"), "：…");
                 t.noteScreen();
                 if (!window.dw_account->text(1, "zt_mc").isEmpty())
                     t.dialogs.answer(dialogs::Answer::Ok); // to leave the account that was not made
                 window.close();
             });
             t.mainWindow().of_select_function(2070007);
         },
         "创建完成\n在线账号：…\n账套数据库：…",
         "创建用户数据库表失败\n" + notDone("创建"),
         // 1 for an account whose set is listed, has its database and is finished, 0 for none
         "select (select count(*) from {central}.user_database_tbl, information_schema.schemata where "
         "database_name = schema_name and schema_comment = '' and database_name like binary 'XN%') - (select "
         "count(*) from {central}.user_database_tbl where database_name like binary 'XN%' and database_name "
         "not in (select schema_name from information_schema.schemata))",
         "user_database_tbl (user_no"},

        // --- Bookkeeping: stamps, series and values offered again
        {"LauncherStamp",
         {"quillon/frame/function_launcher.cpp:stampLastUse"},
         [](CommitSites &t) {
             t.mainWindow();
             t.run("delete from pub_userlast");
             t.cut();
             t.launch<EditableList>(206005);
         },
         "",
         "",
         "select count(*) from pub_userlast where funcid = 206005 and operdate is not null"},
        {"Favourite",
         {"quillon/frame/favourites.cpp:favourites::wf_cygn"},
         [](CommitSites &t) {
             t.run("delete from pub_userlast");
             t.cut();
             favourites::wf_cygn(206005, "add");
         },
         "",
         "没有添加到常用功能列表：" + failedSave,
         "select count(*) from pub_userlast where funcid = 206005 and comflag = 1"},
        {"FunctionAddedAtStart",
         {"tabrel/startup/schema_upgrade.cpp:tabrel::of_auto_sj"},
         [](CommitSites &t) {
             t.run("delete from pub_t_userfuncmeth where funcid = 206011");
             t.run("delete from pub_t_funcmeth where funcid = 206011");
             t.run("delete from pub_t_func where funcid = 206011");
             t.cut();
             tabrel::of_auto_sj();
         },
         "",
         "",
         "select count(*) from pub_t_func where funcid = 206011",
         "206011"},
        {"MemoryCodesFoldedAtSignIn",
         {"quillon/util/memory_code.cpp:memory_code::foldStored"},
         [](CommitSites &t) {
             t.run("insert into contacts_tbl (kh_bm, kh_mc, memory_code) values ('KX1', '李一', 'li-1')");
             t.cut();
             std::ignore = memory_code::foldStored(sqlca());
         },
         "",
         "",
         "select count(*) from contacts_tbl where kh_bm = 'KX1' and memory_code = 'LI1'"},
        {"PasswordHashedAtSignIn",
         {"tabrel/login/w_logon.cpp:w_logon::hashClearPassword"},
         [](CommitSites &t) {
             t.run("insert into bas_operators values ('01', '张三', 'Plain', '4')");
             context().gs_userid.clear();
             widgets::inNextModal<w_logon>([&](w_logon &window) {
                 views::click(*window.dw_logon, 1, "userid");
                 retype("01\t");
                 t.cut();
                 retype("Plain\n");
             });
             windows::open(std::make_unique<w_logon>());
         },
         "",
         "",
         "select count(*) from bas_operators where code_operator = '01' and pwd <> 'Plain'"},
    };
    return all;
}

// What each site tells where the answer is lost and the server cannot be asked until the action has ended, up
// to and with the next step, which finds out. A site that is not named tells nothing.
QString toldWhenFoundOutLater(const QString &site)
{
    static const QString saved = DbError::unansweredText() + "|上次的保存已经完成。";
    // A note found stored names the products that it added, as the note answered at once does.
    static const QString savedNote = saved + "\n" + addedTwo;
    static const QString deleted = DbError::unansweredText("删除") + "|上次的删除已经完成，数据已经删除。";
    // Found out by the press that follows, which ends there.
    static const QString deletedByAPress = deleted + '\n' + unanswered_commit::pressEndedText();
    static const std::map<QString, QString> told = {
        {"ProductFormSave", saved},
        {"ProductFormCodeSeries", "保存成功"},
        {"ProductFormNewUnit", "保存成功"},
        {"UnitPickerAdd", saved},
        {"UnitPickerDelete", "确定要删除【桶】吗?|" + deletedByAPress},
        {"DeliveryNoteSave", savedNote},
        {"DeliveryNoteNewUnit", "保存成功\n" + addedOne},
        {"DeliveryNoteDelete", "确定要删除XS202603050001吗？|" + deleted},
        {"AuxiliaryListSave", saved},
        {"AuxiliaryListDelete", "确定要删除选中的行吗?\n单位 个 G|" + deleted},
        {"ColumnSetup", saved},
        {"ListLayoutRestore", saved},
        {"ListLayoutRemove", saved},
        {"ListPageSettings", saved},
        {"ProductImport", DbError::unansweredText("导入") + "|上次的导入已经完成。"},
        {"CategorySave", saved},
        {"CategoryDelete", "确定要删除0101 螺丝吗|" + deletedByAPress},
        {"OperatorPassword", saved},
        {"AccountPassword", saved},
        {"SystemParameters", saved},
        {"MenuManagerSave", saved},
        {"PrintSetup", saved},
        {"BillLayoutReset", "该票据原先设置好的格式将被删除，是否继续？|" + deletedByAPress},
        {"SmsTemplate", saved},
        {"SmsTemplateDelete", "确定要删除选中的行吗?\n欢迎光临|" + deleted},
        {"EditableTree", saved},
        {"OnlineRows", saved},
        {"SearchListLayout", saved},
        {"ProductFormLayout", saved},
        {"DocumentSeries", "保存成功\n" + addedOne},
        {"PrintTemplatesAtSetChoice", saved},
        {"AccountSetCreation", DbError::unansweredText("创建") + "|上次的创建已经完成。"},
        {"NewOnlineAccount",
         DbError::unansweredText("创建") + "\n在线账号：…\n账套数据库：…|上次的创建已经完成。"},
        {"Favourite", saved},
    };
    const auto found = told.find(site);
    return found == told.end() ? QString() : found->second;
}

TEST_P(CommitSites, tellTheOutcomeAndStoreOnceOrNotAtAll)
{
    const Site &tried = site();
    const bool stored = cutHere().lost == Lost::Answer;
    const bool later = cutHere().then == Then::ServerAway;
    tried.act(*this);
    widgets::settle();
    const QString windowNames = named.value_or(set);
    if (windowNames == set)
        saveACustomer();
    const QString expected = later    ? toldWhenFoundOutLater(tried.name)
                             : stored ? tried.stored
                                      : tried.notStored;
    EXPECT_EQ(told.value_or(dialogs.takeTexts()).join('|'), expected);
    EXPECT_EQ(value(inSchemas(tried.count)), Value(stored ? 1 : 0));
    EXPECT_TRUE(Transaction::withLostCommit().isEmpty())
        << "the server answered again, and could have been asked";
    if (tried.agrees) {
        EXPECT_TRUE(tried.agrees(stored)) << "the settings say otherwise";
    }
    EXPECT_EQ(endedOn.value_or(sqlca().database()), windowNames)
        << "the connection is not on the database that the window names";
    if (windowNames == set) {
        EXPECT_EQ(value("select count(*) from " + set + ".contacts_tbl where kh_bm = 'K-next'"), Value(1))
            << "the next save went elsewhere";
    }
    expectTheListAsTheDatabaseHasIt();
}

INSTANTIATE_TEST_SUITE_P(, CommitSites,
                         testing::Combine(testing::Range(0, int(CommitSites::sites().size())),
                                          testing::ValuesIn(cuts)),
                         [](const testing::TestParamInfo<CommitSites::ParamType> &info) {
                             return std::string(CommitSites::sites()[size_t(std::get<0>(info.param))].name) +
                                    "_" + std::get<1>(info.param).name;
                         });

// The same sites, tried once with the answer lost and once with the commit lost, where the server cannot be
// asked until the action has ended; each against the same action answered at once, stored or not, from the
// same start. The database and the screen end the same.
class CommitSiteRoads : public CommitSites
{
};

const Cut foundOutLater[] = {{Lost::Answer, Then::ServerAway, "FoundStored"},
                             {Lost::Request, Then::ServerAway, "FoundNotStored"}};

TEST_P(CommitSiteRoads, endAsTheSameOutcomeAnsweredAtOnce)
{
    const Cut later = cutHere();
    const Cut answered = later.lost == Lost::Answer ? Cut{Lost::Nothing, Then::ServerAnswers, "Answered"}
                                                    : Cut{Lost::Request, Then::ServerAnswers, "Refused"};
    const auto [screenAnswered, storedAnswered] = endOfTheRoad(answered);
    startOver();
    const auto [screenLater, storedLater] = endOfTheRoad(later);
    // What only one of the two has, marked by the road.
    const auto differences = [](const QStringList &found, const QStringList &answered) {
        QMap<QString, int> count;
        for (const QString &line : found)
            ++count[line];
        for (const QString &line : answered)
            --count[line];
        QStringList differ;
        for (const auto &[line, more] : count.asKeyValueRange()) {
            if (more != 0)
                differ << QString("%1 %2 times more after finding out").arg(line).arg(more);
        }
        return differ;
    };
    EXPECT_EQ(differences(screenLater, screenAnswered), QStringList()) << "the screen";
    if (later.lost == Lost::Answer || !site().retriedWhenFoundNotStored) {
        EXPECT_EQ(differences(storedLater, storedAnswered), QStringList()) << "the database";
    }
    EXPECT_TRUE(Transaction::withLostCommit().isEmpty()) << "nobody found out";
}

INSTANTIATE_TEST_SUITE_P(, CommitSiteRoads,
                         testing::Combine(testing::Range(0, int(CommitSites::sites().size())),
                                          testing::ValuesIn(foundOutLater)),
                         [](const testing::TestParamInfo<CommitSites::ParamType> &info) {
                             return std::string(CommitSites::sites()[size_t(std::get<0>(info.param))].name) +
                                    "_" + std::get<1>(info.param).name;
                         });

// --- The guard

// Calls of commit() and save() that commit nothing of their own, each with the reason.
const std::map<QString, QString> &noCommitOfTheirOwn()
{
    static const std::map<QString, QString> calls = {
        {"platform/db/transaction.h:commit", "the layer that commits"},
        {"platform/ui/unanswered_commit.cpp:commit", "the layer that commits"},
        {"platform/data/row_store_database.cpp:sendAndCommit", "the layer that commits"},
        {"quillon/sheets/document/w_mainchild_base_saving.cpp:w_mainchild_base::wf_save",
         "DocumentWriter::save"},
        {"quillon/sheets/record/record.cpp:askToSave", "the save that the window passes"},
        {"business/receipt/w_receipt.cpp:w_receipt::w_receipt", "the list's own save"},
        {"quillon/admin/w_menu_setvis.cpp:w_menu_setvis::w_menu_setvis", "the window's own save()"},
        {"quillon/sheets/category/w_lb_edit_base.cpp:w_lb_edit_base::w_lb_edit_base",
         "the window's own save()"},
        {"quillon/sheets/category/w_lb_edit_base.cpp:w_lb_edit_base::connectForm", "the window's own save()"},
        {"quillon/sheets/category/w_lb_edit_base.cpp:w_lb_edit_base::closeQuery", "the window's own save()"},
        {"sordin/parameters/aaaa.cpp:aaaa::aaaa", "the window's own save()"},
        {"tabrel/messaging/sms_editor.cpp:SmsEditor::SmsEditor", "the window's own save()"},
        {"tabrel/messaging/sms_editor.cpp:SmsEditor::closeQuery", "the window's own save()"},
        {"tabrel/account_sets/w_create_database.cpp:w_create_database::copyTables",
         "a definition commits itself, and the commit after it sends nothing"},
        {"tabrel/account_sets/w_create_database.cpp:w_create_database::createTriggers",
         "a definition commits itself, and the commit after it sends nothing"},
        {"tabrel/upgrade/upgrade_run.cpp:UpgradeRun::thenCommit", "a step of the upgrade's journal"},
        {"tabrel/upgrade/upgrade_run.cpp:UpgradeRun::commitOrRollback", "a step of the upgrade's journal"},
        {"tabrel/upgrade/upgrade_run.cpp:UpgradeRun::commitOrStop", "a step of the upgrade's journal"},
    };
    return calls;
}

// Commits that this table does not try, each with the reason and where they are tried.
const std::map<QString, QString> &untriedHere()
{
    static const std::map<QString, QString> calls = {
        {"tabrel/install/installer.cpp:Installer::installFile",
         "the installation's own connection, without tokens, before any window; an interrupted one is "
         "repeated (tabrel/install)"},
        {"tabrel/install/installer.cpp:Installer::addAccount",
         "the installation's own connection, without tokens, before any window (tabrel/install)"},
        {"tabrel/login/damage_check.cpp:listAgain",
         "a restore's own administrator connection, after the central schema came back; an answer lost is "
         "told, and the sets' databases stay (tabrel/login)"},
        {"tabrel/login/damage_check.cpp:recordAside",
         "a restore's own administrator connection, before it moves a table; an answer lost fails the "
         "restore "
         "with the schema untouched, and the next try reads the mark (tabrel/login)"},
        {"quillon/frame/set_release.cpp:mark",
         "the set's own mark, which every later read of it finds out: a set of an earlier build that a lost "
         "answer left unmarked is known and marked again at its next sign-in, and an upgrade whose last step "
         "it was goes on to the same end (tabrel/upgrade)"},
        {"tabrel/upgrade/upgrade_run.cpp:UpgradeRun::completeTables",
         "the upgrade's journal, which a run cut off goes on from (tabrel/upgrade)"},
        {"tabrel/upgrade/upgrade_run.cpp:UpgradeRun::flush",
         "the upgrade's journal, which a run cut off goes on from (tabrel/upgrade)"},
    };
    return calls;
}

// "path:function" for each call of commit() or save() in the sources, less those of a painter's state, an
// input method's text, a saved file and a step of the upgrade's journal, which UpgradeRun::flush commits. The
// function is named as the line that opens its definition has it.
std::map<QString, int> commitCalls(const QString &sources)
{
    static const QRegularExpression call(R"((\.|->)?\b(commit|save)\(\)|\bunanswered_commit::commit\()");
    static const QRegularExpression otherThings(
        R"(\b(m_)?(painter|hdc)(\.|->)save\(\)|inputMethod\(\)->commit\(\)|\bfile\.commit\(\)|\brun\.commit\(\))");
    static const QRegularExpression name(R"(([~\w:]+)\()");
    static const QRegularExpression type(R"(^(class|struct)\s+(\w+))");
    std::map<QString, int> found;
    QDirIterator files(sources, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        for (qsizetype at = 0; at < lines.size(); ++at) {
            const QString code = lines[at].section("//", 0, 0);
            if (code.trimmed().startsWith('#') || otherThings.match(code).hasMatch())
                continue;
            for (auto match = call.globalMatch(code); match.hasNext();) {
                const auto each = match.next();
                const QString before = code.left(each.capturedStart()).trimmed();
                // A declaration or definition has a type or a class before the name.
                if (each.captured(1).isEmpty() &&
                    (before.endsWith("::") ||
                     (!before.isEmpty() && (before.back().isLetterOrNumber() || before.back() == '_') &&
                      !before.endsWith("return"))))
                    continue;
                // The definition opens with a brace of its own, indented less than the call.
                const qsizetype indent = lines[at].size() - QString(lines[at]).trimmed().size();
                qsizetype brace = at;
                while (brace > 0 && (lines[brace].trimmed() != "{" || lines[brace].indexOf('{') >= indent))
                    --brace;
                const qsizetype braceIndent = lines[brace].indexOf('{');
                qsizetype opening = brace - 1;
                while (opening > 0 && lines[opening].size() - lines[opening].trimmed().size() > braceIndent)
                    --opening;
                const QString signature = lines.value(opening).trimmed();
                const auto named = name.match(signature);
                const auto typed = type.match(signature);
                const QString function = named.hasMatch()   ? named.captured(1)
                                         : typed.hasMatch() ? typed.captured(2)
                                                            : signature;
                ++found[QDir(sources).relativeFilePath(path) + ':' + function];
            }
        }
    }
    return found;
}

TEST(CommitSiteTable, reachesEveryCommitInTheSources)
{
    const std::map<QString, int> calls = commitCalls(QString(TABREL_SOURCE_DIR) + "/src");
    ASSERT_GT(calls.size(), 20u) << "the sources were not found";
    std::set<QString> tried;
    for (const Site &site : CommitSites::sites())
        tried.insert(site.reaches.begin(), site.reaches.end());
    for (const auto &[site, count] : calls) {
        EXPECT_TRUE(tried.contains(site) || noCommitOfTheirOwn().contains(site) ||
                    untriedHere().contains(site))
            << site.toStdString() << " commits, and no row of CommitSites::sites() reaches it";
    }
    for (const QString &site : tried)
        EXPECT_TRUE(calls.contains(site)) << site.toStdString() << " is no longer in the sources";
    for (const auto *named : {&noCommitOfTheirOwn(), &untriedHere()}) {
        for (const auto &[site, why] : *named)
            EXPECT_TRUE(calls.contains(site)) << site.toStdString() << " is no longer in the sources";
    }
}

} // namespace
