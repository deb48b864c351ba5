#pragma once

#include "business/delivery_note/master_data_field.h"
#include "quillon/sheets/document/w_mainchild_base.h"

// 送货单: delivery notes, made to be typed without the mouse. It opens on the latest notes, the newest first.
class w_delivery_note : public w_mainchild_base
{
    Q_OBJECT

public:
    w_delivery_note();

    void ue_postopen() override;
    void ue_rowappend() override;
    void ue_aftercopy() override;
    void ue_allowedit() override;
    void ue_delete() override;
    int ue_save() override;
    void ue_aftersave() override;
    void ue_refresh() override;
    void ue_print() override;
    void ue_export() override;
    void ue_itemchanged(const QString &as_col, const QString &data) override;
    void wf_retrieve(const QString &as_where) override;

protected:
    using w_mainchild_base::wf_retrieve;

    void activated() override;
    int wf_loadsetting(int al_xh) override;
    void wf_setcol_visible() override;
    void wf_addnullrow(RowStore &adw_print) override;
    QStringList addedBySave() const override { return m_added; }

private:
    void addShortcuts();
    void startNewNote();
    bool isAtEndOfLines() const;
    bool checkHead();
    bool checkLines();
    bool checkFormulaResults();
    bool confirmChosenRecords();
    bool refuseName(const StoredLookup &lookup, dw_keysearch &grid, int row, const QString &column);
    bool addNewMasterData(const std::function<bool()> &completeHead);
    bool fillReport();

    QString m_condition;                                    // of the last query
    RowStore *m_customers = nullptr, *m_products = nullptr; // the records that the lookups offer
    QList<quint64> m_newProductLines; // the lines that the save under way has given a new product's code
    QStringList m_added; // what the last save added to the master data, named once it is known stored
};
