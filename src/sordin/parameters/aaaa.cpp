/*
 * Loads the settings into the controls, and stores them again on request. opened() fills the
 * controls, chosen() reads them back as one value, and m_loaded holds that value as last loaded or
 * stored, so closeQuery() can tell whether there are edits. store() writes the numbering scheme to
 * pzh_tbl in a transaction, and keep() writes the files and the shared context once the commit is
 * known to have succeeded.
 */
#include "sordin/parameters/aaaa.h"

#include "context/context.h"
#include "platform/core/ini.h"
#include "platform/report/fonts.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/unanswered_commit.h"

#include <QPointer>

REGISTER_WINDOW(aaaa);

namespace {

constexpr auto config = "config.ini";
constexpr auto reportSettings = "reportphset.ini";

// An option of [boot] in config.ini: its check box, and the texts for ticked and clear.
struct BootOption {
    // A pointer to member, so the table can be a constant and is applied to a window with
    // this->*box.
    CheckBox *aaaa::*box;
    const char *key;
    const char *ticked;
    const char *clear;
    const char *fallback;
};

// Loading, comparing and writing all run through this table. Chosen::options follows its order,
// and keep() matches the two by index.
constexpr BootOption bootOptions[] = {
    {&aaaa::cbx_sk, "sk_flag", "1", "0", "0"},
    {&aaaa::cbx_fk, "fk_flag", "1", "0", "0"},
    {&aaaa::cbx_lendbank, "lendfrombank", "yes", "no", "yes"},
    {&aaaa::cbx_lendrjz, "lendrjz", "yes", "no", "no"},
    {&aaaa::cbx_summary, "save_summary", "yes", "no", "no"},
    {&aaaa::cbx_bank_shiyi, "bank_shiyi", "yes", "no", "no"},
};

// The scheme that is stored, or 0 when none is.
int storedScheme()
{
    // The row with the highest id counts.
    return int(sqlca().selectRow("select bh_order from pzh_tbl order by id desc limit 1")[0].toInteger());
}

} // namespace

aaaa::aaaa() : Window(Kind::Modal)
{
    setWindowTitle("系统参数");
    setIcon("AppIcon!");
    setOuterSize(3374, 2064);
    // The control pointers have no value before this call, so the handlers and the default button
    // are set after it.
    makeControls();
    cb_1->onClicked.replace([this] { save(); });
    // 取消 drops the edits on purpose; Esc and the title bar's close ask first.
    cb_2->onClicked.replace([this] {
        // Set before close(), because closeQuery() reads it to skip the question. If the window
        // stays open after all, it is cleared, so that a later Esc asks again.
        m_dropping = true;
        if (!close())
            m_dropping = false;
    });
    setDefaultButton(cb_1);
}

void aaaa::makeControls()
{
    using units::make;
    st_3 = make<Label>({1321, 1824, 1915, 52}, this,
                       "（更改后，第一次打开“银行账本”时，必须“使用初始格式”打开。）");
    cbx_bank_shiyi = make<CheckBox>({672, 1820, 672, 60}, this, "银行账本是否到十亿");
    rb_pzh4 = make<RadioButton>({64, 1104, 2711, 116}, this,
                                "现金与银行不分开编号。同一单位的所有账户合在一起按顺序统一编号。");
    rb_pzh3 = make<RadioButton>({64, 968, 2295, 116}, this,
                                "现金与银行不分开编号。同一单位的所有账户合在一起按收付统一编号。");
    cbx_summary = make<CheckBox>({46, 1816, 672, 60}, this, "是否自动保存摘要");
    cbx_lendrjz = make<CheckBox>(
        {46, 1712, 2592, 60}, this,
        "个人借款不生成日记账（即仅供出纳备查、不与日记账关联）。系统不再询问是否生成日记账。");
    cbx_lendbank = make<CheckBox>({46, 1620, 969, 60}, this, "允许个人借款从银行账户借出");
    st_2 = make<Label>({1938, 1408, 411, 52}, this, "(建议选中它）");
    st_1 = make<Label>({1938, 1324, 411, 52}, this, "(建议选中它）");
    cbx_fk = make<CheckBox>({41, 1404, 1856, 72}, this,
                            "单笔付款时，当付款金额超过欠款余额时，超过部分不进行核销。");
    cbx_sk = make<CheckBox>({41, 1304, 1870, 72}, this,
                            "单笔收款时，当收款金额超过欠款余额时，超过部分不进行核销。");
    rb_pzh2 = make<RadioButton>({64, 832, 1760, 116}, this,
                                "现金与银行分开编号。不按收付分开编号，按记账顺序编号。");
    rb_pzh1 = make<RadioButton>({64, 660, 1225, 172}, this, "现金与银行分开编号。按收付分开编号。", true);
    cbx_1 = make<CheckBox>({46, 1520, 777, 60}, this, "允许取消凭证审核");
    rb_3 = make<RadioButton>({73, 396, 1417, 92}, this, "日期 + 录入顺序  (即同一天先录入的排在前面）");
    cb_2 = make<Button>({2907, 288, 379, 92}, this, "取消(&C)");
    rb_1 = make<RadioButton>({69, 140, 1687, 108}, this,
                             "日期  + 凭证号 + 录入顺序（即同一天凭证号小的排在前）");
    rb_2 = make<RadioButton>({73, 268, 1874, 92}, this,
                             "日期 + 凭证字 + 凭证号 + 录入顺序 (即同一天‘收’排在前面）");
    cb_1 = make<Button>({2907, 116, 379, 92}, this, "保存&S");
    gb_1 = make<GroupBox>({32, 44, 2784, 516}, this, "凭证排序方案");
    gb_2 = make<GroupBox>({32, 608, 2784, 660}, this, "凭证编号方案");

    const QFont song = fonts::font("宋体", -10);
    for (QWidget *control : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        control->setFont(song);
    // The buttons are direct children too, so their smaller font is set after the loop above,
    // which would overwrite it.
    for (Button *button : {cb_1, cb_2})
        button->setFont(fonts::font("宋体", -9));
    st_3->setTextColor(colors::rgb(255, 0, 0));
    for (GroupBox *box : {gb_1, gb_2})
        box->setTextColor(colors::rgb(0, 0, 255));
    setTabSequence({cb_1, cb_2, rb_1, rb_2, rb_3, rb_pzh1, rb_pzh2, rb_pzh3, rb_pzh4, cbx_sk, cbx_fk, cbx_1,
                    cbx_lendbank, cbx_lendrjz, cbx_summary, cbx_bank_shiyi});
}

// The scheme is read from pzh_tbl, since a new run would otherwise offer 0 and a save would store it.
void aaaa::opened()
{
    // Orders 1 to 3 stand for list places 0 to 2, so 3 ticks rb_3. A text that is no number reads
    // as 0 and, like 7, falls back to rb_1.
    const int order = ini::read(config, "boot", "pzpx", "1").toInt();
    orders().value(order >= 1 && order <= 3 ? order - 1 : 0)->setChecked(true);
    cbx_1->setChecked(ini::read(reportSettings, "app_env", "allow_qxsh", "1") == "1");

    context().gl_pzh = storedScheme();
    // value() gives null for a code outside 0 to 3, and then no button is ticked here.
    if (RadioButton *scheme = schemes().value(context().gl_pzh))
        scheme->setChecked(true);

    // A box is ticked just for the exact `ticked` text; other texts leave it clear.
    for (const BootOption &option : bootOptions)
        (this->*option.box)
            ->setChecked(ini::read(config, "boot", option.key, option.fallback) == option.ticked);
    // Taken last, from the controls themselves: taken earlier, it would make an untouched window
    // look edited.
    m_loaded = chosen();
}

bool aaaa::closeQuery()
{
    // Values are compared, so a change that the user has turned back by hand does not count as an
    // edit.
    if (m_dropping || chosen() == m_loaded)
        return true;
    // Passes store() and not save(), which would call close() again in the middle of closing.
    return dialogs::mayDropEdits([this] { return store(); });
}

aaaa::Chosen aaaa::chosen() const
{
    // The place in schemes() is the stored code, so rb_pzh3 gives 2. If no button is ticked, the
    // code is 0, and the order below likewise stays 1.
    int scheme = 0;
    for (int code = 0; code < schemes().size(); ++code) {
        if (schemes()[code]->isChecked())
            scheme = code;
    }
    Chosen chosen{scheme, 1, cbx_1->isChecked(), {}};
    for (int order = 1; order <= 3; ++order) {
        if (orders()[order - 1]->isChecked())
            chosen.order = order;
    }
    for (const BootOption &option : bootOptions)
        chosen.options << (this->*option.box)->isChecked();
    return chosen;
}

void aaaa::save()
{
    // store() has set m_loaded to the stored choice by now, so closeQuery() finds no edits and
    // does not ask.
    if (store())
        close();
}

// The table first: when it refuses, nothing is changed and the window stays for another try. The files
// follow the table, also where its commit is found out later, so that both always say the same.
bool aaaa::store()
{
    const Chosen chosen = this->chosen();
    Transaction::Scope work(sqlca());
    // The old row is replaced within one transaction: if the insert fails, the rollback brings
    // back the deleted row. If the delete fails, the insert is not tried.
    if (!sqlca().execute("delete from pzh_tbl") ||
        !sqlca().execute("insert into pzh_tbl (bh_order) values (?)", {chosen.scheme})) {
        sqlca().rollback();
        dialogs::message("提示", "保存失败：" + sqlca().error().text, dialogs::Icon::Stop);
        return false;
    }
    // This callback may outlast the window. It therefore holds the choice by value and the window
    // through a QPointer, which turns null when the window is destroyed; keep() is static and
    // needs no window.
    sqlca().takesPart(this, [chosen, window = QPointer(this)] {
        return [chosen, window](bool stored) {
            if (stored)
                keep(chosen);
            if (stored && window)
                window->m_loaded = chosen;
            return true;
        };
    });
    // The three branches are stored, refused and not known. In the last, the files and m_loaded
    // are left alone and false keeps the window open; the callback above does the rest if the
    // commit turns out to have succeeded.
    return work.commit().match(
        [&] {
            keep(chosen);
            m_loaded = chosen;
            return true;
        },
        [&] {
            sqlca().rollback();
            dialogs::message("提示", "保存失败：" + sqlca().error().text, dialogs::Icon::Stop);
            return false;
        },
        [&] {
            unanswered_commit::tellNotKnown(sqlca());
            return false;
        });
}

void aaaa::keep(const Chosen &chosen)
{
    // The context is updated along with the files, so the running program and the next start use
    // the same scheme and order.
    context().gl_pzh = chosen.scheme;
    ini::write(config, "boot", "pzpx", QString::number(chosen.order));
    context().gs_pzpx = QString::number(chosen.order);
    ini::write(reportSettings, "app_env", "allow_qxsh", chosen.allowCancelAudit ? "1" : "0");
    // With options[2] true this writes lendfrombank=yes, and with false lendfrombank=no. An index
    // missing from the list counts as false.
    for (int i = 0; i < std::ssize(bootOptions); ++i)
        ini::write(config, "boot", bootOptions[i].key,
                   chosen.options.value(i) ? bootOptions[i].ticked : bootOptions[i].clear);
}

#include "moc_aaaa.cpp"
