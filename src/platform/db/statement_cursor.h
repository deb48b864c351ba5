#pragma once

#include "platform/db/statement.h"

#include <functional>
#include <vector>

// Streams the rows of a statement that has just been executed.
class StatementCursor final : public Cursor
{
public:
    // `finished` is called once, when the connection is free again, with whether the statement succeeded.
    StatementCursor(Statement &statement, std::function<void(bool)> finished);
    ~StatementCursor() override;
    Q_DISABLE_COPY_MOVE(StatementCursor)

    // Gives the connection back before the end; the cursor has then failed.
    void interrupt();

    const QList<ResultColumn> &columns() const override { return m_columns; }
    bool next() override;
    bool failed() const override { return m_failed; }
    bool isNull(int column) const override;
    Value value(int column) const override;
    std::string_view raw(int column) const override;
    QDate date(int column) const override;
    QTime time(int column) const override;

private:
    struct Cell {
        Value::Type type = Value::Type::Text;
        bool isUnsigned = false;
        my_bool null = true;
        unsigned long length = 0;
        qint64 integer = 0;
        double real = 0;
        MYSQL_TIME moment{};
        std::vector<char> bytes;

        MYSQL_BIND binding();
    };

    bool bindCells();
    bool fetchLongCells();
    void finish(bool ok);

    Statement *m_statement; // null once finished
    std::function<void(bool)> m_finished;
    QList<ResultColumn> m_columns;
    std::vector<Cell> m_cells;
    bool m_failed = false;
};
