#pragma once

#include <QString>

#include <optional>

// An installation setting (server, passwords, keys, web addresses), kept in the program folder's
// tabrel.conf with mode 0600. Declare each one once, beside its user, and list it in docs/settings.md.
struct Setting {
    const char *section;
    const char *key;
    const char *fallback = "";
    // A whole number's range; both 0 for a text.
    int least = 0;
    int most = 0;

    // A whole number outside its range, or no whole number, gives the fallback.
    QString value() const;
    bool fits(const QString &value) const;
    [[nodiscard]] bool set(const QString &value) const;
};

// A message for the user when the settings file exists but cannot be read. Every setting then has its
// default and none can be set.
std::optional<QString> settingsProblem();
