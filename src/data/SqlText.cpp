#include "SqlText.h"

namespace SqlText {
namespace {
bool wordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

bool asciiName(QStringView w)
{
    if (w.isEmpty() || w.front().isDigit())
        return false;
    for (QChar c : w)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'))
            return false;
    return true;
}

bool limitWord(QStringView sql, const Token &t) { return t.is(sql, u"limit") || t.is(sql, u"offset"); }
} // namespace

std::vector<Token> tokens(QStringView sql)
{
    std::vector<Token> out;
    const qsizetype n = sql.size();
    int depth = 0;
    for (qsizetype i = 0; i < n;) {
        const QChar ch = sql[i];
        if (ch.isSpace()) {
            ++i;
            continue;
        }
        if (ch == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
            continue;
        }
        if (ch == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(u"*/", i + 2);
            i = end < 0 ? n : end + 2;
            continue;
        }
        Token t;
        t.at = i;
        t.depth = depth;
        if (ch == u'\'' || ch == u'"' || ch == u'`' || ch == u'[') {
            t.kind = ch == u'\'' ? Token::String : Token::Name;
            const QChar close = ch == u'[' ? QChar(u']') : ch;
            for (++i; i < n; ++i) {
                if (sql[i] != close)
                    continue;
                if (close != u']' && i + 1 < n && sql[i + 1] == close) {
                    ++i;   // a doubled quote stays inside
                    continue;
                }
                break;
            }
            i = std::min(i + 1, n);
        } else if (wordChar(ch)) {
            t.kind = Token::Word;
            while (i < n && wordChar(sql[i]))
                ++i;
        } else {
            t.kind = ch == u'(' ? Token::Open : ch == u')' ? Token::Close : ch == u',' ? Token::Comma : Token::Sign;
            if (t.kind == Token::Close && depth > 0)
                t.depth = --depth;
            else if (t.kind == Token::Open)
                ++depth;
            ++i;
        }
        t.size = i - t.at;
        out.push_back(t);
    }
    return out;
}

Ordering ordering(QStringView sql)
{
    const std::vector<Token> ts = tokens(sql);
    Ordering o;
    size_t afterBy = 0;
    for (size_t i = 0; i + 1 < ts.size(); ++i) {
        if (ts[i].depth == 0 && ts[i].is(sql, u"order") && ts[i + 1].is(sql, u"by")) {
            o.at = ts[i].at;
            o.termsAt = ts[i + 1].end();
            afterBy = i + 2;
        }
    }
    for (size_t i = afterBy; o.at >= 0 && i < ts.size(); ++i)
        if (ts[i].depth == 0 && limitWord(sql, ts[i]))
            return {};
    return o;
}

bool limitsRows(QStringView sql)
{
    for (const Token &t : tokens(sql))
        if (t.depth == 0 && limitWord(sql, t))
            return true;
    return false;
}

bool foldsRows(QStringView sql)
{
    const std::vector<Token> ts = tokens(sql);
    for (size_t i = 0; i < ts.size(); ++i) {
        const Token &t = ts[i];
        if (t.depth != 0 || t.kind != Token::Word)
            continue;
        if (t.is(sql, u"distinct") || t.is(sql, u"union") || t.is(sql, u"intersect") || t.is(sql, u"except"))
            return true;
        if (t.is(sql, u"group") && i + 1 < ts.size() && ts[i + 1].is(sql, u"by"))
            return true;
    }
    return false;
}

qsizetype afterSelect(QStringView sql)
{
    const std::vector<Token> ts = tokens(sql);
    return !ts.empty() && ts.front().is(sql, u"select") ? ts.front().end() : -1;
}

qsizetype afterSelectAllFrom(QStringView sql)
{
    const std::vector<Token> ts = tokens(sql);
    // The blanks between the words, as the statement must have them: "select*from" is read
    // the general way.
    auto blankAfter = [&sql](const Token &t) { return t.end() < sql.size() && sql[t.end()].isSpace(); };
    if (ts.size() < 4 || !ts[0].is(sql, u"select") || ts[1].kind != Token::Sign || ts[1].text(sql) != u"*"
        || !ts[2].is(sql, u"from") || !blankAfter(ts[0]) || !blankAfter(ts[1]) || !blankAfter(ts[2]))
        return -1;
    return ts[2].end() + 1;
}

QStringList plainColumns(QStringView order, std::vector<bool> &descending)
{
    descending.clear();
    const std::vector<Token> ts = tokens(order);
    QStringList columns;
    std::vector<bool> desc;
    for (size_t i = 0; i < ts.size();) {
        const Token &c = ts[i++];
        const QStringView name = c.text(order);
        const bool plain = c.kind == Token::Word
                               ? asciiName(name)
                               : c.kind == Token::Name && name.size() > 2 && name.front() == u'"' && name.back() == u'"'
                                     && !name.sliced(1, name.size() - 2).contains(u'"');
        if (!plain)
            return {};
        columns << name.toString();
        const bool direction = i < ts.size() && (ts[i].is(order, u"asc") || ts[i].is(order, u"desc"));
        desc.push_back(direction && ts[i].is(order, u"desc"));
        if (direction)
            ++i;
        // Then a comma and the next term, or the end.
        if (i < ts.size() && (ts[i].kind != Token::Comma || ++i == ts.size()))
            return {};
    }
    descending = std::move(desc);
    return columns;
}

} // namespace SqlText
