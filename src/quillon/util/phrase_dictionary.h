#pragma once

#include <QString>

#include <memory>

// The readings of Chinese words, from the phrase database of the system's pinyin input method. A word
// takes its most frequent reading there, so 银行 reads yín háng although 行 alone reads xíng; of two
// equally frequent readings, the one that the longer words beginning with it read (重启 as in 重启动), and
// where they do not tell, the one in which its characters read as they most often do.
class PhraseDictionary
{
public:
    static constexpr int longestWord = 8;

    // The shared dictionary, opened on first use. Without its file it knows no word.
    static const PhraseDictionary &instance();
    explicit PhraseDictionary(const QString &path);
    ~PhraseDictionary();

    bool isOpen() const;
    // The upper-case initials of the word's reading, or nothing when the word is not in the dictionary.
    // Single characters and words longer than longestWord are not words here. `frequency` gets how common the
    // word is.
    QString initials(QStringView word, int *frequency = nullptr) const;

private:
    struct Data;
    std::unique_ptr<Data> m;
};
