// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QValidator>

// Refuses every edit by the user that makes the text longer than a limit; 0 means no limit.
// A line edit consults its validator only for the user's edits, so a text that the program
// sets is never cut, whatever its length.
class TMaxLengthValidator : public QValidator
{
    Q_OBJECT

public:
    explicit TMaxLengthValidator(QObject *parent = nullptr);

    int limit() const { return FLimit; }
    void setLimit(int limit) { FLimit = limit; }

    State validate(QString &input, int &pos) const override;

private:
    int FLimit = 0;
};
