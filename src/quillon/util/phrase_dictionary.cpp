#include "quillon/util/phrase_dictionary.h"

#include <QFile>
#include <QHash>

#include <sqlite3.h>

#include <cstdio>
#include <optional>

namespace {

// Debian's package pinyin-database. Table py_phrase_N holds the words of N + 1 characters with their
// frequency and, for each character k, the ids of its initial (sk) and final (yk).
constexpr auto installedPath = "/usr/share/pinyin-database/main.db";
constexpr int longestWord = PhraseDictionary::longestWord;

// Id 0 is a syllable without initial consonant, spelled by its final: a..ao, e..er, o..ou.
QChar letterOf(int initialId, int finalId)
{
    constexpr char initials[] = "?BCCDFGHJKLMNPQRSSTWXYZZ";
    if (initialId > 0 && initialId < int(sizeof initials) - 1)
        return QChar(initials[initialId]);
    if (initialId != 0)
        return {};
    if (finalId >= 24 && finalId <= 28)
        return u'A';
    if (finalId >= 29 && finalId <= 33)
        return u'E';
    if (finalId >= 44 && finalId <= 46)
        return u'O';
    return {};
}

struct Statement {
    sqlite3_stmt *handle = nullptr;
    ~Statement() { sqlite3_finalize(handle); }
};

// A syllable by its initial and final ids, and how common it is for the character that has it.
struct Reading {
    int initialId = 0;
    int finalId = 0;
    int frequency = -1;
};

// The dictionary gives many words two readings of the same frequency (沈万三 with wàn and with mò). Of
// those, the one whose characters take their own most frequent readings wins, the first character first;
// the syllable ids decide the rest, so that the choice never rests on the order of the table's rows.
struct Candidate {
    int frequency = 0;
    QList<int> characterFrequencies;
    QList<int> ids;

    bool beats(const Candidate &other) const
    {
        if (frequency != other.frequency)
            return frequency > other.frequency;
        if (characterFrequencies != other.characterFrequencies)
            return characterFrequencies > other.characterFrequencies;
        return ids < other.ids;
    }
};

} // namespace

struct PhraseDictionary::Data {
    sqlite3 *db = nullptr;
    // The readings of each character: a word is looked up by them, as the tables are indexed by readings
    // and not by text.
    QHash<char32_t, QList<Reading>> readings;
    Statement lookups[longestWord + 1];
    mutable QHash<QString, std::pair<QString, int>> known;

    ~Data() { sqlite3_close_v2(db); } // once its statements are finalized too
    bool prepare(Statement &statement, const QByteArray &sql) const
    {
        return sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement.handle, nullptr) ==
               SQLITE_OK;
    }
    std::pair<QString, int> lookUp(const QString &word) const;
    int frequencyOf(char32_t character, int initialId, int finalId) const
    {
        for (const Reading &reading : readings.value(character)) {
            if (reading.initialId == initialId && reading.finalId == finalId)
                return reading.frequency;
        }
        return -1;
    }
};

const PhraseDictionary &PhraseDictionary::instance()
{
    static const PhraseDictionary dictionary(installedPath);
    return dictionary;
}

PhraseDictionary::PhraseDictionary(const QString &path) : m(std::make_unique<Data>())
{
    const QByteArray uri = "file:" + QFile::encodeName(path) + "?immutable=1";
    if (!QFile::exists(path) ||
        sqlite3_open_v2(uri.constData(), &m->db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
            SQLITE_OK) {
        std::fprintf(stderr,
                     "The phrase dictionary %s cannot be read: words take the readings of their characters\n",
                     qPrintable(path));
        sqlite3_close(m->db);
        m->db = nullptr;
        return;
    }
    Statement characters;
    if (m->prepare(characters, "select phrase, s0, y0, max(freq) from py_phrase_0 group by phrase, s0, y0 "
                               "order by phrase, max(freq) desc, s0, y0")) {
        while (sqlite3_step(characters.handle) == SQLITE_ROW) {
            const QString text =
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(characters.handle, 0)));
            const QList<uint> codes = text.toUcs4();
            if (codes.size() == 1)
                m->readings[codes.front()] +=
                    {sqlite3_column_int(characters.handle, 1), sqlite3_column_int(characters.handle, 2),
                     sqlite3_column_int(characters.handle, 3)};
        }
    }
    for (int length = 2; length <= longestWord; ++length) {
        QByteArray sql = "select freq";
        for (int k = 0; k < length; ++k)
            sql += QByteArray(", s%1, y%1").replace("%1", QByteArray::number(k));
        sql += " from py_phrase_" + QByteArray::number(length - 1) +
               " where s0 = ?1 and y0 = ?2 and s1 = ?3 and y1 = ?4 and phrase = ?5";
        m->prepare(m->lookups[length], sql);
    }
}

PhraseDictionary::~PhraseDictionary() = default;

bool PhraseDictionary::isOpen() const
{
    return m->db != nullptr;
}

std::pair<QString, int> PhraseDictionary::Data::lookUp(const QString &word) const
{
    const QList<uint> characters = word.toUcs4();
    const qsizetype length = characters.size();
    if (!db || length < 2 || length > longestWord || !lookups[length].handle)
        return {};
    sqlite3_stmt *statement = lookups[length].handle;
    const QByteArray text = word.toUtf8();
    std::optional<Candidate> best;
    QString bestInitials;
    for (const Reading &first : readings.value(characters[0])) {
        for (const Reading &second : readings.value(characters[1])) {
            sqlite3_reset(statement);
            sqlite3_bind_int(statement, 1, first.initialId);
            sqlite3_bind_int(statement, 2, first.finalId);
            sqlite3_bind_int(statement, 3, second.initialId);
            sqlite3_bind_int(statement, 4, second.finalId);
            sqlite3_bind_text(statement, 5, text.constData(), int(text.size()), SQLITE_STATIC);
            while (sqlite3_step(statement) == SQLITE_ROW) {
                Candidate candidate{sqlite3_column_int(statement, 0), {}, {}};
                QString initials;
                for (int k = 0; k < length; ++k) {
                    const int initialId = sqlite3_column_int(statement, 1 + 2 * k);
                    const int finalId = sqlite3_column_int(statement, 2 + 2 * k);
                    if (const QChar letter = letterOf(initialId, finalId); !letter.isNull())
                        initials += letter;
                    candidate.characterFrequencies << frequencyOf(characters[k], initialId, finalId);
                    candidate.ids << initialId << finalId;
                }
                if (initials.size() == length && (!best || candidate.beats(*best))) {
                    best = std::move(candidate);
                    bestInitials = initials;
                }
            }
        }
    }
    sqlite3_reset(statement);
    return best ? std::pair(bestInitials, best->frequency) : std::pair<QString, int>();
}

QString PhraseDictionary::initials(QStringView word, int *frequency) const
{
    const QString key = word.toString();
    auto found = m->known.constFind(key);
    if (found == m->known.cend())
        found = m->known.insert(key, m->lookUp(key));
    if (frequency)
        *frequency = found->second;
    return found->first;
}
