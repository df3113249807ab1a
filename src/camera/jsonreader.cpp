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

// One object member whose value is an object or an array, from its key to
// the comma after it (-1 until that comma is seen).
struct ContainerMember
{
    int start = 0;
    int end = -1;
};

struct Frame
{
    bool object = false;
    int serial = 0;
    int containers = 0;
    int openMember = -1; // the container member whose value this frame's next comma ends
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
                m_frames.push_back({ c == '{', ++m_serial, 0, -1 });
                m_expectKey = c == '{';
            } else if (c == '}' || c == ']') {
                if (!closeFrame(c == '}'))
                    return false;
            } else {
                comma(i);
            }
        }
        return m_frames.isEmpty();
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
    QByteArray keyText(int open, int close) const
    {
        const QByteArray raw = QByteArray::fromRawData(m_text.constData() + open + 1, close - open - 1);
        if (!raw.contains('\\'))
            return raw;
        const QByteArray wrapped = '[' + m_text.mid(open, close - open + 1) + ']';
        return QJsonDocument::fromJson(wrapped).array().at(0).toString().toUtf8();
    }

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    // The first character of the value after a key's closing quote; 0 when
    // no colon follows the key.
    char valueStart(int after) const
    {
        const int size = m_text.size();
        int i = after;
        while (i < size && isSpace(m_text.at(i)))
            ++i;
        if (i >= size || m_text.at(i) != ':')
            return 0;
        for (++i; i < size; ++i) {
            if (!isSpace(m_text.at(i)))
                return m_text.at(i);
        }
        return 0;
    }

    bool key(int open, int close)
    {
        m_expectKey = false;
        Frame &frame = m_frames.last();
        const char value = valueStart(close + 1);
        const bool container = value == '{' || value == '[';
        if (!container && frame.containers == 0)
            return true;
        const QPair<int, QByteArray> id(frame.serial, keyText(open, close));
        const auto earlier = m_byKey.find(id);
        if (earlier != m_byKey.end()) {
            const ContainerMember &member = m_members.at(earlier.value());
            if (member.end < 0)
                return false;
            m_removals.append({ member.start, member.end });
            m_byKey.erase(earlier);
            --frame.containers;
        }
        if (container) {
            m_members.append({ open, -1 });
            frame.openMember = m_members.size() - 1;
            m_byKey.insert(id, frame.openMember);
            ++frame.containers;
        }
        return true;
    }

    const QByteArray &m_text;
    QVector<Frame> m_frames;
    QVector<ContainerMember> m_members;
    QHash<QPair<int, QByteArray>, int> m_byKey;
    QVector<QPair<int, int>> m_removals;
    int m_serial = 0;
    bool m_expectKey = false;
};

} // namespace

namespace JsonReader {

QByteArray withoutLostMembers(const QByteArray &json)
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

QJsonDocument parse(const QByteArray &json, QJsonParseError *error)
{
    const QByteArray kept = withoutLostMembers(json);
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
