// SPDX-License-Identifier: MIT
#include "toolkit/widgets/maxlengthvalidator.h"

TMaxLengthValidator::TMaxLengthValidator(QObject *parent) : QValidator(parent)
{}

QValidator::State TMaxLengthValidator::validate(QString &input, int &) const
{
    // The size counts UTF-16 units, so under limit 5 an emoji can take two.
    return FLimit > 0 && input.size() > FLimit ? Invalid : Acceptable;
}
