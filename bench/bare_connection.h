#pragma once

#include "platform/db/transaction.h"
#include "ratio.h"

#include <mysql.h>

namespace bench {

using BareConnection = std::unique_ptr<MYSQL, decltype(&mysql_close)>;

// The client library with nothing of ours around it, over the server's socket.
inline BareConnection connectBare(const ConnectOptions &server)
{
    BareConnection bare(mysql_init(nullptr), mysql_close);
    mysql_options(bare.get(), MYSQL_SET_CHARSET_NAME, "utf8mb4");
    require(mysql_real_connect(bare.get(), "localhost", qUtf8Printable(server.user),
                               qUtf8Printable(server.password), qUtf8Printable(server.database), 0,
                               qUtf8Printable(server.host), 0),
            "the bare connection");
    return bare;
}

} // namespace bench
