#pragma once

#include "quillon/sheets/category/category_kind.h"
#include "quillon/sheets/list/w_onedw_parent.h"

class CategoryRow;

// The category window: a modal tree of categories that are added and changed through an edit dialog, and
// deleted here. Its first two toolbar items show only when it is opened with "yes", as a picker.
class w_lb_base : public w_onedw_parent
{
    Q_OBJECT

public:
    w_lb_base();

    CategoryRow *dw_lb;

    QString is_lb_max_tbl;    // the category table
    QString is_w_name;        // the edit dialog
    QString is_msg_name;      // what messages call the things filed under a category
    bool ib_islb_flag = true; // picking gives the category's code, not a row of the list

    // The selected tree item. The root has an empty code and level 0.
    int il_hdl_cur = 0;
    int il_level = 0;
    QString is_id;
    QString is_p_id;

    void ue_preopen() override;
    void ue_postresize() override;
    void wf_setbuttons() override;
    void ue_select() override;
    virtual void wf_retrieve_lb() {}

    // --- Maintenance
    void ue_insert() override;
    void ue_insert_child() override;
    void ue_modify() override;
    void ue_dele_lb() override { wf_delete_item(); }
    void ue_openedit() override;
    void wf_insert_item(int ai_child_flag, const QString &as_id, const QString &as_name);
    void wf_delete_item();
    // Whether a category holds items, or has child categories. Nothing, and the user has been told, when
    // that cannot be read.
    std::optional<bool> wf_isuse(const QString &as_lb);
    std::optional<bool> wf_existchild(const QString &as_p_id);

protected:
    void opened() override;

    virtual CategoryKind categories() const { return productCategories; }
    // The part of ue_preopen that takes categories(), fills the tree and hides the picker's buttons.
    void openCategories();

    // For a constructor: from now on, choosing a category narrows dw_browse by its column lb_bm.
    void filterListByTree();
    // Retrieves the items of the selected category and of those below it; new rows then take its code. The
    // default category lists only its own items, and the root all.
    void retrieveCategory();
    void setInitialCategory(const QString &code);
    bool ib_lb_clicked = false; // until then, selecting the root retrieves nothing

private:
    void takeSelection(int handle);
    QString codeOf(int handle) const;
    void editNewCategory(const QString &parentCode, int childFlag);
    bool isFreeOfItems(const QString &code, const QString &refusal);
    bool isChildless(int handle);
    bool commitOnCategory(int handle, const QString &code, const QString &parentCode);
};
