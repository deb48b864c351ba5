#pragma once

#include "quillon/print/w_print_preview.h"

// The print window of the list sheets, opened with an s_preview: the preview of a sheet's print copy, on
// the paper that is stored for its document kind, if any.
class w_preview : public w_print_preview
{
    Q_OBJECT

protected:
    void copyList() override;
};
