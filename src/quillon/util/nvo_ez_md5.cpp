/*
 * Pads a text into blocks of 16 words, folds them into a state of four words and writes that state
 * in hexadecimal. of_compute drives this: paddedWords builds the whole message, then digestBlock
 * takes the blocks in order, since each starts from the state the previous one left.
 */
#include "quillon/util/nvo_ez_md5.h"

#include <QtEndian>

#include <cmath>
#include <vector>

namespace {

using State = std::array<quint32, 4>;
constexpr size_t blockWords = 16;

struct Round {
    quint32 (*mix)(quint32 b, quint32 c, quint32 d);
    int firstWord;
    int wordStep;
    std::array<int, 4> rotations;
};

constexpr Round rounds[] = {
    {[](quint32 b, quint32 c, quint32 d) { return (b & c) | (~b & d); }, 0, 1, {7, 12, 17, 22}},
    {[](quint32 b, quint32 c, quint32 d) { return (b & d) | (c & ~d); }, 1, 5, {5, 9, 14, 20}},
    {[](quint32 b, quint32 c, quint32 d) { return b ^ c ^ d; }, 5, 3, {4, 11, 16, 23}},
    {[](quint32 b, quint32 c, quint32 d) { return c ^ (b | ~d); }, 0, 7, {6, 10, 15, 21}},
};

// The whole part of 2^32 * |sin(step + 1)|, in radians: step 0 gives 0xD76AA478.
const auto stepConstants = [] {
    std::array<quint32, 64> constants;
    for (size_t step = 0; step < constants.size(); ++step)
        constants[step] = quint32(4294967296.0 * std::abs(std::sin(double(step + 1))));
    return constants;
}();

std::vector<quint32> paddedWords(const QString &text)
{
    const size_t length = text.size();
    // Leaves room for the end mark and 8 bytes of length: 55 characters fit one block, 56 need a
    // second.
    std::vector<quint32> words((length + 8) / 64 * blockWords + blockWords);
    for (size_t position = 0; position <= length; ++position) {
        const quint32 code = position < length ? text[position].unicode() : 0x80;
        words[position / 4] += code << (8 * (position % 4));
    }
    words.end()[-2] = quint32(length << 3);
    words.back() = quint32(length >> 29);
    return words;
}

void digestBlock(State &state, const quint32 *block)
{
    auto [a, b, c, d] = state;
    for (int step = 0; step < 64; ++step) {
        const Round &round = rounds[step / 16];
        // Sixteen steps advance by a multiple of 16, so step runs on across rounds: step 17 reads
        // word (1 + 5 * 17) % 16 = 6.
        const quint32 word = block[(round.firstWord + round.wordStep * step) % blockWords];
        const quint32 sum = a + round.mix(b, c, d) + word + stepConstants[step];
        a = d;
        d = c;
        c = b;
        b += nvo_ez_bitwise::bitrol(sum, round.rotations[step % 4]);
    }
    state = {state[0] + a, state[1] + b, state[2] + c, state[3] + d};
}

} // namespace

QString nvo_ez_md5::of_compute(const QString &as_password)
{
    const std::vector<quint32> words = paddedWords(as_password);
    State state{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
    for (size_t start = 0; start < words.size(); start += blockWords)
        digestBlock(state, &words[start]);

    QString digest;
    for (const quint32 word : state)
        digest += pof_hex(word);
    return digest.toLower();
}

QString nvo_ez_md5::pof_hex(quint32 k)
{
    // of_dec2hex drops leading zeros, which the padding restores: 1 is swapped to 0x01000000,
    // written as 1000000 and padded to 01000000.
    return of_dec2hex(qbswap(k)).rightJustified(8, '0');
}
