// SPDX-License-Identifier: MIT
#pragma once

#include "tests/fixtures/otheruser.h"

// Qt
#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
// C++
#include <optional>

// One finished run of the built tandrel.
struct TTandrelRun
{
    int exitCode = -1;
    QString out;
    QString err;
    QByteArray rawOut; // standard output's bytes as written

    QStringList outLines() const;
    QStringList errLines() const;
};

// Runs tandrel with arguments in workingDirectory (the test's own when empty) and waits for it.
// The locale is C unless locale names another, so that number texts do not depend on the
// machine. A run that does not finish normally gives exit code -1.
TTandrelRun runTandrel(const QStringList &arguments, const QString &workingDirectory = QString(),
                       const QString &locale = QStringLiteral("C"));

// The same in the C locale with input on standard input.
TTandrelRun runTandrelWithInput(const QStringList &arguments, const QString &workingDirectory,
                                const QByteArray &input);

// The same in the C locale and in workingDirectory (the test's own when empty), with standard
// output and standard error on one pipe, read into out.
TTandrelRun runTandrelIntoOnePipe(const QStringList &arguments,
                                  const QString &workingDirectory = QString());

// The runs below only POSIX can make (tandrelrun_posix.cpp); on Windows each gives exit code
// -1, and a test that needs one is skipped there (testplatform.h).

// The same in the C locale, with the files that tandrel writes limited to limit bytes each
// (RLIMIT_FSIZE), as on a disk that is nearly full.
TTandrelRun runTandrelWithFileSizeLimit(const QStringList &arguments, qint64 limit);

// The same in the C locale and in workingDirectory, with standard error on a terminal (a pseudo
// terminal whose output is read back into err, line ends as written).
TTandrelRun runTandrelOnTerminal(const QStringList &arguments, const QString &workingDirectory);

// The same in the C locale with each argument passed as exactly these bytes, which need not be
// valid UTF-8 (Qt's own process start would encode them).
TTandrelRun runTandrelWithRawArguments(const QList<QByteArray> &arguments);

// For the runs above: the process set up with the locale and the working folder, then started
// with arguments and waited for.
void prepareTandrel(QProcess &process, const QString &workingDirectory, const QString &locale);
TTandrelRun finishTandrel(QProcess &process, const QStringList &arguments,
                          const QByteArray *input = nullptr);

// Every option, short and long, that the help text of tandrel with arguments lists.
QStringList optionsOfHelp(const QStringList &arguments);

// tandrel started as another user, from a copy of it that user can reach (the build tree may be
// closed to them), or as the test's own user where asAnotherUser is false: a test of what the
// system's permissions refuse runs it as another user where it runs as root, whom they let
// read and write anywhere.
class TTandrelAsUser
{
public:
    explicit TTandrelAsUser(bool asAnotherUser);

    // Why tandrel cannot be started so here, empty where it can: the test is skipped with it.
    QString whyNot() const { return FWhyNot; }
    // Starts tandrel with arguments in workingDirectory (the test's own when empty) and waits
    // for it; false when it did not finish.
    bool run(QProcess &process, const QStringList &arguments,
             const QString &workingDirectory = QString()) const;

private:
    std::optional<TOtherUser> FUser;
    std::optional<TProgramCopy> FCopy;
    QString FWhyNot;
};
