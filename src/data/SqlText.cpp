/*
 * Splits statement text into tokens that carry their kind, their place in the text and their
 * bracket depth, and answers questions about a statement from them. Each query function tokenizes
 * the text afresh. Most of them look only at tokens at depth 0, so words inside subqueries,
 * strings or quoted names never count; tablesRead instead reads FROM and JOIN at any depth. No
 * state is shared between calls, and every offset returned is a position in the text that was
 * passed in.
 */
#include "SqlText.h"

using namespace Qt::StringLiterals;

namespace SqlText {
namespace {
// A word runs over letters and digits of any script plus '_' and '$', so 'a$1' or an accented name
// is one token, while 12.5 splits at the '.' into two words and a sign.
bool wordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// True only for a nonempty run of ASCII letters, digits and '_' that does not start with a digit:
// 'col_1' passes, while '1col', 'a$' and accented names fail.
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
    // An Open token is stamped before the increment and a Close after the decrement, so both
    // brackets of 'f(a)' get depth 0 and 'a' gets 1; a stray ')' at depth 0 leaves the depth at 0.
    int depth = 0;
    for (qsizetype i = 0; i < n;) {
        const QChar ch = sql[i];
        if (ch.isSpace()) {
            ++i;
            continue;
        }
        // A line comment stops before the newline, which the next pass skips as a blank.
        if (ch == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
            continue;
        }
        if (ch == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            // A block comment left open swallows the rest of the text.
            const qsizetype end = sql.indexOf(u"*/", i + 2);
            i = end < 0 ? n : end + 2;
            continue;
        }
        Token t;
        t.at = i;
        t.depth = depth;
        // Single quotes make a String and the other three a Name; only a quote character can be
        // doubled to stay inside, and the first ']' always closes a bracketed name.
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
            // Steps past the closing character; when the text ends inside the quote, i is already
            // n and stays there.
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
    // Every ORDER BY at depth 0 overwrites the one before, so the last wins; those inside brackets
    // are never considered.
    for (size_t i = 0; i + 1 < ts.size(); ++i) {
        if (ts[i].depth == 0 && ts[i].is(sql, u"order") && ts[i + 1].is(sql, u"by")) {
            o.at = ts[i].at;
            o.termsAt = ts[i + 1].end();
            afterBy = i + 2;
        }
    }
    // Only a LIMIT or OFFSET after that BY and at depth 0 cancels the result: 'select * from t
    // order by a limit 5' gives -1 for both, while a LIMIT inside a subquery does not count.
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
        // GROUP counts only when BY follows it directly.
        if (t.is(sql, u"group") && i + 1 < ts.size() && ts[i + 1].is(sql, u"by"))
            return true;
    }
    return false;
}

qsizetype afterSelect(QStringView sql)
{
    const std::vector<Token> ts = tokens(sql);
    // The offset lies just past the first token, so leading blanks and comments are allowed: '
    // select a' gives 8.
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
    // Exactly one blank after FROM is skipped: in 'select * from t', FROM ends at 13 and 14 is
    // where 't' starts.
    return ts[2].end() + 1;
}

QStringList plainColumns(QStringView order, std::vector<bool> &descending)
{
    // Cleared first and filled only on success, so a refused ordering leaves it empty alongside
    // the empty list.
    descending.clear();
    const std::vector<Token> ts = tokens(order);
    QStringList columns;
    std::vector<bool> desc;
    for (size_t i = 0; i < ts.size();) {
        const Token &c = ts[i++];
        const QStringView name = c.text(order);
        // A bare word must be an ASCII name, so a position such as 1 is refused; a quoted name
        // needs at least one character and no inner quote, and [x] or `x` are refused.
        const bool plain = c.kind == Token::Word
                               ? asciiName(name)
                               : c.kind == Token::Name && name.size() > 2 && name.front() == u'"' && name.back() == u'"'
                                     && !name.sliced(1, name.size() - 2).contains(u'"');
        if (!plain)
            return {};
        // Kept as written, quotes included: 'a desc, "B"' yields a and "B" with directions true
        // and false.
        columns << name.toString();
        const bool direction = i < ts.size() && (ts[i].is(order, u"asc") || ts[i].is(order, u"desc"));
        desc.push_back(direction && ts[i].is(order, u"desc"));
        // After a term and its direction only a comma and another term may follow; a trailing
        // comma, or any other token such as the '+' of 'a+b', refuses the whole ordering.
        if (direction)
            ++i;
        // Then a comma and the next term, or the end.
        if (i < ts.size() && (ts[i].kind != Token::Comma || ++i == ts.size()))
            return {};
    }
    descending = std::move(desc);
    return columns;
}

namespace {
// Drops the first and last character of a quoted or bracketed name and lower-cases the rest, so
// [Order] and "ORDER" both give order.
QString nameOf(QStringView sql, const Token &t)
{
    QStringView v = t.text(sql);
    if (t.kind == Token::Name && v.size() >= 2)
        v = v.sliced(1, v.size() - 2);
    return v.toString().toLower();
}

bool isName(const Token &t) { return t.kind == Token::Word || t.kind == Token::Name; }
} // namespace

QString writtenTable(QStringView sql)
{
    const std::vector<Token> ts = tokens(sql);
    size_t i = 0;
    auto at = [&](size_t k, QStringView w) { return k < ts.size() && ts[k].is(sql, w); };
    // For INSERT and REPLACE the table follows INTO wherever it stands, so 'insert or replace into
    // t' works; without INTO, i runs past the end and the result is empty.
    if (at(0, u"insert") || at(0, u"replace")) {
        for (i = 1; i < ts.size() && !ts[i].is(sql, u"into"); ++i) {}
        ++i;
    } else if (at(0, u"update")) {
        i = 1;
        // In 'update or abort t' the conflict word takes index 2, so the table is at index 3.
        if (at(1, u"or"))
            i = 3;
    } else if (at(0, u"delete")) {
        for (i = 1; i < ts.size() && !ts[i].is(sql, u"from"); ++i) {}
        ++i;
    } else {
        return {};
    }
    // Example: 'insert into main.T(a) values(1)' reaches main at index 2, steps over the '.' to T
    // at 4 and gives t.
    if (i >= ts.size() || !isName(ts[i]))
        return {};
    // schema.table: the table is the last name.
    while (i + 2 < ts.size() && ts[i + 1].kind == Token::Sign && ts[i + 1].text(sql) == u"." && isName(ts[i + 2]))
        i += 2;
    return nameOf(sql, ts[i]);
}

QStringList tablesRead(QStringView sql)
{
    static const QStringList ends{u"where"_s, u"group"_s, u"order"_s, u"having"_s, u"limit"_s, u"union"_s,
                                  u"except"_s, u"intersect"_s, u"on"_s, u"using"_s, u"join"_s, u"left"_s,
                                  u"right"_s, u"inner"_s, u"cross"_s, u"full"_s, u"natural"_s, u"window"_s,
                                  u"offset"_s, u"for"_s};
    const std::vector<Token> ts = tokens(sql);
    QStringList out;
    // Takes the name at k unless '(' follows it, follows schema dots to the last part, and adds it
    // once, keeping the order in which names were first seen.
    auto take = [&](size_t k) {
        if (k >= ts.size() || !isName(ts[k]))
            return;
        if (k + 1 < ts.size() && ts[k + 1].kind == Token::Open)
            return;   // a function
        size_t last = k;
        while (last + 2 < ts.size() && ts[last + 1].kind == Token::Sign && ts[last + 1].text(sql) == u"."
               && isName(ts[last + 2]))
            last += 2;
        const QString name = nameOf(sql, ts[last]);
        if (!out.contains(name))
            out << name;
    };
    // Every FROM and JOIN is taken at whatever depth, so the tables of subqueries are listed too.
    for (size_t i = 0; i < ts.size(); ++i) {
        const bool from = ts[i].is(sql, u"from");
        if (!from && !ts[i].is(sql, u"join"))
            continue;
        take(i + 1);
        if (!from)
            continue;
        // The rest of a FROM list: "a x, b y" up to the clause that ends it.
        const int depth = ts[i].depth;
        // Walks the tokens at the FROM's own depth, skipping deeper ones, until the depth drops, a
        // bracket closes at that depth or a clause word from ends appears; each comma there takes
        // the next name, so 'from a x, main.b y join c' gives a and b, and then c through the
        // JOIN.
        for (size_t k = i + 1; k < ts.size() && ts[k].depth >= depth; ++k) {
            if (ts[k].depth > depth)
                continue;
            if (ts[k].kind == Token::Close)
                break;
            if (ts[k].kind == Token::Word && ends.contains(ts[k].text(sql).toString().toLower()))
                break;
            if (ts[k].kind == Token::Comma)
                take(k + 1);
        }
    }
    return out;
}

} // namespace SqlText
