#pragma once

#include "quillon/sheets/edit/w_edit_base.h"

// The form of a master file whose records have a code, a name and a category. It edits the current row of
// the list that opens it, in that list's own rows.
class MasterForm : public w_edit_base
{
    Q_OBJECT

public:
    void ue_postopen() override;
    void ue_rowappend() override;
    void ue_copy() override;
    void ue_aftersave() override;
    void ue_itemchanged(const QString &as_col, const QString &data) override;

protected:
    struct Kind {
        QString title;
        QString definition; // with the columns of the list, among them lb_bm and its name lb_bm_mc
        qint64 layout;
        QString table;
        QString codeColumn;
        QString nameColumn;
        QString categoryTable;
        QString categoryList;
        QString noun;
        QStringList identity; // further columns that tell records of one name apart
    };

    explicit MasterForm(const Kind &kind);

    void pickCode() override;
    void opened() override;
    void closed() override;

private:
    void startRecord(const QString &category);
    void proposeCode();
    void categoryChanged(const QString &category);
    SingleRow categoryRow(const QString &category, bool locked = false) const;
    std::optional<QString> categoryName(const QString &category) const;
    void keepHeldCode();
    std::optional<QString> heldBy(int row) const;
    bool isComplete();
    bool holdName();
    bool holdCategory();
    bool refuse(const QString &column, const QString &complaint);

    QString m_proposedCode;
    QString m_noun;
    bool m_protectsHeldCode = false;
    QStringList m_identity;
};
