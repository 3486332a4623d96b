#pragma once
#include <QString>

// Reading the program's own sources for the architecture tests.
namespace SourceScan {
// The source with its comments blanked out (line breaks kept, so lines still count), its
// string literals kept: a comment may mention the engine, a statement's text may not.
inline QString withoutComments(const QString &src)
{
    QString out = src;
    const qsizetype n = src.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = src[i];
        if (c == u'"' || (c == u'\'' && (i == 0 || !src[i - 1].isDigit()))) {   // 50'000 is a number
            for (++i; i < n && src[i] != c && src[i] != u'\n'; ++i)
                if (src[i] == u'\\')
                    ++i;
            ++i;
        } else if (c == u'/' && i + 1 < n && src[i + 1] == u'/') {
            for (; i < n && src[i] != u'\n'; ++i)
                out[i] = u' ';
        } else if (c == u'/' && i + 1 < n && src[i + 1] == u'*') {
            const qsizetype end = src.indexOf(u"*/", i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            for (; i < stop; ++i)
                if (src[i] != u'\n')
                    out[i] = u' ';
        } else {
            ++i;
        }
    }
    return out;
}
} // namespace SourceScan
