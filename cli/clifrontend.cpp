#include "cli/clifrontend.h"

#include "toolkit/core/errors.h"

// C++
#include <cmath>
#include <utility>

TCliFrontEnd::TCliFrontEnd(QString openPath, QString savePath, QString presetText)
    : TTextFrontEnd(std::move(openPath), std::move(savePath), std::move(presetText))
{}

void TCliFrontEnd::writeFailed(const std::exception &error)
{
    FWriteError = errorText(error);
    FOutputExisted = dynamic_cast<const TFileExistsError *>(&error) != nullptr;
}

void TCliFrontEnd::setFloatValue(double value)
{
    if (std::isnan(value)) {
        setFloatText(QStringLiteral("NAN"));
        return;
    }
    TTextFrontEnd::setFloatValue(value);
}
