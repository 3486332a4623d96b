#pragma once
#include <QFile>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRawFont>
#include <QFont>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

// Reading printed PDFs and exported spreadsheets back.
namespace PrintTest {

// The PDF's text layer names a glyph by the lowest code point the font maps to it, and the
// CJK fonts share glyphs between the radicals (U+2E80…U+2FDF) and the ideographs: "页" comes
// back as "⻚". The page shows the right glyph; this maps such text back through the fonts.
inline QString unradical(const QString &text)
{
    static const QHash<QChar, QChar> map = [] {
        QHash<QChar, QChar> m;
        for (const char *family : {"Noto Serif CJK SC", "Noto Sans CJK SC"}) {
            QFont f(QString::fromLatin1(family));
            f.setPixelSize(20);
            QRawFont raw = QRawFont::fromFont(f);
            QHash<quint32, QChar> byGlyph;
            for (char16_t uc = 0x4E00; uc <= 0x9FFF; ++uc) {
                QChar c(uc);
                const auto g = raw.glyphIndexesForString(QString(c));
                if (!g.isEmpty() && g.first() != 0 && !byGlyph.contains(g.first()))
                    byGlyph.insert(g.first(), c);
            }
            for (char16_t uc = 0x2E80; uc <= 0x2FDF; ++uc) {
                const auto g = raw.glyphIndexesForString(QString(QChar(uc)));
                if (!g.isEmpty() && byGlyph.contains(g.first()) && !m.contains(QChar(uc)))
                    m.insert(QChar(uc), byGlyph.value(g.first()));
            }
        }
        return m;
    }();
    QString out = text;
    for (QChar &c : out)
        c = map.value(c, c);
    return out;
}

// The text of a PDF, one entry per page (pdftotext -layout keeps each printed line).
inline QStringList pdfPages(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                          QStringLiteral("-")});
    p.waitForFinished(60000);
    QString text = unradical(QString::fromUtf8(p.readAllStandardOutput()));
    QStringList pages = text.split(QChar(u'\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Lines of a page without blank ones, runs of blanks squeezed to one.
inline QStringList lines(const QString &page)
{
    QStringList out;
    for (const QString &l : page.split(QChar(u'\n'))) {
        QString s = l.simplified();
        if (!s.isEmpty())
            out << s;
    }
    return out;
}

// Words with their boxes in millimetres from the page's top-left corner.
struct Word {
    QString text;
    int page;
    double left, right, top, bottom;
};
inline QList<Word> pdfWords(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    p.waitForFinished(60000);
    QXmlStreamReader x(p.readAllStandardOutput());
    QList<Word> out;
    int page = 0;
    const double mm = 25.4 / 72;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"page")
            ++page;
        if (x.isStartElement() && x.name() == u"word") {
            const auto a = x.attributes();
            Word w;
            w.page = page;
            w.left = a.value(QStringLiteral("xMin")).toDouble() * mm;
            w.right = a.value(QStringLiteral("xMax")).toDouble() * mm;
            w.top = a.value(QStringLiteral("yMin")).toDouble() * mm;
            w.bottom = a.value(QStringLiteral("yMax")).toDouble() * mm;
            w.text = unradical(x.readElementText());
            out << w;
        }
    }
    return out;
}

inline QByteArray unzipEntry(const QString &zip, const QString &entry)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, entry});
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}

// The first sheet of an .xlsx as cells by reference ("A1" -> text), whether the strings
// are shared or inline; numbers come back as their stored text.
struct Sheet {
    QMap<QString, QString> cells;
    QMap<QString, int> styles;          // cell reference -> style index
    QStringList numberFormats;          // the custom formats of the styles in use
    QMap<int, int> columnStyles;        // 1-based column -> style index of its <col> entry
    QString at(const QString &ref) const { return cells.value(ref); }
    int rowCount() const
    {
        int n = 0;
        static const QRegularExpression rx(QStringLiteral("^[A-Z]+(\\d+)$"));
        for (auto it = cells.begin(); it != cells.end(); ++it)
            n = std::max(n, rx.match(it.key()).captured(1).toInt());
        return n;
    }
};

inline Sheet readXlsx(const QString &path)
{
    Sheet sheet;
    QStringList shared;
    {
        QXmlStreamReader x(unzipEntry(path, QStringLiteral("xl/sharedStrings.xml")));
        QString cur;
        bool inSi = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"si") {
                inSi = true;
                cur.clear();
            } else if (x.isStartElement() && x.name() == u"t" && inSi) {
                cur += x.readElementText();
            } else if (x.isEndElement() && x.name() == u"si") {
                shared << cur;
                inSi = false;
            }
        }
    }
    QXmlStreamReader x(unzipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref, type;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"c") {
            ref = x.attributes().value(QStringLiteral("r")).toString();
            type = x.attributes().value(QStringLiteral("t")).toString();
            if (x.attributes().hasAttribute(QStringLiteral("s")))
                sheet.styles[ref] = x.attributes().value(QStringLiteral("s")).toInt();
        } else if (x.isStartElement() && x.name() == u"col") {
            const auto a = x.attributes();
            for (int c = a.value(QStringLiteral("min")).toInt(); c <= a.value(QStringLiteral("max")).toInt(); ++c)
                sheet.columnStyles[c] = a.value(QStringLiteral("style")).toInt();
        } else if (x.isStartElement() && x.name() == u"v") {
            QString v = x.readElementText();
            sheet.cells[ref] = type == u"s" ? shared.value(v.toInt()) : v;
        } else if (x.isStartElement() && x.name() == u"t") {
            sheet.cells[ref] += x.readElementText();
        }
    }
    QXmlStreamReader st(unzipEntry(path, QStringLiteral("xl/styles.xml")));
    while (!st.atEnd()) {
        st.readNext();
        if (st.isStartElement() && st.name() == u"numFmt")
            sheet.numberFormats << st.attributes().value(QStringLiteral("formatCode")).toString();
    }
    return sheet;
}
} // namespace PrintTest
