/*
 * Walks from a window along its openers to the first that serves a function and copies that one's
 * method names.
 */
#include "quillon/frame/function_rights.h"

#include "platform/ui/window.h"
#include "quillon/frame/method_rows.h"

namespace function_rights {

Held of(const Window *window)
{
    for (; window; window = window->opener()) {
        if (const auto *serving = dynamic_cast<const Serving *>(window)) {
            const MethodRows &rows = serving->heldMethods();
            QStringList methods;
            for (int row = 1; row <= rows.rowCount(); ++row)
                methods << rows.text(row, "method");
            // An empty list still counts as serving: holds() then refuses every method, while the
            // default Held below grants every one.
            return Held(methods);
        }
    }
    return {};
}

} // namespace function_rights
