#pragma once

#include "platform/data/row_store.h"

// What a frame window does before it opens a function: it looks the function up, checks the role's grant,
// fills str_lastfunc and stamps the last use.
class FunctionLauncher
{
public:
    enum class Parameter { AsStored, WithId }; // "p", or "p,202111"
    struct Target {
        QString windowClass;
        bool docked;
    };

    FunctionLauncher();

    // Whether an unknown or ungranted function is refused with a message.
    bool ib_notice = false;

    // Nothing when the function is refused; the user has then been told whatever there is to tell.
    std::optional<Target> prepare(qint64 funcid, Parameter parameter);

private:
    bool lookUp(qint64 funcid);

    RowStore ids_func;
};
