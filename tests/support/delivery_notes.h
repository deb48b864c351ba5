#pragma once

#include "business/delivery_note/w_delivery_note.h"
#include "quillon/lists/dw_keysearch.h"
#include "support/shop.h"

// The delivery note window, for tests and benchmarks that need notes without typing each key.
namespace delivery_notes {

constexpr int function = 202111;

// The customers 张三商店 (ZSSD) and 李四超市 (LSCS), and the products 螺丝 M4 at 2.5 (LS), 螺母 M4 at 0.3
// (LM) and 扳手 at 18 (BS).
void addMasterData(TestConnection &shop);

// In a main window of its own, as the launcher opens it.
w_delivery_note *open(Shop &shop);

// Starts a note for the customer whose line n is 产品n, n pieces at 2 each. It is not saved yet.
void fill(w_delivery_note &window, const QString &customer, int lines);

// The texts told, without the lines that name the customers and products that a save added, for tests of
// other things than those.
QStringList withoutAdded(QStringList texts);

} // namespace delivery_notes
