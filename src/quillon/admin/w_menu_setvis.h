#pragma once

#include "quillon/admin/catalogue_window.h"

// The dialog that shows and hides modules and functions. It leaves the grants alone.
class w_menu_setvis : public CatalogueWindow
{
    Q_OBJECT

public:
    w_menu_setvis();

protected:
    void opened() override;

private:
    void save();
};
