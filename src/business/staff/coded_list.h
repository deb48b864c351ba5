#pragma once

#include "business/editable_list.h"

// A plain list of codes and names. Opened with a text it is a modal picker, which closes with the code of
// the row that is chosen by a double-click, Enter or 选择.
class CodedList : public EditableList
{
    Q_OBJECT

public:
    void ue_preopen() override;
    void ue_select() override { returnRow(dw_browse->currentRow()); }

protected:
    CodedList(const QString &definition, int kind, const QString &codeColumn, const QString &nameColumn);

    void reload() override;
    void returnRow(int row) override;

private:
    QString m_codeColumn;
};

// 人员资料
class w_person : public CodedList
{
    Q_OBJECT

public:
    w_person() : CodedList("d_person_list", 206006, "person_bm", "person_mc") {}
};

// 部门资料
class w_dept : public CodedList
{
    Q_OBJECT

public:
    w_dept() : CodedList("d_dept_list", 206008, "dept_bm", "dept_mc") {}
};
