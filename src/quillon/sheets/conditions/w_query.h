#pragma once

#include "quillon/sheets/conditions/w_query_base.h"

// The query dialog of the document window, to which "all" has to be a condition too.
class w_query : public w_query_base
{
    Q_OBJECT

public:
    w_query() : w_query_base("1=1") {}
};
