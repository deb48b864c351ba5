/*
 * Builds a modal page and copies dialog, checks what is typed, and hands the answer back as one
 * string. Edits and leaving the copies field queue a check through checkSoon, and m_dueCheck holds
 * the one that is still due. confirm() drops it, runs both checks itself, lets PageRange::parse
 * judge the range, refreshes the list's preview and closes with the joined result.
 */
#include "quillon/print/w_print_setup.h"

#include "platform/report/page_range.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_view.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/print_preview.h"
#include "platform/ui/printing.h"

#include <QRegularExpression>

REGISTER_WINDOW(w_print_setup);

using units::make;

w_print_setup::w_print_setup() : Window(Kind::Modal)
{
    setWindowTitle("打印机设置");
    setOuterSize(1737, 1052);
    // cb_2 closes without a result of its own, so the caller then gets this one.
    setDefaultResult("-1");
    makePageChoice();

    make<GroupBox>({46, 632, 1243, 184}, this, "副本");
    make<Label>({142, 712, 247, 64}, this, "打印份数")->setEnabled(false);
    em_copy = make<MaskedEdit>({407, 700, 475, 76}, this, "1", "###");
    em_copy->setSpin(1, 1);
    em_copy->onFocusOut.replace([this] { checkSoon(&w_print_setup::checkCopies); });
    makeButtons();
}

void w_print_setup::makePageChoice()
{
    make<GroupBox>({46, 36, 1243, 560}, this, "页面范围");
    rb_all = make<RadioButton>({114, 120, 302, 76}, this, "全部(&A)", true);
    rb_curr = make<RadioButton>({114, 204, 357, 76}, this, "当前页(&e)");
    rb_range = make<RadioButton>({114, 288, 389, 76}, this, "页码范围(&G)");
    sle_page_range = make<LineEdit>({503, 288, 709, 76}, this);
    sle_page_range->setEnabled(false);
    make<Label>({119, 412, 1111, 56}, this, "请键入页码和用“－”或“，”分隔的页码范")->setEnabled(false);
    make<Label>({119, 476, 1111, 56}, this, "围（例如：1，3，5-12）。")->setEnabled(false);

    for (RadioButton *button : {rb_all, rb_curr})
        button->onClicked.replace([this] { sle_page_range->setEnabled(false); });
    rb_range->onClicked.replace([this] {
        sle_page_range->setEnabled(true);
        sle_page_range->setFocus();
    });
    sle_page_range->onModified.replace([this] { checkSoon(&w_print_setup::checkRange); });
}

void w_print_setup::makeButtons()
{
    cb_1 = make<Button>({1353, 64, 334, 100}, this, "确定");
    cb_2 = make<Button>({1353, 188, 334, 100}, this, "放弃");
    cb_3 = make<Button>({1353, 400, 334, 100}, this, "打印机...");
    setDefaultButton(cb_1);
    setCancelButton(cb_2);
    cb_1->onClicked.replace([this] { confirm(); });
    cb_2->onClicked.replace([this] { close(); });
    cb_3->onClicked.replace([this] {
        if (printing::setUp())
            previewList();
    });
}

// Waits until the focus has arrived: OK checks for itself, Cancel needs no check, and the check's own
// message box takes the focus too.
void w_print_setup::checkSoon(Check check)
{
    // One check can be due at a time, and a later request replaces an earlier one. The first
    // posted call to run takes it, so three quick edits give one check and the other two calls
    // find null.
    m_dueCheck = check;
    events::post(this, [this] {
        const Check due = std::exchange(m_dueCheck, nullptr);
        if (due && isActiveWindow() && !cb_1->isDown() && !cb_2->hasFocus())
            (this->*due)();
    });
}

bool w_print_setup::checkRange()
{
    static const QRegularExpression notAllowed("[^0-9 ,-]");
    const qsizetype position = sle_page_range->text().indexOf(notAllowed);
    if (position < 0 || !rb_range->isChecked())
        return true;
    // The index counts from 0 and the message from 1: in "1,3;5" the semicolon has index 3 and is
    // told as 第4位.
    dialogs::message("提示", QString("页码范围中第%1位是非法字符，请修改!!!").arg(position + 1));
    sle_page_range->setFocus();
    sle_page_range->setSelection(int(position), 1);
    // The message box and the moves of the focus may have queued another check, which is dropped
    // so that one mistake is told once.
    m_dueCheck = nullptr;
    return false;
}

bool w_print_setup::checkCopies()
{
    if (em_copy->text().toInt() >= 1)
        return true;
    dialogs::message("提示", "打印份数应该是大于或等于1的数值!!!");
    em_copy->setFocus();
    m_dueCheck = nullptr;
    return false;
}

void w_print_setup::previewList()
{
    if (DataView *const *idw_prn = parameter().get<DataView *>()) {
        (*idw_prn)->setPreview(true);
        (*idw_prn)->preview().refresh();
    }
}

void w_print_setup::confirm()
{
    m_dueCheck = nullptr;
    if (!checkRange() || !checkCopies())
        return;
    const QString range = rb_range->isChecked() ? sle_page_range->text().trimmed() : QString();
    if (QString error; !PageRange::parse(range, &error)) {
        dialogs::message("提示", error);
        sle_page_range->setFocus();
        return;
    }
    // A range that was chosen but left empty counts as all pages. Range "1,3" in 2 copies gives
    // "2&1,3&2", and all pages once gives "1&&1". checkRange has kept '&' out of the range, so the
    // three parts can be told apart.
    const QString mode = rb_curr->isChecked() ? "3" : range.isEmpty() ? "1" : "2";
    previewList();
    closeWith(QStringList{mode, range, em_copy->text()}.join('&'));
}

#include "moc_w_print_setup.cpp"
