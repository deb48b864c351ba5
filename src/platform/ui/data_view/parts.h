#pragma once

#include "platform/ui/data_view/drop_down.h"
#include "platform/ui/decoration.h"

namespace dataview {

// The state of a data view, which its keyboard, mouse and painting work on.
struct Parts {
    explicit Parts(DataView &owner) : view(owner) {}

    // Puts in and accepts a state of a check box or radio button; a refused one is taken back.
    void chooseState(const QString &data);
    void toggleCheckBox();
    bool currentStyleIs(EditStyle::Kind kind) const;

    DataView &view;
    Decoration decoration;
    Viewport viewport{view};
    DerivedColumns derived{view};
    CellEditor editor{view, derived};
    CellCursor cursor{view, viewport, editor};
    DropDown dropDown{view, cursor, editor};
    bool showsRowIndicator = false;
    // Counts the definitions, so that an input can tell that a handler has replaced the one it was for.
    int generation = 0;
};

} // namespace dataview
