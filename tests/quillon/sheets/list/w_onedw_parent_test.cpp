/*
 * Docks list sheets over a table of three people and checks what they keep in the database and
 * pass on to other windows. A sheet stores its column layout at its first opening and applies it
 * at later ones, so many tests open and close one before they change the stored rows and open
 * again. Others go through the column set-up, page settings, print decorations, pickers and the
 * tree sheet. Results are read from the list, from columnset_tbl or bill_info, and from the
 * message texts. Failing writes are provoked with triggers, failing reads by dropping a column.
 */
#include "platform/core/clock.h"
#include "platform/ui/controls/list_view.h"
#include "platform/ui/events.h"
#include "platform/ui/unanswered_commit.h"
#include "quillon/controls/w_systemsort.h"
#include "quillon/print/w_preview.h"
#include "quillon/sheets/list/split_bar.h"
#include "quillon/sheets/list/w_column_set.h"
#include "quillon/sheets/list/w_listview_base.h"
#include "quillon/sheets/list/w_tree_dw_base.h"
#include "support/commit_cutter.h"
#include "support/shop_test.h"
#include "support/test_frame.h"
#include "support/toolbar.h"
#include "support/views.h"

namespace {

// The kind under which the layout rows are stored. The SQL texts below spell out 77, so they have
// to change along with it.
constexpr int peopleKind = 77;

// Turns a sheet class into one that shows people, so that the same set-up serves the plain list
// and the tree sheet. Members are reached through this-> because the base depends on the template
// argument.
template <class Base>
struct People : Base {
    People()
    {
        this->il_bill_xh = peopleKind;
        this->dw_prn->hide();
        this->dw_browse->setDefinition("d_test_sheet_people");
    }
    // The sheet fetches its rows itself while it opens, so no test has to retrieve them.
    void ue_preopen() override { this->dw_browse->retrieve(); }
};

class ListSheet : public ShopTest
{
protected:
    ListSheet()
    {
        // Registers the commands as letter, caption and event. The number is the one open() docks
        // under, which is how a click on 列设置 comes to raise ue_setcolumn.
        addFunction({206900, "人员", "", {{"A", "新增", "ue_rowappend"}, {"L", "列设置", "ue_setcolumn"}}});
        run("insert into person_tbl (person_bm, person_mc) values ('01', '张三'), ('02', '李四'), ('03', "
            "'王五')");
    }

    template <class Base = w_onedw_parent>
    Base *open()
    {
        return frame->dockAs(206900, std::make_unique<People<Base>>());
    }

    // Opens a picker, and gives what it closes with.
    static Parcel pick(Parcel parameter, std::function<void(w_onedw_parent &)> action)
    {
        auto picker = std::make_unique<People<w_onedw_parent>>();
        picker->setKind(Window::Kind::Modal);
        // The action is set before the picker opens, since opening a modal window returns only
        // once it has been closed. The action therefore has to close it.
        widgets::inNextModal<w_onedw_parent>(std::move(action));
        return windows::open(std::move(picker), std::move(parameter)).result;
    }

    static void close(Window *sheet)
    {
        EXPECT_TRUE(sheet->close());
        widgets::settle();
    }

    // "caption:width" from left to right.
    static QString columns(const w_onedw_parent *sheet)
    {
        const RowStore &list = *sheet->dw_browse;
        // The map sorts by x, which gives the order on the screen. Two visible columns at the same
        // x would overwrite each other here.
        QMap<int, QString> shown;
        for (const Element &element : list.definition().elements) {
            if (element.kind == Element::Kind::Column && element.visible)
                shown[element.x] =
                    QString("%1:%2").arg(list.object(element.name + "_t")->text).arg(element.width);
        }
        return shown.values().join(' ');
    }

    // One entry for each stored column in the order of its name: bz, memory_code, person_bm,
    // person_mc. A null is written as '-', because group_concat would skip it and shift the
    // entries behind it. Without rows the result is empty.
    QString stored(const QString &field)
    {
        return value("select group_concat(ifnull(" + field +
                     ", '-') order by col_en) from columnset_tbl where bill_xh = 77")
            .toText();
    }

    // Blocks changes to rows that exist, while reading them still works.
    void refuseUpdatesOf(const QString &table)
    {
        ASSERT_TRUE(db().executeImmediate("create trigger refuse before update on " + table +
                                          " for each row signal sqlstate '45000'"));
    }

    TestFrame *frame = TestFrame::open();
};

TEST_F(ListSheet, firstOpeningStoresTheLayoutAndLaterOnesApplyIt)
{
    close(open());
    EXPECT_EQ(stored("col_en"), "bz,memory_code,person_bm,person_mc");
    // memory_code is hidden in the definition, so it is stored without a width and with a
    // print_flag of 0.
    EXPECT_EQ(stored("col_w"), "500,-,400,600");
    EXPECT_EQ(stored("print_flag"), "1,0,1,1");

    // The column that was captured hidden has no position, which must not cost the other rows their settings.
    run("update columnset_tbl set print_flag = 1 where col_en = 'memory_code' and bill_xh = 77");
    run("update columnset_tbl set print_flag = 0 where col_en = 'person_bm' and bill_xh = 77");
    run("update columnset_tbl set col_cn = ?, col_w = 700 where col_en = 'person_mc' and bill_xh = 77",
        {"O'Brien~"});
    // person_bm is now hidden, the quote and the tilde arrive unchanged in the title, and
    // memory_code, shown without a stored position, stands last with a width of 500.
    EXPECT_EQ(columns(open()), "O'Brien~:700 备注:500 助记码:500");
}

TEST_F(ListSheet, aDraggedWidthIsStoredAtClosingUntilF12RestoresTheDefault)
{
    close(open());
    // A title changed by hand, to show later that F12 leaves titles alone.
    run("update columnset_tbl set col_cn = '名字' where col_en = 'person_mc' and bill_xh = 77");
    w_onedw_parent *sheet = open();
    // Row 0 is the heading. The column is 400 units wide, so 200 to the right of its centre lies
    // the border that can be dragged.
    const QPoint edge =
        views::centreOf(*sheet->dw_browse, 0, "person_bm_t") + QPoint(units::toPixelsX(200), 0);
    widgets::drag(sheet->dw_browse, edge, edge + QPoint(70, 0));
    const QString widened = columns(sheet);
    ASSERT_GT(sheet->dw_browse->object("person_bm")->width, 700);
    close(sheet);

    sheet = open();
    EXPECT_EQ(columns(sheet), widened);
    widgets::focus(sheet->dw_browse);
    widgets::press(Qt::Key_F12);
    // Closing had stored the wide column; F12 puts back the 400 of the definition. Only the widths
    // are reset, as the changed title in the next line shows.
    EXPECT_EQ(stored("col_w"), "500,-,400,600");
    EXPECT_EQ(stored("col_cn"), "备注,助记码,编码,名字");

    // Deletes the layout rows of the kind and leaves none behind.
    EXPECT_EQ(sheet->wf_del_format(peopleKind), 1);
    EXPECT_EQ(stored("col_en"), "");
}

TEST_F(ListSheet, aLayoutThatCannotBeReadOrWrittenStaysAsStored)
{
    w_onedw_parent *sheet = open();
    refuseUpdatesOf("columnset_tbl");
    sheet->dw_browse->modify("bz").width = 900;
    // Storing the width of 900 needs an update, which the trigger refuses. The sheet says so and
    // returns -1.
    EXPECT_EQ(sheet->wf_getvisibleobj(peopleKind), -1);
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"保存列失败"});

    // Makes the stored layout unreadable. Loading it then passes without a message, while deleting
    // it reports the failure.
    ASSERT_TRUE(db().executeImmediate("alter table columnset_tbl drop column tip_flag"));
    sheet->wf_loadsetting(peopleKind);
    EXPECT_EQ(dialogs.takeTexts(), QStringList());
    EXPECT_EQ(sheet->wf_del_format(peopleKind), -1);
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"恢复默认格式失败"});
    // Still the widths of the first opening: neither the refused 900 nor the failed delete got
    // through.
    EXPECT_EQ(stored("col_w"), "500,-,400,600");
}

// Notes the pointer that shows when a message comes, and acknowledges it.
class PointerAtMessages : public dialogs::Service
{
public:
    // Puts itself in the place of the current message service and gives the outer one back when
    // destroyed, so it must not outlive that one.
    explicit PointerAtMessages(dialogs::Service &outer) : m_outer(outer) { dialogs::setService(this); }
    ~PointerAtMessages() override { dialogs::setService(&m_outer); }

    QStringList seen;

private:
    dialogs::Answer message(const dialogs::Message &message) override
    {
        // Null when no override pointer is set. The pointer is looked at while the message is
        // being shown, which is the only moment at which the test can tell whether it was busy.
        const QCursor *pointer = QGuiApplication::overrideCursor();
        seen << message.text + (pointer && pointer->shape() == Qt::WaitCursor ? " (busy)" : "");
        return dialogs::Answer::Ok;
    }
    std::optional<QString> chooseFile(FileMode, const dialogs::FileRequest &) override { return {}; }

    dialogs::Service &m_outer;
};

TEST_F(ListSheet, deletingTheStoredLayoutShowsTheBusyPointerUntilItIsReported)
{
    w_onedw_parent *sheet = open();
    {
        // The inner block ends the recording, so that the outer service is back in place before
        // the last check.
        PointerAtMessages pointer(dialogs);
        EXPECT_EQ(sheet->wf_del_format(peopleKind), 1);
        ASSERT_TRUE(db().executeImmediate("alter table columnset_tbl drop column tip_flag"));
        EXPECT_EQ(sheet->wf_del_format(peopleKind), -1);
        EXPECT_EQ(pointer.seen,
                  (QStringList{"恢复默认格式成功，重新打开窗口生效！ (busy)", "恢复默认格式失败 (busy)"}));
    }
    // The busy pointer has to be taken away after the success as well as after the failure.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ListSheet, columnSetUpRenamesMovesHidesAndFlags)
{
    w_onedw_parent *sheet = open();
    // The dialog lists the columns in their order on the sheet: code, name, note, and last the
    // hidden memory code. The row numbers below follow from that.
    widgets::inNextModal<w_column_set>([&](w_column_set &dialog) {
        views::click(*dialog.dw_1, 2, "col_cn");
        dialog.dw_1->setEditText("");
        // A name made of blanks counts as empty. It is refused, and the dialog stays open for the
        // rest of the steps.
        widgets::type(" ");
        widgets::clickButton(&dialog, "确定(O)");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"显示名称不能为空"});
        // Selects the single blank, so that the typed name replaces it.
        dialog.dw_1->selectEditText(1, 1);
        widgets::type("Tom's");
        // Moves the renamed column from row 2 to row 1, where the next click sets its cx_flag. The
        // clicks on rows 3 and 4 then hide the note and show the memory code.
        widgets::clickButton(&dialog, "上移(U)");
        views::click(*dialog.dw_1, 1, "cx_flag");
        views::click(*dialog.dw_1, 3, "print_flag");
        views::click(*dialog.dw_1, 4, "print_flag");
        widgets::screenshot(&dialog, "column_set");
        widgets::clickButton(&dialog, "确定(O)");
    });
    toolbar::click(*sheet->dw_toolbar, "列设置");
    EXPECT_EQ(columns(sheet), "Tom's:600 编码:400 助记码:500");
    // Only person_mc, the last by name, has the flag, so it went to the row that was moved.
    EXPECT_EQ(stored("cx_flag"), "-,-,-,1");

    // Moves a column and then cancels with No. The dialog gives back 0 and the new order is
    // dropped.
    widgets::inNextModal<w_column_set>([this](w_column_set &dialog) {
        widgets::clickButton(&dialog, "下移(D)");
        dialogs.answer(dialogs::Answer::No);
        widgets::clickButton(&dialog, "取消(C)");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"数据已修改，是否需要保存"});
    });
    EXPECT_EQ(windows::open("w_column_set", peopleKind).result.value(), Value(0));
    // The name stands at 0, the code at 600 and the hidden note at 1000. A hidden column takes no
    // room, so the memory code is at 1000 too.
    EXPECT_EQ(stored("col_x"), "1000,1000,600,0");
}

// Found out later to be stored, a set-up lays the list out as an answered one does.
TEST_F(ListSheet, aColumnSetUpFoundStoredLaterLaysTheListOut)
{
    w_onedw_parent *sheet = open();
    CommitCutter network;
    widgets::inNextModal<w_column_set>([&](w_column_set &dialog) {
        views::click(*dialog.dw_1, 1, "col_cn");
        dialog.dw_1->selectEditText(1, 1);
        widgets::type("Tom's");
        // Here the commit gets through and only its answer is lost: the set-up is stored, but the
        // dialog cannot know that yet.
        network.cutNextSave(CommitCutter::Lost::Answer, CommitCutter::Then::ServerAway);
        widgets::clickButton(&dialog, "确定(O)");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{DbError::unansweredText()});
        // The cancel finds out how the save ended and reports it as done, so the dialog must not
        // close as a cancelled one.
        widgets::clickButton(&dialog, "取消(C)");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{unanswered_commit::settledText("保存", true)});
    });
    toolbar::click(*sheet->dw_toolbar, "列设置");
    EXPECT_TRUE(columns(sheet).startsWith("Tom's")) << qPrintable(columns(sheet));
}

TEST_F(ListSheet, pageSettingsAreKeptByTheListsDefinition)
{
    w_onedw_parent *sheet = open();
    // Fetches the settings from the definition anew on each call and returns a reference, so that
    // an assignment changes the list itself.
    const auto print = [&]() -> PrintSettings & { return sheet->dw_browse->modifyDefinition().print; };
    print().orientation = PrintSettings::Orientation::Landscape;
    sheet->wf_saveprinter();
    print().marginLeft = 300;
    // The second save finds the row of the first and changes it. The check below would show two
    // entries if it had added another.
    sheet->wf_saveprinter();
    EXPECT_EQ(
        value("select group_concat(bill_xh, ' ', bill_dw, ' ', page_in, ' ', page_left) from bill_info"),
        Value("1 d_test_sheet_people 1 300"));

    // A null, a zero and another paper size, each of which loading treats in its own way.
    run("update bill_info set page_up = null, page_right = 0, page_size = 8");
    print() = {};
    sheet->wf_loadprinter();
    // Orientation and left margin come back as stored. The null top margin gives 25, the right
    // margin of 0 is taken as a real value, and the stored paper size of 8 comes out as 9.
    EXPECT_EQ(std::tuple(int(print().orientation), print().marginLeft, print().marginTop, print().marginRight,
                         print().paperSize),
              std::tuple(1, 300, 25, 0, 9));

    refuseUpdatesOf("bill_info");
    sheet->wf_saveprinter();
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"保存失败！"});
}

TEST_F(ListSheet, decorationsStackOverTheColumns)
{
    w_onedw_parent *sheet = open();
    RowStore &list = *sheet->dw_browse;
    // An odd height, so that the places worked out from it are seen with their rounding.
    list.modifyDefinition().headerHeight = 301;
    const size_t before = list.definition().elements.size();
    for (const char *kind :
         {"t_title", "t_mc", "t_date", "t_page", "t_printtime", "lineh", "linev", "page", "date", "bitmap"})
        sheet->wf_add_object(kind, "Tom's", "bz", Band::Header);

    // Ten kinds are asked for, and the definition grows by nine elements.
    EXPECT_EQ(list.definition().elements.size(), before + 9);
    const auto box = [&](const char *name) {
        const Element *element = list.object(name);
        return QRect(element->x, element->y, element->width, element->height);
    };
    // The visible columns are 400, 600 and 500 wide, 1500 together; the title is 4 wider than that
    // and 4 higher than the header's 301.
    EXPECT_EQ(box("t_title"), QRect(0, 0, 1504, 305));
    EXPECT_EQ(box("t_mc"), QRect(0, 71, 1504, 100));
    QList<int> pens;
    for (const Element &element : list.definition().elements) {
        if (element.kind == Element::Kind::Line)
            pens << element.penWidth;
    }
    EXPECT_EQ(pens, QList({1, 5}));
    EXPECT_EQ(box("t_page"), QRect(0, 271, 1420, 60));
    EXPECT_EQ(list.object("t_mc")->text, "Tom's");
    EXPECT_EQ(list.text(1, "t_page"), "第 1 页 共 1 页");
    // The print time is worked out when it is read, so the clock has to stand still for a fixed
    // text.
    wallclock::freeze(QDateTime({2024, 3, 5}, {14, 30}));
    EXPECT_EQ(list.text(1, "t_printtime"), "2024-03-05 14:30");
    // Lets the clock run again, since it would stay frozen for whatever runs next.
    wallclock::freeze({});
}

TEST_F(ListSheet, rulesAreDraggedIntoPlaceAndFieldsAlsoResized)
{
    w_onedw_parent *sheet = open();
    DataView &list = *sheet->dw_browse;
    const QString before = columns(sheet);
    // The element added last is the last in the definition. It is returned as a copy, so it has to
    // be asked for again after each drag.
    const auto added = [&] { return list.definition().elements.back(); };
    const auto drag = [&](const QPoint &from, const QPoint &by) { widgets::drag(&list, from, from + by); };

    sheet->wf_add_object("lineh", {}, {}, Band::Detail);
    // A rule moves as a whole: both ends shift alike, and it stays 2000 long and level. The 300
    // pixels down make 1200 units, 4 for each pixel.
    drag({200, 3}, {70, 300});
    EXPECT_EQ(QList({added().x, added().y, added().x2, added().y2}), QList({320, 1200, 2320, 1200}));

    sheet->wf_add_object("page", {}, {}, Band::Detail);
    // The field is pulled beyond the left edge and stops at an x of 0, while the 50 pixels down
    // give a y of 200.
    drag({20, 8}, {-15, 50});
    // Dragging the lower right corner changes the size and not the place: 70 pixels add 320 units
    // to the width, 10 pixels add 40 to the height.
    drag(units::toPixels(list.cellRect(0, added().name)).bottomRight(), {70, 10});
    EXPECT_EQ(QList({added().x, added().y, added().width, added().height}), QList({0, 200, 880, 100}));
    widgets::screenshot(frame, "print_decorations");

    EXPECT_EQ(columns(sheet), before);
    // The list still takes ordinary clicks after the drags.
    views::click(list, 3, "bz");
    EXPECT_EQ(list.currentRow(), 3);
}

TEST_F(ListSheet, printingStoresTheLayoutAndOpensThePrintCopyOnItsKindsPaper)
{
    close(open());
    run("insert into bill_info (bill_xh, page_size, page_in) values (77, 11, 2)");
    w_onedw_parent *sheet = open();
    sheet->dw_browse->modify("bz").width = 900;
    sheet->dw_prn->cloneFrom(*sheet->dw_browse);
    // The print copy is cut down to one person, which tells it apart from the list with its three.
    sheet->dw_prn->setFilter("person_bm = '02'");
    sheet->ue_print();
    EXPECT_EQ(stored("col_w"), "900,-,400,600");
    // Without ib_allow_add the command stores the layout, as the width of 900 shows, but opens no
    // print window.
    EXPECT_EQ(windows::find("w_preview"), nullptr);

    sheet->ue_printpreview();
    const auto *preview = qobject_cast<w_print_preview *>(windows::find("w_print_preview"));
    ASSERT_TRUE(preview);
    // The preview shows all three rows in spite of the filter on the print copy.
    EXPECT_EQ(preview->dw_print->rowCount(), 3);

    sheet->ib_allow_add = true;
    sheet->ue_print();
    const QPointer printWindow = qobject_cast<w_preview *>(windows::find("w_preview"));
    // The sheet is closed before the print window is looked at, so that window has to hold rows
    // and settings of its own.
    close(sheet);
    ASSERT_TRUE(printWindow);
    EXPECT_EQ(printWindow->dw_print->text(1, "person_mc"), "李四");
    // The paper comes from the bill_info row of kind 77 put in at the start.
    EXPECT_EQ(printWindow->dw_print->definition().print.paperSize, 11);
}

TEST_F(ListSheet, theSplitBarSharesTheWidthWithinItsLimits)
{
    w_onedw_parent *sheet = open();
    const int room = units::geometry(sheet).width();
    // Both drags go beyond what is allowed: to the right the tree stops at half the sheet's width,
    // to the left at a tenth of it.
    for (const auto &[pixels, expected] : {std::pair{900, room / 2}, {-660, room / 10}}) {
        widgets::drag(sheet->st_splitbar, {1, 50}, {pixels, 50});
        EXPECT_EQ(units::geometry(sheet->tv_browse).width(), expected);
        // The list starts 18 units to the right of the tree, which leaves room for the bar between
        // them.
        EXPECT_EQ(units::geometry(sheet->dw_browse).x(), expected + 18);
    }
    // With the tree hidden, the list takes the whole width less 58 units.
    sheet->tv_browse->hide();
    sheet->ue_postresize();
    EXPECT_EQ(units::geometry(sheet->dw_browse).width(), room - 58);
}

TEST_F(ListSheet, aPickerReturnsAValueOrFillsTheOpenersStore)
{
    const Parcel name = pick("person_mc", [](w_onedw_parent &picker) {
        views::click(*picker.dw_browse, 1, "check_flag");
        views::click(*picker.dw_browse, 3, "check_flag");
        // The two ticks are added up over all rows, and the ticked rows are highlighted together.
        EXPECT_EQ(picker.dw_browse->evaluate("sum(check_flag for all)"), Value(2));
        EXPECT_EQ(picker.dw_browse->nextHighlighted(1), 3);
        // The opener passed the name of a column, so the picker closes with that column's value in
        // the row clicked twice, whatever rows are ticked.
        views::doubleClick(*picker.dw_browse, 2, "person_bm");
    });
    EXPECT_EQ(name.text(), "李四");

    RowStore chosen("d_test_sheet_people");
    // A row that is in the store beforehand, to show that the pick replaces the contents and does
    // not add to them.
    chosen.insertRow();
    const Parcel result = pick(Parcel::of<RowStore *>(&chosen), [](w_onedw_parent &picker) {
        views::click(*picker.dw_browse, 1, "person_bm");
        // A single click already copies the row to ids_temp; the double click on another row then
        // decides what the opener gets.
        EXPECT_EQ(picker.ids_temp.text(1, "person_mc"), "张三");
        views::doubleClick(*picker.dw_browse, 3, "person_bm");
    });
    EXPECT_TRUE(result.get<RowStore *>());
    EXPECT_EQ(chosen.rowCount(), 1);
    EXPECT_EQ(chosen.text(1, "person_mc"), "王五");
}

TEST_F(ListSheet, treeAndDoubleClickReachTheListsHooks)
{
    w_onedw_parent *sheet = open();
    QStringList heard;
    // The copy is whole when the list is asked: handle, label, data, pictures and state.
    events::add(sheet->dw_browse, "ue_filter", [&] {
        // The last two values have no blank between them: "11" is selected and expanded, "10"
        // selected only.
        const TreeItem &item = sheet->itv_item;
        heard << QString("%1 %2 %3 %4 %5%6")
                     .arg(item.handle)
                     .arg(item.label, item.data)
                     .arg(item.picture)
                     .arg(item.selected)
                     .arg(item.expanded);
    });
    // Takes the place of the hook that a double click runs, and notes the code of the current row.
    sheet->dw_browse->ue_edit.replace(
        [&] { heard << sheet->dw_browse->text(sheet->dw_browse->currentRow(), "person_bm"); });
    TreeView &tree = *sheet->tv_browse;
    const int all = tree.insertLast(0, {.label = "全部", .data = "0-", .picture = 2});
    const int first = tree.insertLast(all, {.label = "一", .data = "01"});
    tree.expandItem(all);
    tree.selectItem(all);
    tree.selectItem(first);
    tree.deleteAll(); // a selection of no item asks nothing
    // The click on the heading sorts the list by code, which puts 03 into row 1. The double click
    // after it therefore reports 03.
    views::click(*sheet->dw_browse, 0, "person_bm_t");
    views::doubleClick(*sheet->dw_browse, 1, "person_mc");
    EXPECT_EQ(heard,
              (QStringList{QString("%1 全部 0- 2 11").arg(all), QString("%1 一 01 0 10").arg(first), "03"}));
    // Emptying the tree leaves the copy of the item selected last as it was.
    EXPECT_EQ(sheet->itv_item.data, "01");
}

// The menus raise ue_sort by name; the sort dialog works on the sheet's list.
TEST_F(ListSheet, theSortCommandSortsTheList)
{
    w_onedw_parent *sheet = open();
    widgets::inNextModal<w_systemsort>([](w_systemsort &dialog) {
        const QRect rules = units::toPixels(dialog.dw_condition->cellRect(1, "sortrole"));
        // Aims at the right-hand part of the cell, where the choice for descending order lies;
        // afterwards 03 comes first.
        widgets::click(dialog.dw_condition,
                       QPoint(rules.x() + rules.width() * 2 / 3 + 12, rules.center().y()));
        widgets::clickButton(&dialog, "排序");
    });
    events::trigger(sheet, "ue_sort");
    EXPECT_EQ(sheet->dw_browse->text(1, "person_bm"), "03");
}

TEST_F(ListSheet, theIconSheetHasItsTwoPictures)
{
    auto *sheet = frame->dockAs(206900, std::make_unique<w_listview_base>());
    ListView &icons = *sheet->lv_1;
    EXPECT_GE(icons.geometry().top(), sheet->dw_toolbar->geometry().bottom()) << "below the toolbar";
    for (const int picture : {1, 2}) {
        const int item = icons.appendItem("支票", picture);
        // appendItem gives numbers that start at 1, whereas item counts from 0.
        EXPECT_FALSE(icons.item(item - 1)->icon().isNull());
    }
    widgets::screenshot(frame, "w_listview_base");
}

TEST_F(ListSheet, theTreeSheetAppendsMovesOnWithEnterAndOffersToSave)
{
    auto *sheet = open<w_tree_dw_base>();
    sheet->setWindowTitle("人员");
    sheet->wf_createtv();
    // A second call must not add a second root: the tree still has one item at the top, with
    // handle 1.
    sheet->wf_createtv();
    EXPECT_EQ(sheet->tv_browse->childItems(0), QList{1});
    EXPECT_EQ(sheet->tv_browse->item(1)->label, "人员");
    // A condition that matches nothing gives 0, one that matches gives 1, and a first argument of
    // 5 gives -1.
    EXPECT_EQ(sheet->wf_get_dsdata(2, "d_tvdd_examcourse", " where lb_bm = 'x'"), 0);
    EXPECT_EQ(sheet->wf_get_dsdata(2, "d_tvdd_examcourse", " where lb_bm = '000'", "lb_bm"), 1);
    EXPECT_EQ(sheet->wf_get_dsdata(5, "d_tvdd_examcourse", ""), -1);

    toolbar::click(*sheet->dw_toolbar, "新增");
    widgets::screenshot(frame, "w_tree_dw_base");
    // The name has five characters where four are accepted, so the entry is still open and not
    // valid when the sheet is told to close.
    widgets::type("04\n五个字太长");
    // Called on the sheet itself, because the fixture's close() expects that closing succeeds.
    EXPECT_FALSE(sheet->close());
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"你最后的录入非法!\n最多只能输入 4 个字符。"});
    // Selects all five characters, so that the new name replaces them. Yes to the question then
    // stores the row and lets the sheet close.
    sheet->dw_browse->selectEditText(1, 5);
    widgets::type("赵六");
    dialogs.answer(dialogs::Answer::Yes);
    close(sheet);
    EXPECT_EQ(value("select person_mc from person_tbl where person_bm = '04'"), Value("赵六"));
}

TEST_F(ListSheet, theTreeSheetOffersItsCommandsByTheStateOfTheList)
{
    // Records the letters the sheet wants enabled. The using line keeps other overloads of
    // of_setmenuitems visible, which the override would otherwise hide.
    struct Listening : People<w_tree_dw_base> {
        using w_sheet::of_setmenuitems;
        void of_setmenuitems(const QString &letters) override { heard << letters; }
        QStringList heard;
    };
    addFunction({206901,
                 "人员",
                 "",
                 {{"E", "导出", "ue_export"}, {"S", "保存", "ue_save"}, {"D", "删除", "ue_rowdelete"}}});
    Listening *sheet = frame->dockAs(206901, std::make_unique<Listening>());
    // One text for each of the groups E, S and D, in which only that group's letter is switched.
    const auto offered = [sheet] {
        sheet->heard.clear();
        sheet->wf_setbuttons();
        return sheet->heard.join(' ');
    };
    // With stored rows and no change, export is on ("DES"), saving off ("DE") and deleting off
    // ("ES").
    EXPECT_EQ(offered(), "DES DE ES");
    sheet->ue_rowappend();
    // The appended row can be deleted, but while it is empty there is nothing to save. A value in
    // it switches saving on as well.
    EXPECT_EQ(offered(), "DES DE DES");
    sheet->dw_browse->setItem(4, "bz", "新");
    EXPECT_EQ(offered(), "DES DES DES");
    sheet->dw_browse->clear();
    // Without rows all three are off, each text lacking the letter of its own group: E, then S,
    // then D.
    EXPECT_EQ(offered(), "DS DE ES");
}

TEST_F(ListSheet, theTreeSheetOffersToSaveBeforeF12DropsItsRows)
{
    auto *sheet = open<w_tree_dw_base>();
    views::click(*sheet->dw_browse, 1, "bz");
    // The text is still open in its cell when F12 is pressed, so it has to be taken over before
    // the question about saving can cover it.
    widgets::type("组长");
    dialogs.answer(dialogs::Answer::Yes);
    widgets::press(Qt::Key_F12);
    // F12 empties the list once the answer Yes has stored the edit.
    EXPECT_EQ(sheet->dw_browse->rowCount(), 0);
    EXPECT_EQ(value("select bz from person_tbl where person_bm = '01'"), Value("组长"));
}

} // namespace
