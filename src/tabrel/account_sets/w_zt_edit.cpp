#include "tabrel/account_sets/w_zt_edit.h"

#include "platform/report/fonts.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/data_view.h"
#include "platform/ui/dialogs.h"
#include "quillon/sheets/record/record.h"
#include "tabrel/account_sets/set_creation.h"

#include <QTimer>

REGISTER_WINDOW(w_zt_edit);

w_zt_edit::w_zt_edit() : Window(Kind::Modal)
{
    setWindowTitle("新建账套");
    setOuterSize(2359, 744);

    dw_zt = units::make<DataView>({32, 44, 2245, 360}, this, "d_zt_edit");
    dw_zt->setBordered(false);
    dw_zt->onEnter.replace([this] {
        dw_zt->pressKey(Qt::Key_Tab);
        return true;
    });

    auto *cb_1 = units::make<Button>({1266, 476, 411, 104}, this, "确定");
    auto *cb_2 = units::make<Button>({1751, 476, 411, 104}, this, "取消");
    cb_1->setFont(fonts::standard(11));
    cb_2->setFont(fonts::standard(11));
    cb_1->onClicked.replace([this] {
        if (createSet())
            close();
    });
    // 取消 drops the name on purpose; Esc and the title bar's close ask first.
    cb_2->onClicked.replace([this] {
        m_dropping = true;
        if (!close())
            m_dropping = false;
    });
}

void w_zt_edit::opened()
{
    dw_zt->insertRow();
}

bool w_zt_edit::closeQuery()
{
    if (!dw_zt->hasPendingText())
        record::forgetTakenBackEdits(*dw_zt, dw_zt->currentRow());
    bool dropped = false;
    return m_made || m_dropping ||
           record::askToSave(
               *dw_zt, [this] { return createSet(); }, dropped) != record::stay;
}

bool w_zt_edit::createSet()
{
    // Once a registration whose answer was lost is found out to be stored, the set is made and the window
    // closes; the click that found it out makes no second one.
    if (m_made || !dw_zt->acceptText())
        return false;
    const std::optional<QString> name = SetCreation::takeName(*dw_zt);
    if (!name)
        return false;
    const auto settle = [this](bool stored) {
        if (!stored)
            return;
        m_made = true;
        setDefaultResult(1);
        QTimer::singleShot(0, this, &Window::close);
    };
    if (const auto failure = SetCreation().run(*name, dw_zt->item(1, "bz"), {*this, settle})) {
        dialogs::message(failure->title, failure->text);
        return false;
    }
    dialogs::message("提示", "创建完成");
    m_made = true;
    setDefaultResult(1);
    return true;
}

#include "moc_w_zt_edit.cpp"
