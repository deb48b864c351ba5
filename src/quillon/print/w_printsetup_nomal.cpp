/*
 * Builds a modal dialog that puts paper, orientation, page range and copies into a list's print
 * settings. opened() takes the list from the parameter and posts ue_postopen, which fills the
 * controls from the stored row of il_bill_xh. From there the paths part: apply() writes paper and
 * orientation and turns the preview on, print() writes range and copies and posts ue_print to the
 * list, and wf_save() writes the controls to the database. il_row tells whether a stored row was
 * read, 1 for yes and 0 for no.
 */
#include "quillon/print/w_printsetup_nomal.h"

#include "context/context.h"
#include "platform/report/page_range.h"
#include "platform/report/printers.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_view.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/print_preview.h"
#include "platform/ui/printing.h"
#include "platform/ui/unanswered_commit.h"

REGISTER_WINDOW(w_printsetup_nomal);

using units::make;
using Orientation = PrintSettings::Orientation;

namespace {

// Chosen when no stored row was read; it selects the entry "12 - B4" below.
constexpr int firstPaperSize = 12;

// Each begins with its paper size code.
const QStringList paperItems = {
    "01 - 信封 8 1/2 x 11英寸",    "02 - 小信封 8 1/2 x 11英寸", "08 - A3 纸 297 x 420 毫米",
    "09 - A4 纸 210 x 297 毫米",   "11 - A5 纸 148 x 210 毫米",  "12 - B4 纸 250 x 354 毫米",
    "13 - B5 纸 182 x 257 毫米",   "19 -9#信封 3 7/8 x 8 7/8",   "20 - 10#信封 4 1/8 x 9 1/2",
    "21 - 11#信封 4 1/2 x 10 3/8", "22 - 12#信封 4 x 11 1/276",  "23 - 14#信封 5 x 11 1/2",
};

} // namespace

w_printsetup_nomal::w_printsetup_nomal() : Window(Kind::Modal), dw_bill_info("d_bill_info", &sqlca())
{
    setWindowTitle("打印设置窗口");
    setOuterSize(2583, 1596);
    makePaperControls();
    makePageControls();
    makeOffsetControls();
    makeButtons();
}

void w_printsetup_nomal::makePaperControls()
{
    make<GroupBox>({27, 24, 2514, 608}, this, "打印机及纸张");
    make<Label>({91, 110, 315, 48}, this, "打印机名称:");
    st_printer = make<Label>({434, 88, 1687, 92}, this);
    cb_1 = make<Button>({2121, 92, 402, 84}, this, "设置打印机");
    cb_1->onClicked.replace([this] {
        printing::setUp();
        st_printer->setText(printers::current());
    });

    rb_sys = make<RadioButton>({87, 244, 347, 60}, this, "系统纸张:", true);
    ddlb_sys = make<DropDownList>({439, 232, 782, 624}, this, paperItems);
    rb_self = make<RadioButton>({87, 364, 631, 60}, this, "自定义纸张(毫米):");
    make<Label>({215, 476, 151, 48}, this, "宽度:");
    em_width = make<MaskedEdit>({379, 464, 274, 72}, this, "", "#####");
    make<Label>({681, 476, 151, 48}, this, "高度:");
    em_height = make<MaskedEdit>({846, 464, 274, 72}, this, "", "#####");

    make<GroupBox>({1248, 212, 969, 376}, this, "进纸方向");
    rb_portrait = make<RadioButton>({1317, 352, 330, 60}, this, "正向进纸", true);
    rb_landscape = make<RadioButton>({1792, 352, 330, 60}, this, "横向进纸");
}

void w_printsetup_nomal::makePageControls()
{
    make<GroupBox>({27, 764, 2514, 392}, this, "页面范围");
    rb_all = make<RadioButton>({105, 880, 357, 68}, this, "全部(&A)", true);
    rb_current_page = make<RadioButton>({512, 880, 462, 68}, this, "当前页(&E)");
    rb_current_page->hide();
    rb_pages = make<RadioButton>({649, 880, 462, 68}, this, "页码范围(&G):");
    for (RadioButton *button : {rb_all, rb_current_page, rb_pages})
        button->onClicked.replace([this, button] { wf_page_range(button); });
    // extend adds to the handler the loop has set, where replace would discard it. The order
    // counts: wf_page_range enables the field first, and a disabled field can't take the focus.
    rb_pages->onClicked.extend([this] { sle_page_range->setFocus(); });
    sle_page_range = make<LineEdit>({1198, 872, 576, 84}, this);
    sle_page_range->setEnabled(false);
    make<Label>({759, 976, 1700, 144}, this, "请输入页码和/或用逗号分隔的页码范围（例如：1,3,5 - 12）。")
        ->setEnabled(false);

    make<Label>({64, 1280, 274, 60}, this, "打印份数：")->setEnabled(false);
    em_copies = make<MaskedEdit>({343, 1272, 242, 76}, this, "1", "#####");
}

void w_printsetup_nomal::makeOffsetControls()
{
    em_left = make<MaskedEdit>({443, 1092, 402, 84}, this);
    em_up = make<MaskedEdit>({1509, 1096, 402, 84}, this);
    dw_1 = make<DataView>({69, 780, 2382, 400}, this, "d_print_valid");
    dw_1->setTransaction(&sqlca());
    dw_1->insertRow();
    const QList<QWidget *> section = {
        make<GroupBox>({64, 964, 2354, 404}, this, "打印偏差设置"),
        make<Label>({151, 1104, 288, 72}, this, "左边偏差："),
        make<Label>({864, 1116, 274, 48}, this, "(0.1毫米)"),
        make<Label>({1211, 1108, 288, 72}, this, "上边偏差："),
        make<Label>({1929, 1112, 274, 48}, this, "(0.1毫米)"),
        make<Label>({142, 1240, 1221, 60}, this, "请用A4纸打印校准页，并将结果填入上面输入框中"),
        em_left,
        em_up,
        dw_1,
    };
    // The controls are hidden but still in use: ue_postopen fills em_left and em_up, and wf_save
    // writes them back, so stored offsets outlive a save.
    for (QWidget *control : section)
        control->hide();
}

void w_printsetup_nomal::makeButtons()
{
    cb_appli = make<Button>({1321, 1260, 343, 92}, this, "应用(&A)");
    cb_2 = make<Button>({1719, 1260, 343, 92}, this, "打印(&P)");
    cb_4 = make<Button>({2121, 1260, 343, 92}, this, "取消(&C)");
    cb_appli->onClicked.replace([this] { apply(); });
    cb_2->onClicked.replace([this] { print(); });
    cb_4->onClicked.replace([this] { closeWith(1); });
}

void w_printsetup_nomal::opened()
{
    if (DataView *const *list = parameter().get<DataView *>())
        idw_dw = *list;
    // apply() and print() dereference idw_dw, so without a list their buttons stay disabled.
    for (Button *button : {cb_appli, cb_2})
        button->setEnabled(!idw_dw.isNull());
    events::post(this, "ue_postopen");
}

void w_printsetup_nomal::ue_postopen()
{
    il_row = il_bill_xh > 0 && dw_bill_info.retrieve({il_bill_xh}).any() ? 1 : 0;
    const auto stored = [this](const char *field) { return dw_bill_info.item(il_row, field).toInt(); };

    int size = il_row > 0 ? stored("page_size") : firstPaperSize;
    // A stored size of 0 is shown as A4, unlike a row that is absent, which gives firstPaperSize.
    if (size == 0)
        size = PrintSettings::a4;
    // The code is padded to the two digits that begin an entry: 9 becomes "09 " and finds "09 - A4
    // 纸".
    ddlb_sys->setCurrentIndex(ddlb_sys->findText(QString::asprintf("%02d ", size), Qt::MatchStartsWith));
    (size == PrintSettings::customPaper ? rb_self : rb_sys)->setChecked(true);
    em_width->setText(dw_bill_info.text(il_row, "page_w"));
    em_height->setText(dw_bill_info.text(il_row, "page_h"));
    (stored("page_in") == int(Orientation::Portrait) ? rb_portrait : rb_landscape)->setChecked(true);
    em_left->setText(QString::number(stored("page_left")));
    em_up->setText(QString::number(stored("page_up")));
    st_printer->setText(printers::current());
}

// Keeps the code and the field in step: the range text can be edited in mode "p" alone and is
// cleared by the other two choices. A button outside the three changes nothing.
void w_printsetup_nomal::wf_page_range(const RadioButton *who)
{
    if (who != rb_all && who != rb_current_page && who != rb_pages)
        return;
    is_page_range = who == rb_all ? "a" : who == rb_current_page ? "c" : "p";
    sle_page_range->setEnabled(who == rb_pages);
    if (who != rb_pages)
        sle_page_range->clear();
}

int w_printsetup_nomal::wf_save()
{
    const std::pair<const char *, int> fields[] = {
        {"page_size", paperSize()},
        {"page_in", int(orientation())},
        {"page_left", em_left->text().toInt()},
        {"page_up", em_up->text().toInt()},
        {"page_w", em_width->text().toInt()},
        {"page_h", em_height->text().toInt()},
    };
    // Settings that could not be read are read first: saved over nothing, they would be told as saved.
    if (il_row < 1 && dw_bill_info.isUnread()) {
        if (dw_bill_info.retrieve({il_bill_xh}).failed())
            return -1;
        il_row = dw_bill_info.rowCount() > 0 ? 1 : 0;
    }
    for (const auto &[field, value] : fields)
        dw_bill_info.setItem(il_row, field, value);
    return unanswered_commit::tell(dw_bill_info.save(), sqlca(), {}, "保存失败") ? 1 : -1;
}

int w_printsetup_nomal::paperSize() const
{
    // The first two characters of an entry are its code, so "09 - A4 纸" gives 9. ue_postopen
    // relies on the same layout of the list.
    return rb_sys->isChecked() ? ddlb_sys->text().left(2).toInt() : PrintSettings::customPaper;
}

Orientation w_printsetup_nomal::orientation() const
{
    return rb_portrait->isChecked() ? Orientation::Portrait : Orientation::Landscape;
}

// Paper and orientation reach the list here and not in print(), which leaves them as they stand in
// the list.
void w_printsetup_nomal::apply()
{
    PrintSettings &settings = idw_dw->modifyDefinition().print;
    settings.paperSize = paperSize();
    // Width and length are written for custom paper alone; with a listed paper the list keeps the
    // ones it had.
    if (rb_self->isChecked()) {
        settings.customLength = em_height->text().toInt();
        settings.customWidth = em_width->text().toInt();
    }
    settings.orientation = orientation();
    // A list already in preview keeps its rulers as they are.
    if (!idw_dw->isPreview()) {
        idw_dw->setPreview(true);
        idw_dw->preview().setRulers(true);
    }
}

// Nothing leaves the list's range as it is.
std::optional<QString> w_printsetup_nomal::chosenRange() const
{
    if (is_page_range == "a")
        return QString();
    // The range becomes the one page that holds the current row: a row that pageOfRow puts on page
    // 3 gives "3".
    if (is_page_range == "c")
        return QString::number(Pagination(*idw_dw).pageOfRow(idw_dw->currentRow()));
    return sle_page_range->text().isEmpty() ? std::nullopt : std::optional(sle_page_range->text());
}

void w_printsetup_nomal::print()
{
    const std::optional<QString> range = chosenRange();
    // Without a range there is nothing to parse. On an error the window stays open, and neither
    // range nor copies have been written yet.
    if (QString error; range && !PageRange::parse(*range, &error)) {
        dialogs::message("打印设置错误", QString("错误信息 = %1\r\n设置命令 = 页码范围 '%2' 打印份数 %3")
                                             .arg(error, *range, em_copies->text()));
        return;
    }
    PrintSettings &settings = idw_dw->modifyDefinition().print;
    settings.pageRange = range.value_or(settings.pageRange);
    // An emptied field leaves the list's number of copies as it was.
    if (!em_copies->text().isEmpty())
        settings.copies = em_copies->text().toInt();
    // Posted, so printing starts from the event loop after this click has been dealt with and
    // closeWith has been called.
    events::post(idw_dw, "ue_print");
    closeWith(1);
}

#include "moc_w_printsetup_nomal.cpp"
#include "platform/ui/unanswered_commit.h"
