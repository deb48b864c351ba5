#pragma once

#include <QString>

// An installation setting (server, passwords, keys, web addresses), kept in the program folder's
// tabrel.conf with mode 0600. Declare each one once, beside its user, and list it in docs/settings.md.
struct Setting {
    const char *section;
    const char *key;
    const char *fallback = "";

    QString value() const;
    [[nodiscard]] bool set(const QString &value) const;
};
