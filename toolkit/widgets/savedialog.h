// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/widgets/filedialog.h"

// The file-save dialog.
class TSaveDialog : public TFileDialog
{
    Q_OBJECT

public:
    explicit TSaveDialog(QWidget *owner = nullptr);
};
