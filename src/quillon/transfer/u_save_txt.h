#pragma once

#include <QString>

class RowStore;

// Saves a list's data to a file that the user names, in the format that the name's ending selects.
// The proposed name is m_mc followed by today's date.
void u_save_txt(const RowStore &dw_execl, const QString &m_mc);
