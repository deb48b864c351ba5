#pragma once

#include "business/master_data/master_kind.h"
#include "quillon/sheets/category/w_lb_rela_base.h"

// A list of products or customers by category, whose rows are edited in a form. Opened with a text it is a
// modal picker, which closes with that column, or else the code, of the row that is chosen by a double-click,
// Enter or 选择.
class MasterList : public w_lb_rela_base
{
    Q_OBJECT

public:
    void ue_preopen() override;
    void ue_initial_cx() override;
    void ue_refresh() override;
    void ue_restoreformat() override;
    void ue_import() override;
    void ue_afterimport() override;
    void ue_preprint() override;
    void ue_printpreview() override;

protected:
    explicit MasterList(MasterKind kind);

    CategoryKind categories() const override { return m_kind.categories; }

private:
    void connectKeys();
    void editCurrentRow();
    void dropUnsavedChanges();
    QString deletionQuestion(const QString &plain);
    void tellStoredTwins();

    const MasterKind m_kind;
};

// 货品资料
class w_cp : public MasterList
{
    Q_OBJECT

public:
    w_cp();
};

// 客户资料
class w_kh : public MasterList
{
    Q_OBJECT

public:
    w_kh();
};
