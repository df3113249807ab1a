#include "camera/jsonreader.h"

#include "camera/jsonstreamreader.h"

#include <QHash>
#include <QJsonArray>
#include <QPair>
#include <QVector>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// One object member, from its key to the comma after it (-1 until that
// comma is seen).
struct Member
{
    int object = 0; // which object of the text it belongs to
    int start = 0;
    int keyEnd = 0; // the key's closing quote
    int end = -1;
    uint hash = 0;
    QByteArray decodedKey; // only for a key with escapes
};

struct Frame
{
    bool object = false;
    int serial = 0;
    int openMember = -1; // the member whose value this frame's next comma ends
};

class Scanner
{
public:
    explicit Scanner(const QByteArray &json)
        : m_text(json)
    {
    }

    // False when the text is not JSON as far as the scan can tell.
    bool scan()
    {
        const int size = m_text.size();
        const char *data = m_text.constData();
        for (int i = 0; i < size; ++i) {
            const char c = data[i];
            if (!isMark(c))
                continue;
            if (c == '"') {
                const int close = stringEnd(i);
                if (close < 0 || (expectingKey() && !key(i, close)))
                    return false;
                i = close;
            } else if (c == '{' || c == '[') {
                m_frames.push_back({ c == '{', ++m_serial, -1 });
                m_expectKey = c == '{';
            } else if (c == '}' || c == ']') {
                if (!closeFrame(c == '}'))
                    return false;
            } else {
                comma(i);
            }
        }
        return m_frames.isEmpty() && findRepeats();
    }

    QVector<QPair<int, int>> removals() const { return m_removals; }

private:
    static bool isMark(char c)
    {
        static const auto marks = [] {
            std::array<bool, 256> table {};
            for (const char mark : { '"', '{', '}', '[', ']', ',' })
                table[static_cast<unsigned char>(mark)] = true;
            return table;
        }();
        return marks[static_cast<unsigned char>(c)];
    }

    bool closeFrame(bool object)
    {
        if (m_frames.isEmpty() || m_frames.last().object != object)
            return false;
        m_frames.removeLast();
        m_expectKey = false;
        return true;
    }

    void comma(int at)
    {
        if (m_frames.isEmpty() || !m_frames.last().object)
            return;
        Frame &frame = m_frames.last();
        if (frame.openMember >= 0)
            m_members[frame.openMember].end = at + 1;
        frame.openMember = -1;
        m_expectKey = true;
    }

    bool expectingKey() const { return m_expectKey && !m_frames.isEmpty() && m_frames.last().object; }

    // The index of the quote that closes the string opening at `open`.
    int stringEnd(int open) const
    {
        const char *data = m_text.constData();
        const char *end = data + m_text.size();
        const char *p = data + open + 1;
        while (p < end) {
            const char *quote = static_cast<const char *>(std::memchr(p, '"', size_t(end - p)));
            if (!quote)
                return -1;
            const char *back = quote;
            while (back > p && back[-1] == '\\')
                --back;
            if ((quote - back) % 2 == 0)
                return int(quote - data);
            p = quote + 1;
        }
        return -1;
    }

    // The key as Qt compares it: escapes decoded.
    QByteArray decodedKey(int open, int close) const
    {
        const QByteArray wrapped = '[' + m_text.mid(open, close - open + 1) + ']';
        return QJsonDocument::fromJson(wrapped).array().at(0).toString().toUtf8();
    }

    bool sameKey(const Member &a, const Member &b) const
    {
        if (a.object != b.object || a.hash != b.hash)
            return false;
        if (!a.decodedKey.isNull() || !b.decodedKey.isNull())
            return keyOf(a) == keyOf(b);
        const int length = a.keyEnd - a.start;
        return length == b.keyEnd - b.start
            && std::memcmp(m_text.constData() + a.start, m_text.constData() + b.start, size_t(length)) == 0;
    }

    QByteArray keyOf(const Member &member) const
    {
        if (!member.decodedKey.isNull())
            return member.decodedKey;
        return m_text.mid(member.start + 1, member.keyEnd - member.start - 1);
    }

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    // Whether a colon follows a key's closing quote.
    bool colonFollows(int after) const
    {
        const int size = m_text.size();
        int i = after;
        while (i < size && isSpace(m_text.at(i)))
            ++i;
        return i < size && m_text.at(i) == ':';
    }

    bool key(int open, int close)
    {
        m_expectKey = false;
        if (!colonFollows(close + 1))
            return false;
        Frame &frame = m_frames.last();
        Member member { frame.serial, open, close, -1, 0, QByteArray() };
        const char *raw = m_text.constData() + open + 1;
        const size_t length = size_t(close - open - 1);
        if (std::memchr(raw, '\\', length)) {
            member.decodedKey = decodedKey(open, close);
            member.hash = qHash(member.decodedKey, m_seed);
        } else {
            member.hash = qHashBits(raw, length, m_seed);
        }
        frame.openMember = m_members.size();
        m_members.append(member);
        return true;
    }

    // Every member whose key comes again later in its object is taken out.
    // Keys are looked up only once the scan is through, in one table sized
    // for them all, since a status reply is read twice a second. False
    // when a repeated key has no comma before it.
    bool findRepeats()
    {
        int capacity = 16;
        while (capacity < 2 * m_members.size())
            capacity *= 2;
        const uint mask = uint(capacity - 1);
        QVector<int> table(capacity, -1);
        for (int i = 0; i < m_members.size(); ++i) {
            const Member &member = m_members.at(i);
            uint slot = (member.hash ^ uint(member.object) * 0x9e3779b9u) & mask;
            while (table.at(int(slot)) >= 0 && !sameKey(m_members.at(table.at(int(slot))), member))
                slot = (slot + 1) & mask;
            const int earlier = table.at(int(slot));
            if (earlier >= 0) {
                if (m_members.at(earlier).end < 0)
                    return false;
                m_removals.append({ m_members.at(earlier).start, m_members.at(earlier).end });
            }
            table[int(slot)] = i;
        }
        return true;
    }

    const QByteArray &m_text;
    QVector<Frame> m_frames;
    QVector<Member> m_members;
    QVector<QPair<int, int>> m_removals;
    int m_serial = 0;
    bool m_expectKey = false;
    // Seeded as QHash is, so that a reply cannot be made of colliding keys.
    const uint m_seed = uint(qGlobalQHashSeed());
};

} // namespace

namespace JsonReader {

QByteArray withoutEarlierRepeats(const QByteArray &json)
{
    Scanner scanner(json);
    if (!scanner.scan())
        return json;
    QVector<QPair<int, int>> removals = scanner.removals();
    if (removals.isEmpty())
        return json;
    std::sort(removals.begin(), removals.end());
    QByteArray kept;
    kept.reserve(json.size());
    int from = 0;
    for (const auto &removal : qAsConst(removals)) {
        // A member inside one already taken out goes with it.
        if (removal.first < from)
            continue;
        kept.append(json.constData() + from, removal.first - from);
        from = removal.second;
    }
    kept.append(json.constData() + from, json.size() - from);
    return kept;
}

bool scansAsJson(const QByteArray &json)
{
    Scanner scanner(json);
    return scanner.scan();
}

QJsonDocument parse(const QByteArray &json, QJsonParseError *error)
{
    const QByteArray kept = withoutEarlierRepeats(json);
    if (kept.size() != json.size()) {
        // The scan does not check all of the grammar (commas, for one): a
        // fault inside a member taken out must not vanish with it.
        JsonStreamReader reader(json);
        if (!reader.finish()) {
            if (error) {
                error->error = reader.error();
                error->offset = reader.errorOffset();
            }
            return QJsonDocument();
        }
    }
    return QJsonDocument::fromJson(kept, error);
}

} // namespace JsonReader
