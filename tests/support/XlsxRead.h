#pragma once
// Reads back the first sheet of a workbook the program wrote: the .xlsx is a zip of XML parts,
// taken out with unzip -p and read with QXmlStreamReader.
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QXmlStreamReader>

namespace orva::test {

struct XlsxCell {
    QString type;    // "s" shared string, "n" number (no t attribute)
    QString value;   // the string itself for "s"
};

inline QByteArray zipPart(const QString &zip, const QString &part)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, part});
    p.waitForFinished(10000);
    return p.readAllStandardOutput();
}

// Cells by reference ("A1").
inline QMap<QString, XlsxCell> readSheet(const QString &zip)
{
    QStringList shared;
    QXmlStreamReader s(zipPart(zip, QStringLiteral("xl/sharedStrings.xml")));
    while (!s.atEnd())
        if (s.readNext() == QXmlStreamReader::StartElement && s.name() == u"si")
            shared << s.readElementText(QXmlStreamReader::IncludeChildElements);
    QMap<QString, XlsxCell> cells;
    QXmlStreamReader x(zipPart(zip, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref, type;
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (x.name() == u"c") {
            ref = x.attributes().value(QStringLiteral("r")).toString();
            type = x.attributes().hasAttribute(QStringLiteral("t")) ? x.attributes().value(QStringLiteral("t")).toString() : QStringLiteral("n");
        } else if (x.name() == u"v") {
            QString v = x.readElementText();
            cells[ref] = {type, type == u"s" ? shared.value(v.toInt()) : v};
        }
    }
    return cells;
}

} // namespace orva::test
