#include "cli/inspectcommand.h"

#include "cli/clifrontend.h"
#include "cli/exitcode.h"
#include "cli/savegameload.h"
#include "cli/verdict.h"
#include "toolkit/core/formatsettings.h"

// Qt
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

QString plainReport(const QString &file, const TLoadOutcome &outcome, const TCliFrontEnd &frontEnd)
{
    QString line = file + QStringLiteral(": ") + outcome.text;
    if (outcome.located)
        line += QStringLiteral("; address %1; byte %2; four bytes %3; float %4; %5")
                    .arg(frontEnd.addressText(), frontEnd.byteText(), frontEnd.fourBytesText(),
                         frontEnd.floatText(), verdictFor(frontEnd.byteValue()));
    return line;
}

QString jsonReport(const QString &file, const TLoadOutcome &outcome, const TCliFrontEnd &frontEnd)
{
    QJsonObject object{{QStringLiteral("file"), file}, {QStringLiteral("status"), outcome.text}};
    if (outcome.located) {
        // The general format holds no thousands separator, so the decimal separator is the
        // only character that differs between locales.
        QString floatText = frontEnd.floatText();
        floatText.replace(formatSettings().decimalSeparator, QLatin1Char('.'));
        object.insert(QStringLiteral("address"), frontEnd.address());
        object.insert(QStringLiteral("byte"), frontEnd.byteValue());
        object.insert(QStringLiteral("four_bytes"),
                      QStringLiteral("%1")
                          .arg(quint32(frontEnd.fourBytes()), 8, 16, QLatin1Char('0'))
                          .toUpper());
        object.insert(QStringLiteral("float"), floatText);
        object.insert(QStringLiteral("verdict"), verdictFor(frontEnd.byteValue()));
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

int runInspect(const QStringList &files, TReportFormat format, QTextStream &out)
{
    int status = ExitSuccess;
    for (const QString &file : files) {
        TCliFrontEnd frontEnd(file);
        const TLoadOutcome outcome = loadAndClassify(frontEnd);
        if (!outcome.located)
            status = ExitFileFailed;
        out << (format == TReportFormat::Json ? jsonReport(file, outcome, frontEnd)
                                              : plainReport(file, outcome, frontEnd))
            << Qt::endl;
    }
    return status;
}
