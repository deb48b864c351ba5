#pragma once

#include <QString>

// An account set's database is named "xn" + f_generate_user(), as in xnvrn_04718265. The central schema's
// name is part of it, so that the database user's rights reach the sets of one installation only.
QString f_generate_user();

// The LIKE pattern that matches those database names. The first set of an account that an administrator
// creates with the account starts with "XN" instead.
QString accountSetPattern(const QString &prefix = "xn");
