#include "business/master_data/master_import.h"

#include "business/list_support.h"
#include "business/master_data/name_twins.h"
#include "context/context.h"
#include "platform/data/column_values.h"
#include "platform/data/row_store.h"
#include "quillon/sheets/numbering/numbering.h"
#include "quillon/transfer/pub_w_process.h"
#include "quillon/util/string_functions.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>

namespace {

using Problem = std::optional<QString>;

// Where each part of the save lies on the progress bar, in percent: the three passes over the rows, the
// memory codes, and the writing, which takes by far the longest, and then reads what was stored.
constexpr int checkedAt = 15;
constexpr int codedAt = 20;
constexpr int sentAt = 85;
constexpr int writtenAt = 99;

// "检查 1200 / 200000" on the progress window, about a hundred times a part however many rows there are.
void showStep(const QString &what, qsizetype done, qsizetype total, int fromPercent, int toPercent)
{
    const qsizetype every = std::max<qsizetype>(1, total / 100);
    if (total < 1 || (done % every != 0 && done != total))
        return;
    const qint64 tenThousandths = fromPercent * 100 + (toPercent - fromPercent) * 100 * done / total;
    pub_w_process::advance(QString("%1 %2 / %3").arg(what).arg(done).arg(total),
                           Decimal::fromUnits(tenThousandths, 4));
}

class Import
{
public:
    Import(RowStore &list, const MasterKind &kind, const QList<int> &sheetRows)
        : m_list(list), m_kind(kind), m_sheetRows(sheetRows), m_table(list.definition().updateTable),
          m_categories(kind.categories.listObject, &sqlca()),
          m_twins({kind.noun, m_table, kind.codeColumn, kind.nameColumn, kind.identity})
    {}

    // The problem is told once, by the import's own message, and not by the list as well.
    CommitOutcome save(QString &problem)
    {
        Transaction::Scope work(sqlca());
        const Problem found = write();
        if (found) {
            problem = *found;
            return CommitOutcome(CommitOutcome::Kind::NotStored);
        }
        // A lost answer is found out by what only this commit wrote, at once or at the next action.
        const CommitOutcome outcome = work.commit();
        outcome.match([&] { m_list.markSaved(); }, [&] { problem = sqlca().error().text; },
                      [&] { problem = sqlca().error().text; });
        return outcome;
    }

private:
    // Everything but the commit.
    Problem write()
    {
        const auto listsOwn = m_list.onDatabaseError.handler();
        m_list.onDatabaseError.replace([](const DbError &) {});
        const auto restore = qScopeGuard([&] { m_list.onDatabaseError.replace(listsOwn); });
        if (!sqlca().findOutLostCommit())
            return sqlca().error().text;
        // The names are held first, before the categories that the records are filed under.
        if (!m_twins.read() || m_categories.retrieve().failed() || !readStoredCodes())
            return sqlca().error().text;
        // Every given code is known before one is made.
        const int rows = m_list.changedCount();
        const std::pair<Problem (Import::*)(int), const char *> passes[] = {
            {&Import::checkValues, "检查"},
            {&Import::fileUnderCategory, "归类"},
            {&Import::giveCode, "编码"}};
        for (int pass = 0; pass < int(std::size(passes)); ++pass) {
            const auto [step, name] = passes[pass];
            const int from = checkedAt * pass / int(std::size(passes));
            const int to = checkedAt * (pass + 1) / int(std::size(passes));
            int number = 0;
            for (int row = m_list.nextChangedRow(0); row > 0; row = m_list.nextChangedRow(row)) {
                ++number;
                m_sheetRow = m_sheetRows.value(number - 1);
                if (const Problem problem = (this->*step)(row))
                    return QString("第 %1 行：%2").arg(m_sheetRows.value(number - 1)).arg(*problem);
                showStep(name, number, rows, from, to);
            }
        }
        if (const Problem problem = lockCategories())
            return problem;
        pub_w_process::advance("生成助记码", Decimal::fromUnits(checkedAt, 2));
        business::fillMemoryCodes(m_list, m_kind.nameColumn);
        const auto written = [](WriteStage stage, qsizetype done, qsizetype total) {
            if (stage == WriteStage::Sending)
                showStep("保存", done, total, codedAt, sentAt);
            else
                showStep("核对", done, total, sentAt, writtenAt);
        };
        if (!m_list.writeWithProgress(written))
            return m_list.lastError().text;
        pub_w_process::advance("提交", Decimal::fromUnits(writtenAt, 2));
        return std::nullopt;
    }

    // As the list's heading shows it.
    QString title(const QString &column) const
    {
        const Element *heading = m_list.object(column + "_t");
        return heading && !heading->text.trimmed().isEmpty() ? heading->text.trimmed() : column;
    }

    // Those of deleted records that documents still name are taken as well.
    bool readStoredCodes()
    {
        const std::optional<QSet<QString>> codes = f_taken_codes(m_table);
        if (codes)
            m_codes = *codes;
        return codes.has_value();
    }

    // Locked until the commit, so that none of them is deleted before the records filed under it are stored.
    Problem lockCategories()
    {
        QSet<QString> used;
        ValueList codes;
        for (int row = m_list.nextChangedRow(0); row > 0; row = m_list.nextChangedRow(row)) {
            const QString code = m_list.text(row, "lb_bm");
            if (!used.contains(code.toUpper())) {
                used << code.toUpper();
                codes << code;
            }
        }
        if (codes.isEmpty())
            return std::nullopt;
        const auto found =
            sqlca().selectAll(QString("select lb_bm from %1 where lb_bm in (%2) lock in share mode")
                                  .arg(m_kind.categories.table, QStringList(codes.size(), "?").join(", ")),
                              codes);
        if (!found)
            return sqlca().error().text;
        for (const ValueList &category : *found)
            used.remove(category[0].toText().toUpper());
        for (const Value &code : codes) {
            if (used.contains(code.toText().toUpper()))
                return "类别 " + code.toText() + " 不存在";
        }
        return std::nullopt;
    }

    // False when the code is taken.
    bool claim(const QString &code)
    {
        const qsizetype before = m_codes.size();
        m_codes.insert(numbering::codeKey(code));
        return m_codes.size() > before;
    }

    // A code that only documents hold is told so, as no record of the list shows it.
    QString codeTaken(const QString &code) const
    {
        const std::optional<QString> holders = f_documents_holding(m_table, code, true);
        if (!holders || holders->isEmpty())
            return "编码 " + code + " 已经存在";
        return "编码 " + code + " 已被 " + *holders + "使用（它原来的" + m_kind.noun +
               "已删除），不能给新的" + m_kind.noun;
    }

    Problem checkValues(int row)
    {
        const QString code = m_list.text(row, m_kind.codeColumn);
        if (f_str_isnull(m_list.item(row, m_kind.nameColumn)))
            return m_kind.noun + "名称不能为空";
        if (const auto given = m_givenAt.constFind(numbering::codeKey(code));
            !code.isEmpty() && given != m_givenAt.cend())
            return QString("编码 %1 在第 %2 行已经给过，同一文件中一个编码只能给一次").arg(code).arg(*given);
        if (!code.isEmpty() && !claim(code))
            return codeTaken(code);
        if (!code.isEmpty())
            m_givenAt.insert(numbering::codeKey(code), m_sheetRow);
        const QString name = m_list.text(row, m_kind.nameColumn).normalized(QString::NormalizationForm_C);
        m_list.setItem(row, m_kind.nameColumn, name);
        QStringList identity;
        for (const QString &column : m_kind.identity)
            identity << m_list.text(row, column).trimmed();
        if (const QString twin = m_twins.refusal(name, identity, code); !twin.isEmpty())
            return twin;
        return std::nullopt;
    }

    // A category whose name others share is listed, and exported, as “螺丝（0201）”.
    int categoryWritten(const QString &text) const
    {
        static const QRegularExpression written("^(.+)（([^（）]+)）$");
        const QRegularExpressionMatch match = written.match(text.trimmed());
        if (!match.hasMatch())
            return 0;
        const int category = m_categories.findValue("lb_bm", match.captured(2));
        return category > 0 &&
                       m_categories.text(category, "lb_mc").normalized(QString::NormalizationForm_C) ==
                           match.captured(1)
                   ? category
                   : 0;
    }

    // A category named in the file is taken by its code first, then by its name; of several categories with
    // the name, the one whose code the row holds is preferred. A text that is one category's code and
    // another's name, or the name of several, files the row under none.
    Problem fileUnderCategory(int row)
    {
        const QString name = m_list.text(row, "lb_bm_mc").normalized(QString::NormalizationForm_C);
        const int held = m_categories.findValue("lb_bm", m_list.item(row, "lb_bm"));
        int category = held;
        if (const int written = categoryWritten(name); written > 0) {
            category = written;
        } else if (!name.isEmpty()) {
            const auto described = [&](int each) {
                return m_categories.text(each, "lb_bm") + " " + m_categories.text(each, "lb_mc");
            };
            int coded = 0;
            QList<int> named;
            for (int each = 1; each <= m_categories.rowCount(); ++each) {
                if (m_categories.text(each, "lb_bm").compare(name.trimmed(), Qt::CaseInsensitive) == 0)
                    coded = each;
                else if (m_categories.text(each, "lb_mc")
                             .normalized(QString::NormalizationForm_C)
                             .compare(name, Qt::CaseInsensitive) == 0)
                    named << each;
            }
            if (coded > 0 && !named.isEmpty())
                return QString("“%1”既是类别 %2 的编码，又是类别 %3 的名称，无法确定归入哪一个。"
                               "请给类别改用不同的名称后再导入")
                    .arg(name, described(coded), described(named.first()));
            if (named.size() > 1 && !named.contains(held)) {
                QStringList all;
                for (const int each : std::as_const(named))
                    all << described(each);
                return QString(
                           "有 %1 个类别名称都是“%2”（%3），无法确定归入哪一个。请在“类别”中填写类别编码（如 "
                           "%4），或给类别改用不同的名称后再导入")
                    .arg(all.size())
                    .arg(name, all.join("、"), m_categories.text(named.first(), "lb_bm"));
            }
            category = coded > 0 ? coded : named.size() > 1 ? held : named.value(0, 0);
        }
        if (category < 1)
            return "类别 " + (name.isEmpty() ? m_list.text(row, "lb_bm") : name) + " 不存在";
        m_list.setItem(row, "lb_bm", m_categories.item(category, "lb_bm"));
        m_list.setItem(row, "lb_bm_mc", shownName(category));
        return std::nullopt;
    }

    // As the list shows it.
    QString shownName(int category) const
    {
        const QString name = m_categories.text(category, "lb_mc");
        for (int each = 1; each <= m_categories.rowCount(); ++each) {
            if (each != category && m_categories.text(each, "lb_mc").compare(name, Qt::CaseInsensitive) == 0)
                return name + "（" + m_categories.text(category, "lb_bm") + "）";
        }
        return name;
    }

    Problem giveCode(int row)
    {
        if (!m_list.text(row, m_kind.codeColumn).isEmpty())
            return std::nullopt;
        std::optional<QString> code;
        do {
            code = numbering::drawItemCode(m_table, m_kind.categories.table, m_list.text(row, "lb_bm"));
        } while (code && !claim(*code));
        if (!code)
            return "无法生成编码 " + sqlca().error().text;
        // The rule's prefix and length may make more than the column holds.
        const Column *column = m_list.column(m_kind.codeColumn);
        if (const auto refused = column ? column_values::refusal(*column, *code) : std::nullopt)
            return QString("“%1”%2（生成的编码为“%3”）").arg(title(column->name), *refused, *code);
        if (!m_list.setItem(row, m_kind.codeColumn, *code))
            return "无法生成编码 " + sqlca().error().text;
        return std::nullopt;
    }

    RowStore &m_list;
    const MasterKind &m_kind;
    const QList<int> &m_sheetRows;
    const QString m_table;
    RowStore m_categories;
    name_twins::Batch m_twins;
    QSet<QString> m_codes;
    // The codes that this file gives, each with the sheet's row that gives it first.
    QHash<QString, int> m_givenAt;
    int m_sheetRow = 0;
};

} // namespace

CommitOutcome saveImportedRows(RowStore &list, const MasterKind &kind, const QList<int> &sheetRows,
                               QString &problem)
{
    return Import(list, kind, sheetRows).save(problem);
}
